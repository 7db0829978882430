/*
 * Runs the --frame-at command. It parses the arguments, deciphers the project into a plain copy
 * inside a new temporary folder, renders the frame at the given time and size, and writes it as
 * PNG or BMP. Bad arguments print the problem and the usage and return CliUsage. Any gf::Error
 * during the work is printed and returns CliFailed.
 */
#include "output/frameatcli.h"

#include "engine/frameat.h"
#include "output/showframes.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "project/projectcipher.h"
#include "project/workingfiles.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <optional>

namespace gf
{

namespace
{

const char kUsage[] = "Usage: glimmerfold --frame-at MS --size WxH --out FILE.png PROJECT.sca\n";

// size stays an invalid QSize until --size is given, and the final check relies on that.
struct Request {
    std::int64_t ms = 0;
    QSize size;
    QString out;
    QString project;
};

// The request, or the problem with the arguments.
std::optional<Request> parse(const QStringList& args, QString* problem)
{
    // The time follows the command's own option; the rest come in any order.
    Request r;
    // The time must come first. "-5" does not start with "--", so it reaches parseFrameAtMs, which
    // decides whether it is a time.
    if (args.isEmpty() || args[0].startsWith(QLatin1String("--"))) {
        *problem = QStringLiteral("--frame-at needs a time in milliseconds.");
        return std::nullopt;
    }
    const std::optional<std::int64_t> ms = parseFrameAtMs(args[0].toStdString());
    if (!ms) {
        *problem = QStringLiteral("--frame-at takes a time in milliseconds, not %1.").arg(args[0]);
        return std::nullopt;
    }
    r.ms = *ms;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool option = a.startsWith(QLatin1String("--"));
        // Only an option needs a following value; this check keeps args[++i] from running past the
        // end.
        if (option && i + 1 >= args.size()) {
            *problem = a + QStringLiteral(" needs a value.");
            return std::nullopt;
        }
        if (a == QLatin1String("--size")) {
            const QString v = args[++i];
            const std::optional<Size> size = parseFrameSize(v.toStdString());
            if (!size) {
                *problem = QStringLiteral("--size takes WIDTHxHEIGHT from 1x1 to %1x%1, not %2.")
                               .arg(kFrameAtMaxSide)
                               .arg(v);
                return std::nullopt;
            }
            r.size = QSize(size->width, size->height);
        } else if (a == QLatin1String("--out")) {
            // A repeated --size or --out replaces the earlier value, while a second project is
            // refused below.
            r.out = args[++i];
        } else if (option || !r.project.isEmpty()) {
            *problem = QStringLiteral("Unexpected argument %1.").arg(a);
            return std::nullopt;
        } else {
            r.project = a;
        }
    }
    // A QSize that was never set is (-1, -1) and counts as empty, so a missing --size is caught
    // here.
    if (r.size.isEmpty() || r.out.isEmpty() || r.project.isEmpty()) {
        *problem = QStringLiteral("A size, an output file and a project are needed.");
        return std::nullopt;
    }
    // The suffix is compared lowercased, so "FRAME.PNG" is accepted.
    const QString suffix = QFileInfo(r.out).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp")) {
        *problem = QStringLiteral("The output must end in .png or .bmp: %1").arg(r.out);
        return std::nullopt;
    }
    return r;
}

} // namespace

int runFrameAt(CliContext& cli)
{
    QString problem;
    const std::optional<Request> r = parse(cli.args, &problem);
    if (!r) {
        cli.err << problem << "\n" << kUsage;
        return CliUsage;
    }
    try {
        // The project is read from a private plain copy, so a running tool's files are never
        // touched.
        if (!QFileInfo(r->project).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(r->project));
        // A missing project has already failed before any folder is made. QTemporaryDir removes
        // the folder and the plain copy when it goes out of scope, including on a throw.
        QTemporaryDir work(folders().temp + QStringLiteral("glimmerfold-frame-XXXXXX"));
        if (!work.isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                            .arg(folders().temp, work.errorString()));
        const QString working = work.path() + QLatin1Char('/') + workingProjectFileName();
        decipherFile(r->project, working);
        // Each line the rendering reports goes to the error stream and is flushed at once, so it
        // appears while the frame is still being made.
        const QImage frame = projectFrameAt(working, r->size, r->ms, [&cli](const QString& line) {
            cli.err << line << "\n";
            cli.err.flush();
        });
        QImageWriter writer(r->out);
        // The format is the lowercased suffix, which parse() has already limited to png or bmp.
        writer.setFormat(QFileInfo(r->out).suffix().toLower().toLatin1());
        // The frame is converted to RGB32 first, so the written image has no alpha channel.
        if (!writer.write(frame.convertToFormat(QImage::Format_RGB32)))
            throw Error(
                QStringLiteral("Cannot create file %1: %2").arg(r->out, writer.errorString()));
        return CliOk;
    } catch (const Error& e) {
        cli.err << e.text() << "\n";
        return CliFailed;
    }
}

} // namespace gf
