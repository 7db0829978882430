// The command-line commands that render transitions: --render-transition and
// --transition-sheet.

#include "picshow/transitioncli.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace gf
{
namespace
{

struct CliRun {
    int code = 0;
    QString out;
    QString err;
};

// Each command writes into the two QTextStreams over the CliRun strings. QTextStream buffers its
// output, so the flushes are what make the text visible in out and err before the result is
// returned.
CliRun run(int (*command)(CliContext&), const QStringList& args)
{
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    CliContext cli{args, out, err};
    r.code = command(cli);
    out.flush();
    err.flush();
    return r;
}

// Runs the command against real files in a temporary folder. SetUp writes two single-colour
// bitmaps, and both differ in size from the 120 x 60 frame.
class RenderTransitionCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any file is written if no temporary folder
        // could be made.
        ASSERT_TRUE(dir.isValid());
        // Two flat pictures of another size than the frame: they are stretched to it.
        QImage a(50, 40, QImage::Format_RGB888);
        a.fill(QColor(200, 30, 30));
        QImage b(70, 20, QImage::Format_RGB888);
        b.fill(QColor(20, 40, 220));
        ASSERT_TRUE(a.save(path("a.bmp"), "BMP"));
        ASSERT_TRUE(b.save(path("b.bmp"), "BMP"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The style comes first as a positional argument, followed by the options. Tests append extra
    // options to this list or swap entries with replaceInStrings to build the bad cases.
    QStringList args(const QString& style, const QString& progress, const QString& out) const
    {
        return {style,         "--progress", progress,      "--size", "120x60", "--from",
                path("a.bmp"), "--to",       path("b.bmp"), "--out",  out};
    }

    QTemporaryDir dir;
};

TEST_F(RenderTransitionCli, WritesTheFrameAsPngOrBmp)
{
    const CliRun png = run(runRenderTransition, args("5", "50", path("frame.png")));
    EXPECT_EQ(png.code, 0) << png.err.toStdString();
    const QImage frame(path("frame.png"));
    ASSERT_EQ(frame.size(), QSize(120, 60));
    // Style 5 at 50: the new picture on the left half, the old one on the right half.
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(20, 40, 220));
    // 50 percent of a width of 120 puts the edge between column 59, which is new and blue, and
    // column 60, which is old and red.
    EXPECT_EQ(frame.pixelColor(59, 59), QColor(20, 40, 220));
    EXPECT_EQ(frame.pixelColor(60, 0), QColor(200, 30, 30));
    EXPECT_EQ(frame.pixelColor(119, 59), QColor(200, 30, 30));

    // By name, case ignored, written as BMP.
    const CliRun bmp = run(runRenderTransition, args("FADE", "100", path("frame.bmp")));
    EXPECT_EQ(bmp.code, 0) << bmp.err.toStdString();
    QImage faded(path("frame.bmp"), "BMP");
    ASSERT_FALSE(faded.isNull());
    EXPECT_EQ(faded.pixelColor(10, 10), QColor(20, 40, 220));
    // Besides writing the frame, the command prints the style name it resolved "FADE" to on its
    // standard output.
    EXPECT_TRUE(bmp.out.contains("Fade"));
}

TEST_F(RenderTransitionCli, SameSeedSameFrame)
{
    // Both runs use the same style, seed and step and differ only in the output file, so QImage
    // equality compares their pixels.
    QStringList first = args("127", "50", path("one.png"));
    first << "--seed"
          << "7"
          << "--step"
          << "10";
    QStringList second = args("127", "50", path("two.png"));
    second << "--seed"
           << "7"
           << "--step"
           << "10";
    ASSERT_EQ(run(runRenderTransition, first).code, 0);
    ASSERT_EQ(run(runRenderTransition, second).code, 0);
    EXPECT_EQ(QImage(path("one.png")), QImage(path("two.png")));
}

TEST_F(RenderTransitionCli, SeedAndStepAreHeeded)
{
    // A random style draws from the seed, and the bars of a bars style snap by the step: a
    // command that ignored either would write the same frame twice.
    struct Case {
        const char* style;
        const char* option;
        const char* first;
        const char* second;
    } cases[] = {
        {"127", "--seed", "1", "2"},
        {"60", "--step", "1", "30"},
        {"72", "--step", "1", "30"},
    };
    // Each pair of runs differs only in the value of one option, so unequal frames prove that
    // option reached the renderer.
    for (const Case& c : cases) {
        QStringList one = args(c.style, "40", path("one.png"));
        one << c.option << c.first;
        QStringList two = args(c.style, "40", path("two.png"));
        two << c.option << c.second;
        ASSERT_EQ(run(runRenderTransition, one).code, 0) << c.style;
        ASSERT_EQ(run(runRenderTransition, two).code, 0) << c.style;
        EXPECT_NE(QImage(path("one.png")), QImage(path("two.png"))) << c.style << " " << c.option;
    }
}

struct BadCase {
    const char* what;
    int code;
    const char* message; // a part of the error text
};

// Exit code 1 covers files that cannot be read or written, and code 2 covers bad arguments. Every
// failure must name its cause on the error stream.
TEST_F(RenderTransitionCli, ClearErrors)
{
    // The file has a .bmp name but text content, so loading it as an image fails.
    QFile garbage(path("broken.bmp"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a bitmap");
    garbage.close();

    struct Case {
        QStringList args;
        int code;
        QString message;
    };
    const QString out = path("f.png");
    // replaceInStrings changes only the element that holds the old path, which turns the --from
    // picture into a missing or broken file.
    const Case cases[] = {
        {args("5", "50", out).replaceInStrings(path("a.bmp"), path("missing.bmp")), 1,
         "missing.bmp"},
        {args("5", "50", out).replaceInStrings(path("a.bmp"), path("broken.bmp")), 1, "broken.bmp"},
        {args("5", "50", path("nofolder/f.png")), 1, "Cannot create file"},
        {args("5", "abc", out), 2, "--progress"},
        {args("5", "101", out), 2, "--progress"},
        {args("128", "50", out), 2, "0 to 127"},
        {args("no such style", "50", out), 2, "no such style"},
        {args("5", "50", path("f.jpg")), 2, ".png or .bmp"},
        {QStringList{"5", "--progress", "50", "--from", path("a.bmp"), "--to", path("b.bmp"),
                     "--out", out},
         2, "--size is missing"},
        {args("5", "50", out) << "--size", 2, "needs a value"},
        {args("5", "50", out).replaceInStrings("120x60", "120by60"), 2, "--size"},
        {args("5", "50", out) << "--colour"
                              << "red",
         2, "Unknown option --colour"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(runRenderTransition, c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message))
            << r.err.toStdString() << " should mention " << c.message.toStdString();
    }
    // None of the failing runs may leave f.png behind, including those that fail only after
    // reading both pictures.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(TransitionSheetCli, DrawsAllStylesAndRefusesBadArguments)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("sheet.png");
    // The sheet needs no style, size or pictures, only --progress and --out.
    const CliRun ok = run(runTransitionSheet, {"--progress", "50", "--out", out});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    const QImage sheet(out);
    // 8 columns of 240 x 135 frames with their labels, 16 rows.
    EXPECT_GT(sheet.width(), 8 * 240);
    EXPECT_GT(sheet.height(), 16 * 135);

    // A missing --out, a negative progress and a .gif output are all argument errors with code 2.
    EXPECT_EQ(run(runTransitionSheet, {"--progress", "50"}).code, 2);
    EXPECT_EQ(run(runTransitionSheet, {"--progress", "-1", "--out", out}).code, 2);
    EXPECT_EQ(run(runTransitionSheet, {"--progress", "50", "--out", dir.filePath("s.gif")}).code,
              2);
}

} // namespace
} // namespace gf
