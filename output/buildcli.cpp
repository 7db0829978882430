/*
 * Runs a build from the command line. parse turns the arguments into Options, and runBuild picks
 * the kind of output by the lower-cased extension of the output. That output goes to the video,
 * the web page, or the screen saver and installer path. Each path deciphers the project into a
 * fresh temporary folder, fills the matching request and hands it to a build routine, along with a
 * progress object that prints percentages and file names. A gf::Error ends as "Build failed" on
 * the error stream with CliFailed; bad arguments end with the usage text and CliUsage.
 */
#include "output/buildcli.h"

#include "output/buildroutine.h"
#include "output/buildtarget.h"
#include "output/installertexts.h"
#include "output/showvideo.h"
#include "output/stopsignals.h"
#include "output/stubfile.h"
#include "output/webpage.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "project/inistore.h"
#include "project/projectcipher.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>

namespace gf
{

namespace
{

// Printed after any parse problem and after an unknown output extension; it lists every option
// parse accepts.
const char* const kUsage =
    "Usage: glimmerfold --build PROJECT.sca --output OUT.scr|OUT.exe "
    "[--title TEXT] [--message TEXT] [--target linux|windows]\n"
    "           [--sign-pkcs12 FILE.pfx | --sign-cert FILE --sign-key FILE]\n"
    "           [--sign-password-file FILE] [--sign-timestamp URL]\n"
    "       glimmerfold --build PROJECT.sca --output OUT.mp4 "
    "[--size WxH] [--fps N]\n"
    "       glimmerfold --build PROJECT.sca --output OUT.html\n";

// Prints the video's progress in tenths, and its notes.
class TerminalVideoProgress : public VideoProgress
{
public:
    explicit TerminalVideoProgress(QTextStream& out) : m_out(out) {}
    void setMaximum(int frames) override { m_maximum = frames; }
    // Prints only when the tenth changes and is below ten, so at most ten lines; the closing
    // "[100%]" line comes from makeVideo. With 300 frames, frame 45 gives 45 * 10 / 300 = 1 and
    // prints "[ 10%] frame 45 of 300"; frames 46 to 59 still give 1 and print nothing. A maximum
    // of 0 keeps every frame at tenth 0.
    void setPosition(int frame) override
    {
        const int tenth = m_maximum > 0 ? frame * 10 / m_maximum : 0;
        if (tenth != m_tenth && tenth < 10) {
            m_tenth = tenth;
            m_out << QStringLiteral("[%1%] frame %2 of %3\n")
                         .arg(tenth * 10, 3)
                         .arg(frame)
                         .arg(m_maximum);
            m_out.flush();
        }
    }
    void note(const QString& line) override
    {
        m_out << line << "\n";
        m_out.flush();
    }

private:
    QTextStream& m_out;
    int m_maximum = 0;
    // Starts at -1 so the first position reported, even frame 0, always prints a line.
    int m_tenth = -1;
};

// Prints one line per appended file and the progress count, and warnings to the error stream.
class TerminalProgress : public BuildProgress
{
public:
    TerminalProgress(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    void setMaximum(int maximum) override { m_maximum = maximum; }
    void setPosition(int position) override { m_position = position; }
    // Called once the build is done.
    void done(const QString& written)
    {
        m_out << QStringLiteral("[100%] wrote %1 (%2 bytes)\n")
                     .arg(written)
                     .arg(QFileInfo(written).size());
    }
    void converting(PieceRole role, int index, const QString& path, const QString& format) override
    {
        // The percentage is taken from the last position set, not from the file being converted:
        // position 3 of maximum 12 prints " 25".
        const int percent = m_maximum > 0 ? m_position * 100 / m_maximum : 0;
        m_out << QStringLiteral("[%1%] %2: %3 is converted to %4 for the players\n")
                     .arg(percent, 3)
                     .arg(pieceLabel(role, index), path, format);
        m_out.flush();
    }
    void appending(PieceRole role, int index, const QString& path) override
    {
        // Same percentage rule as converting: with no maximum set yet, 0 is printed instead of
        // dividing by zero.
        const int percent = m_maximum > 0 ? m_position * 100 / m_maximum : 0;
        m_out
            << QStringLiteral("[%1%] %2: %3\n").arg(percent, 3).arg(pieceLabel(role, index), path);
        m_out.flush();
    }
    // Warnings go to the error stream, so output redirected to a file keeps only the progress
    // lines.
    void warning(const QString& text) override
    {
        m_err << "Warning: " << text << "\n";
        m_err.flush();
    }

private:
    QTextStream& m_out;
    QTextStream& m_err;
    int m_maximum = 0;
    int m_position = 0;
};

// The defaults here are what a build gets for any option left out: the installer's default title
// and message, a Linux target, and 1920x1080 video at 30 frames a second.
struct Options {
    QString project;
    QString output;
    QString title = defaultInstallTitle();
    QStringList message = defaultInstallMessageLines();
    BuildTarget target = BuildTarget::Linux;
    QSize size{1920, 1080};
    int fps = 30;
    SigningRequest signing;
};

// Walks the arguments once. An option that takes a value consumes the following argument through
// value(), which advances i past it. On the first error it returns false with *problem set,
// leaving *o partly filled. The cross-checks after the loop need every argument, so options may
// come in any order.
bool parse(const QStringList& args, Options* o, QString* problem)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Given "--title" as the last argument, the index check fails and the problem reads
        // "--title needs a value."; otherwise i moves on to the value, so the value is never read
        // again as an option.
        auto value = [&](QString* into) {
            if (i + 1 >= args.size()) {
                *problem = a + QStringLiteral(" needs a value.");
                return false;
            }
            *into = args[++i];
            return true;
        };
        if (a == QLatin1String("--output")) {
            if (!value(&o->output))
                return false;
        } else if (a == QLatin1String("--title")) {
            if (!value(&o->title))
                return false;
        } else if (a == QLatin1String("--target")) {
            QString t;
            if (!value(&t))
                return false;
            const std::optional<BuildTarget> target = buildTargetFromText(t);
            if (!target) {
                *problem = QStringLiteral("--target is linux or windows, not %1.").arg(t);
                return false;
            }
            o->target = *target;
        } else if (a == QLatin1String("--size")) {
            QString v;
            if (!value(&v))
                return false;
            // "1280x720" gives two parts, 1280 and 720; "1280", "1280x720x2" or "axb" leave okW or
            // okH false and end with the size message. The size is only replaced when there are
            // exactly two parts.
            const QStringList wh = v.split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (wh.size() == 2)
                o->size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
            if (!okW || !okH) {
                *problem = QStringLiteral("--size takes WIDTHxHEIGHT, such as 1920x1080.");
                return false;
            }
        } else if (a == QLatin1String("--fps")) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            // Only checks that the text is a whole number.
            o->fps = v.toInt(&ok);
            if (!ok) {
                *problem = QStringLiteral("--fps takes a number of frames a second.");
                return false;
            }
        } else if (a == QLatin1String("--sign-pkcs12")) {
            if (!value(&o->signing.pkcs12))
                return false;
        } else if (a == QLatin1String("--sign-cert")) {
            if (!value(&o->signing.certificate))
                return false;
        } else if (a == QLatin1String("--sign-key")) {
            if (!value(&o->signing.key))
                return false;
        } else if (a == QLatin1String("--sign-password-file")) {
            if (!value(&o->signing.passwordFile))
                return false;
        } else if (a == QLatin1String("--sign-timestamp")) {
            if (!value(&o->signing.timestampServer))
                return false;
        } else if (a == QLatin1String("--message")) {
            QString m;
            if (!value(&m))
                return false;
            // One --message replaces all the default lines with a single line; given twice, the
            // last one wins.
            o->message = QStringList{m};
        } else if (a.startsWith(QLatin1String("--")) || !o->project.isEmpty()) {
            *problem = QStringLiteral("Unexpected argument %1.").arg(a);
            return false;
        } else {
            // Only the first bare argument becomes the project: a second one, or any unknown
            // option starting with --, was rejected just above.
            o->project = a;
        }
    }
    if (o->project.isEmpty() || o->output.isEmpty()) {
        *problem = QStringLiteral("A project and an output are needed.");
        return false;
    }
    const SigningRequest& sign = o->signing;
    // A PKCS#12 file already holds the certificate and key, so naming either of them as well is
    // refused.
    if (!sign.pkcs12.isEmpty() && (!sign.certificate.isEmpty() || !sign.key.isEmpty())) {
        *problem = QStringLiteral("Sign with --sign-pkcs12 or with --sign-cert and --sign-key, "
                                  "not with both.");
        return false;
    }
    // The certificate and key must come as a pair: one without the other is an error.
    if (sign.certificate.isEmpty() != sign.key.isEmpty()) {
        *problem = QStringLiteral("--sign-cert and --sign-key go together.");
        return false;
    }
    // A password file or timestamp server on its own, without anything to sign with, is refused
    // rather than ignored.
    if (!sign.wanted() && (!sign.passwordFile.isEmpty() || !sign.timestampServer.isEmpty())) {
        *problem = QStringLiteral("--sign-password-file and --sign-timestamp need --sign-pkcs12 "
                                  "or --sign-cert.");
        return false;
    }
    return true;
}

// The temporary folder goes away when work leaves scope, whether by return or by throw. The
// project's existence is checked before deciphering, so a missing project is reported as "No such
// file".
int makeVideo(CliContext& cli, const Options& o)
{
    try {
        QTemporaryDir work(folders().temp + QStringLiteral("glimmerfold-video-XXXXXX"));
        if (!work.isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                            .arg(folders().temp, work.errorString()));
        if (!QFileInfo(o.project).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(o.project));
        VideoRequest r;
        // The deciphered copy lives inside the temporary folder, so the project named on the
        // command line is only read.
        r.workingProjectFile = work.path() + QLatin1Char('/') + workingProjectFileName();
        decipherFile(o.project, r.workingProjectFile);
        // Made absolute before it is printed and handed to the video, so the line shown names the
        // file actually written.
        r.outputPath = QFileInfo(o.output).absoluteFilePath();
        r.size = o.size;
        r.fps = o.fps;
        cli.out << "Making the video " << r.outputPath << " from " << o.project << " at "
                << o.size.width() << "x" << o.size.height() << ", " << o.fps
                << " frames a second\n";
        cli.out.flush();
        TerminalVideoProgress progress(cli.out);
        QElapsedTimer clock;
        clock.start();
        // The working copy is removed whether or not the video was made, and before the result is
        // looked at. A false result is reported as a stop, not as a failure with a message.
        const bool made = makeShowVideo(r, progress);
        IniStore::removeFile(r.workingProjectFile);
        if (!made) {
            cli.err << "Build stopped: no video was made.\n";
            return CliFailed;
        }
        // Elapsed time is printed in seconds with one decimal: 12345 ms becomes "12.3".
        cli.out << QStringLiteral("[100%] wrote %1 (%2 bytes) in %3 s\n")
                       .arg(r.outputPath)
                       .arg(QFileInfo(r.outputPath).size())
                       .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
        return CliOk;
    } catch (const Error& e) {
        cli.err << "Build failed: " << e.text() << "\n";
        return CliFailed;
    }
}

// StopSignals lives around the whole of makeVideo, and passOn comes last. The streams are flushed
// first, so every printed line is out before a caught signal is passed on.
int runVideoBuild(CliContext& cli, const Options& o)
{
    // SIGINT, SIGTERM or SIGHUP end the program only once the part of the video and the private
    // copy of the project are removed.
    StopSignals stop;
    const int code = makeVideo(cli, o);
    cli.out.flush();
    cli.err.flush();
    stop.passOn();
    return code;
}

// Unlike the video, signals are taken over only once the project is deciphered. The build polls
// them through r.stop and returns an empty path when one was caught; only that branch passes the
// signal on.
int runWebPageBuild(CliContext& cli, const Options& o)
{
    try {
        // A private copy of the project, so a running tool's files are never touched.
        QTemporaryDir work(folders().temp + QStringLiteral("glimmerfold-build-XXXXXX"));
        if (!work.isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                            .arg(folders().temp, work.errorString()));
        WebPageRequest r;
        r.outputPath = QFileInfo(o.output).absoluteFilePath();
        r.workingProjectFile = work.path() + QLatin1Char('/') + workingProjectFileName();
        r.tempFolder = work.path();
        r.pageFile = webPageFile();
        if (!QFileInfo(o.project).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(o.project));
        decipherFile(o.project, r.workingProjectFile);
        // The readme named in the deciphered project passes through acceptedReadmeTextFile before
        // the page may carry it.
        r.readmeTextFile = acceptedReadmeTextFile(
            IniStore(r.workingProjectFile).readString(ini::section::Readme, ini::key::ReadmeFile));
        cli.out << "Building the web page " << r.outputPath << " from " << o.project << "\n";
        cli.out.flush();
        TerminalProgress progress(cli.out, cli.err);
        StopSignals stop;
        // Captures stop by reference; this holds because buildWebPage returns before stop leaves
        // scope.
        r.stop = [&stop] { return stop.caught() != 0; };
        const QString written = buildWebPage(r, progress);
        IniStore::removeFile(r.workingProjectFile);
        // An empty path means the build ended because a signal was caught; the working copy has
        // already been removed at this point.
        if (written.isEmpty()) {
            cli.err << "Build stopped: no web page was made.\n";
            stop.passOn();
            return CliFailed;
        }
        progress.done(written);
        return CliOk;
    } catch (const Error& e) {
        cli.err << "Build failed: " << e.text() << "\n";
        return CliFailed;
    }
}

} // namespace

// Parses into its own Options, so it can be asked before runBuild. Arguments that do not parse
// count as drawing. Only a valid list whose output ends in .html, in any case, draws nothing.
bool buildDraws(const QStringList& args)
{
    Options o;
    QString problem;
    return !parse(args, &o, &problem) ||
           fileExtension(o.output).toLower() != QLatin1String(".html");
}

// Signing is checked per kind before dispatch because the video and web page paths take no
// signing. The --target option is simply unused by them. Anything that is not .mp4 or .html must
// be .scr or .exe.
int runBuild(CliContext& cli)
{
    Options o;
    QString problem;
    if (!parse(cli.args, &o, &problem)) {
        cli.err << problem << "\n" << kUsage;
        return CliUsage;
    }
    // Lower-cased, so "OUT.MP4" and "out.mp4" take the same path.
    const QString ext = fileExtension(o.output).toLower();
    if (ext == QLatin1String(".mp4") && o.signing.wanted()) {
        cli.err << "Only a screen saver or an installer for Windows can be signed, not a "
                   "video.\n";
        return CliUsage;
    }
    if (ext == QLatin1String(".mp4"))
        return runVideoBuild(cli, o);
    if (ext == QLatin1String(".html") && o.signing.wanted()) {
        cli.err << "Only a screen saver or an installer for Windows can be signed, not a web "
                   "page.\n";
        return CliUsage;
    }
    if (ext == QLatin1String(".html"))
        return runWebPageBuild(cli, o);
    if (ext != QLatin1String(".scr") && ext != QLatin1String(".exe")) {
        cli.err << "The output must end in .scr (a screen saver), .exe (a self-installing "
                   "executable), .mp4 (a video) or .html (a web page): "
                << o.output << "\n"
                << kUsage;
        return CliUsage;
    }

    try {
        // A private copy of the project, so a running tool's files are never touched.
        QTemporaryDir work(folders().temp + QStringLiteral("glimmerfold-build-XXXXXX"));
        if (!work.isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                            .arg(folders().temp, work.errorString()));
        const QString dir = work.path() + QLatin1Char('/');

        BuildRequest r;
        r.outputPath = QFileInfo(o.output).absoluteFilePath();
        // .exe wraps the screen saver in an installer; .scr gives the bare screen saver.
        r.type = ext == QLatin1String(".exe") ? OutputType::SelfInstaller : OutputType::ScreenSaver;
        r.installTitle = o.title;
        r.messageLines = o.message;
        r.workingProjectFile = dir + workingProjectFileName();
        // The copy of the project for the build sits beside the working file in the same private
        // folder, so both vanish with it.
        r.projectCopyFile = dir + QStringLiteral("setupscreensaverIni.ini");
        // Both stubs follow the target, so a Windows build on Linux uses the Windows player and
        // installer.
        r.playerStubFile = playerStubFile(o.target);
        r.setupStubFile = setupStubFile(o.target);
        r.tempFolder = dir;
        r.signing = o.signing;
        if (!QFileInfo(o.project).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(o.project));
        decipherFile(o.project, r.workingProjectFile);
        // Only one of this tool's readme files is embedded, never another file the project
        // names.
        r.readmeTextFile = acceptedReadmeTextFile(
            IniStore(r.workingProjectFile).readString(ini::section::Readme, ini::key::ReadmeFile));

        cli.out << "Building " << r.outputPath << " from " << o.project << "\n";
        cli.out.flush();
        TerminalProgress progress(cli.out, cli.err);
        // Failures come as gf::Error to the catch below, where the temporary folder is removed as
        // the stack unwinds; a normal return removes the working file explicitly first.
        const QString written = buildOutput(r, progress);
        IniStore::removeFile(r.workingProjectFile);
        progress.done(written);
        return CliOk;
    } catch (const Error& e) {
        cli.err << "Build failed: " << e.text() << "\n";
        return CliFailed;
    }
}

} // namespace gf
