/*
 * Implements two command-line commands that render transition frames into image files. Each body
 * runs under runGuarded, which turns a UsageError into a message with the command's usage and exit
 * code 2, and an Error into a message with exit code 1. Arguments are split into known options and
 * positional words and checked as numbers, sizes, styles and file names. Only then are pictures
 * loaded and frames rendered through the Qt frame adapter. --render-transition scales two files to
 * the requested size; --transition-sheet draws every style from the built-in pictures into a
 * titled, labelled grid.
 */
#include "picshow/transitioncli.h"

#include "codecs/pictureloader.h"
#include "engine/randomsource.h"
#include "engine/transitionstyles.h"
#include "picshow/qtframe.h"
#include "picshow/samplepictures.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <optional>

namespace gf
{

namespace
{

// A mistake in the arguments: reported with the command's usage, exit code 2.
struct UsageError {
    QString text;
};

// The arguments as options with values; the arguments without a leading "--" are kept in
// order as positional ones (each command says how many it takes).
struct Arguments {
    // Each known option holds one value; parse rejects an option given twice.
    QMap<QString, QString> values;
    QStringList positional;

    static Arguments parse(const QStringList& args, const QStringList& known)
    {
        Arguments a;
        for (int i = 0; i < args.size(); ++i) {
            const QString& arg = args[i];
            // Anything not starting with "--" is positional, "-5" included.
            if (!arg.startsWith(QLatin1String("--"))) {
                a.positional << arg;
                continue;
            }
            // The option is checked against the known list before its value, so an unknown option
            // at the end is reported as unknown.
            if (!known.contains(arg))
                throw UsageError{QStringLiteral("Unknown option %1.").arg(arg)};
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("%1 needs a value.").arg(arg)};
            if (a.values.contains(arg))
                throw UsageError{QStringLiteral("%1 is given twice.").arg(arg)};
            // The next argument is always taken as the value, even when it starts with "--":
            // "--out --seed" sets --out to "--seed".
            a.values.insert(arg, args[++i]);
        }
        return a;
    }

    QString required(const QString& option) const
    {
        if (!values.contains(option))
            throw UsageError{QStringLiteral("%1 is missing.").arg(option)};
        return values.value(option);
    }

    // An absent option gives the fallback, or a UsageError when there is none. A present value
    // must parse whole as an int within low to high inclusive: "--step 0" and "--step 4.5" both
    // fail against 1 to 100.
    int number(const QString& option, int low, int high, std::optional<int> fallback) const
    {
        if (!values.contains(option)) {
            if (fallback)
                return *fallback;
            throw UsageError{QStringLiteral("%1 is missing.").arg(option)};
        }
        bool ok = false;
        const QString text = values.value(option);
        const int n = text.toInt(&ok);
        if (!ok || n < low || n > high)
            throw UsageError{QStringLiteral("%1 needs a whole number from %2 to %3, not \"%4\".")
                                 .arg(option)
                                 .arg(low)
                                 .arg(high)
                                 .arg(text)};
        return n;
    }
};

// Upper limit for each side of --size, so a huge request fails as a usage error before any image
// is made.
constexpr int kMaxSide = 16384;

QSize parseSize(const QString& text)
{
    // Lower-casing lets "640X480" through; "640x480x2" or a bare "640" gives other than two parts,
    // leaves both flags false and fails.
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
    if (!okW || !okH || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        throw UsageError{QStringLiteral("--size needs WIDTHxHEIGHT, each from 1 to %1, not \"%2\".")
                             .arg(kMaxSide)
                             .arg(text)};
    return QSize(w, h);
}

int parseStyle(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Text that reads as a number is always taken as a style number and only range-checked;
    // everything else is looked up by name, where a negative result means no style matched.
    if (ok) {
        if (n < 0 || n >= kTransitionStyleCount)
            throw UsageError{QStringLiteral("The style must be from 0 to 127, not %1.").arg(n)};
        return n;
    }
    const int byName = transitionStyleByName(text.toStdString());
    if (byName < 0)
        throw UsageError{
            QStringLiteral("No transition style is called \"%1\" (see --transition-sheet).")
                .arg(text)};
    return byName;
}

// The image format for an output file, by its extension: "PNG" or "BMP".
QByteArray outputFormat(const QString& path)
{
    // The extension is compared without regard to case, so "frame.PNG" writes PNG; the format is
    // passed to the writer explicitly.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    throw UsageError{QStringLiteral("%1: the output must end in .png or .bmp.")
                         .arg(QDir::toNativeSeparators(path))};
}

void writeImage(const QImage& image, const QString& path, const QByteArray& format)
{
    QImageWriter writer(path, format);
    // A failed write becomes an Error carrying the writer's own reason, which runGuarded reports
    // with exit code 1.
    if (!writer.write(image))
        throw Error(QStringLiteral("Cannot create file %1. %2")
                        .arg(QDir::toNativeSeparators(path), writer.errorString()));
}

// A picture file as the slide-show control shows it with Stretch: a black W x H image with the
// picture scaled smoothly over all of it.
QImage preparedPicture(const QString& path, const QSize& size)
{
    const QFileInfo info(path);
    // Existence and folder checks come first so those cases get their own messages; a null result
    // from loadPicture covers every other unreadable file.
    if (!info.exists())
        throw Error(QStringLiteral("Cannot open file %1. The file does not exist.")
                        .arg(QDir::toNativeSeparators(path)));
    if (info.isDir())
        throw Error(QStringLiteral("Cannot open file %1. It is a folder.")
                        .arg(QDir::toNativeSeparators(path)));
    const QImage picture = loadPicture(path);
    if (picture.isNull())
        throw Error(QStringLiteral("Cannot read file %1. It holds no picture.")
                        .arg(QDir::toNativeSeparators(path)));
    // Black shows only where the picture has transparent pixels, since the picture is drawn over
    // the whole image.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // A picture already at the requested size is drawn unscaled, which skips the smoothing pass.
    if (picture.size() == size)
        painter.drawImage(QPoint(0, 0), picture);
    else
        painter.drawImage(QPoint(0, 0),
                          picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return image;
}

QImage renderFrame(const QImage& oldImage, const QImage& newImage, int style, int progress,
                   int step, RandomSource& random)
{
    // The frame already has the size and format the adapter wants, so renderTransitionFrame fills
    // it in place; its change rectangle is ignored because the whole frame is written.
    QImage frame(newImage.size(), QImage::Format_RGB32);
    QtFrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = style;
    in.progress = progress;
    in.step = step;
    in.random = &random;
    renderTransitionFrame(frame, in);
    return frame;
}

// Only UsageError and Error are caught; any other exception leaves the command.
template <typename Body> int runGuarded(CliContext& cli, const char* usage, Body body)
{
    try {
        return body();
    } catch (const UsageError& e) {
        cli.err << "glimmerfold: " << e.text << "\nUsage: glimmerfold " << usage << "\n";
        return CliUsage;
    } catch (const Error& e) {
        cli.err << "glimmerfold: " << e.text() << "\n";
        return CliFailed;
    }
}

// Printed after "Usage: glimmerfold " when a UsageError is reported.
const char kRenderUsage[] = "--render-transition STYLE --progress P --size WxH --from A.bmp "
                            "--to B.bmp --out FRAME.png [--step S] [--seed N]";
const char kSheetUsage[] = "--transition-sheet --progress P --out SHEET.png [--step S] [--seed N]";

// Layout of the contact sheet.
constexpr int kColumns = 8;
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 135;
constexpr int kGap = 12;
constexpr int kLabelHeight = 34;
constexpr int kTitleHeight = 44;

} // namespace

int runRenderTransition(CliContext& cli)
{
    return runGuarded(cli, kRenderUsage, [&] {
        const Arguments a = Arguments::parse(
            cli.args, {"--progress", "--size", "--from", "--to", "--out", "--step", "--seed"});
        // Exactly one positional argument is allowed; with two or more, the second is named as
        // extra.
        if (a.positional.size() != 1)
            throw UsageError{a.positional.isEmpty()
                                 ? QStringLiteral("The style is missing.")
                                 : QStringLiteral("Only one style, please: \"%1\" is extra.")
                                       .arg(a.positional.value(1))};
        const int style = parseStyle(a.positional.first());
        // --progress has no fallback, so it is required; --step defaults to 4 and --seed to 1.
        const int progress = a.number("--progress", 0, 100, std::nullopt);
        const QSize size = parseSize(a.required("--size"));
        const int step = a.number("--step", 1, 100, 4);
        const int seed = a.number("--seed", 0, 2147483647, 1);
        const QString from = a.required("--from");
        const QString to = a.required("--to");
        const QString out = a.required("--out");
        // The output name is checked before any picture is loaded, so a wrong extension fails
        // without reading a file.
        const QByteArray format = outputFormat(out);

        // Both pictures are brought to the requested size, which makes the rendered frame that
        // size as well.
        const QImage oldImage = preparedPicture(from, size);
        const QImage newImage = preparedPicture(to, size);
        // The seed, at most 2147483647, always fits the unsigned 32-bit cast.
        RandomSource random(static_cast<std::uint32_t>(seed));
        writeImage(renderFrame(oldImage, newImage, style, progress, step, random), out, format);
        cli.out << "Wrote " << QDir::toNativeSeparators(out) << ": style " << style << " ("
                << transitionStyle(style).name << ") at " << progress << "%, " << size.width()
                << "x" << size.height() << "\n";
        return int(CliOk);
    });
}

int runTransitionSheet(CliContext& cli)
{
    return runGuarded(cli, kSheetUsage, [&] {
        const Arguments a = Arguments::parse(cli.args, {"--progress", "--out", "--step", "--seed"});
        if (!a.positional.isEmpty())
            throw UsageError{
                QStringLiteral("Unexpected argument \"%1\".").arg(a.positional.first())};
        const int progress = a.number("--progress", 0, 100, std::nullopt);
        const int step = a.number("--step", 1, 100, 4);
        const int seed = a.number("--seed", 0, 2147483647, 1);
        const QString out = a.required("--out");
        const QByteArray format = outputFormat(out);

        const QSize cell(kCellWidth, kCellHeight);
        const QImage oldImage = sampleOldPicture(cell);
        const QImage newImage = sampleNewPicture(cell);
        // Rounding up, 128 styles in 8 columns give 16 rows.
        const int rows = (kTransitionStyleCount + kColumns - 1) / kColumns;
        const int pitchX = kCellWidth + kGap;
        const int pitchY = kCellHeight + kLabelHeight + kGap;
        // The sheet is 12 + 8 * 252 = 2028 pixels wide and 44 + 16 * 181 = 2940 high; the RGB32
        // frames are converted when drawn onto it.
        QImage sheet(kGap + kColumns * pitchX, kTitleHeight + rows * pitchY, QImage::Format_RGB888);
        sheet.fill(QColor(32, 34, 40));

        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont title = painter.font();
        title.setPixelSize(20);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(QColor(240, 240, 240));
        painter.drawText(QRect(kGap, 0, sheet.width() - 2 * kGap, kTitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Glimmerfold transition styles at %1%").arg(progress));
        QFont label = painter.font();
        label.setPixelSize(11);
        label.setBold(false);
        painter.setFont(label);

        // One RandomSource is used by every style in turn, so whatever one style draws from it
        // moves the sequence the next style sees; the same seed reproduces the whole sheet.
        RandomSource random(static_cast<std::uint32_t>(seed));
        for (int style = 0; style < kTransitionStyleCount; ++style) {
            // Style 9, for example, goes to column 1 and row 1: x = 12 + 252 = 264, y = 44 + 181 =
            // 225.
            const int x = kGap + (style % kColumns) * pitchX;
            const int y = kTitleHeight + (style / kColumns) * pitchY;
            painter.drawImage(QPoint(x, y),
                              renderFrame(oldImage, newImage, style, progress, step, random));
            const QString text =
                QStringLiteral("%1  %2").arg(style).arg(QLatin1String(transitionStyle(style).name));
            painter.setPen(QColor(225, 225, 225));
            // The label box starts 2 pixels below the cell and is 32 high; word wrap lets a long
            // name use a second line.
            painter.drawText(QRect(x, y + kCellHeight + 2, kCellWidth, kLabelHeight - 2),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
        // Painting is ended before the sheet is written.
        painter.end();
        writeImage(sheet, out, format);
        cli.out << "Wrote " << QDir::toNativeSeparators(out) << ": " << kTransitionStyleCount
                << " styles at " << progress << "%\n";
        return int(CliOk);
    });
}

} // namespace gf
