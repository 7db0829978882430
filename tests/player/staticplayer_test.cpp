// The player program a built screen saver starts with needs nothing of the machine but libc,
// libm and the loader, of glibc 2.35 or older (Ubuntu 22.04, Debian 12, Fedora 36), and stays
// small.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

QString output(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

TEST(StaticPlayerTest, NeedsOnlyLibcLibmAndTheLoaderOfGlibc235)
{
    const QString program = QStringLiteral(GF_PLAYER_PROGRAM);
    const QString objdump = QStandardPaths::findExecutable("objdump");
    const QString readelf = QStandardPaths::findExecutable("readelf");
    if (objdump.isEmpty() || readelf.isEmpty())
        GTEST_SKIP() << "objdump and readelf (binutils) are not installed";

    const QString dynamic = output(readelf, {"-d", program});
    ASSERT_FALSE(dynamic.isEmpty());
    QStringList needed;
    const QRegularExpression neededLine(R"(\(NEEDED\)\s+Shared library: \[(.+)\])");
    for (auto m = neededLine.globalMatch(dynamic); m.hasNext();)
        needed << m.next().captured(1);
    for (const QString& library : needed)
        EXPECT_TRUE(library == "libc.so.6" || library == "libm.so.6" ||
                    library == "ld-linux-x86-64.so.2")
            << library.toStdString() << " in " << needed.join(' ').toStdString();

    const QString symbols = output(objdump, {"-T", program});
    ASSERT_FALSE(symbols.isEmpty());
    const QRegularExpression version(R"(GLIBC_(\d+)\.(\d+)(?:\.(\d+))?\)?\s+(\S+))");
    for (auto m = version.globalMatch(symbols); m.hasNext();) {
        const QRegularExpressionMatch v = m.next();
        const int major = v.captured(1).toInt();
        const int minor = v.captured(2).toInt();
        EXPECT_TRUE(major < 2 || (major == 2 && minor <= 35))
            << v.captured(4).toStdString() << " needs GLIBC_" << major << "." << minor;
    }
    // std::random_device and expat would import arc4random (2.36): the program defines it
    // itself on getrandom, and never imports it.
    EXPECT_FALSE(QRegularExpression(R"(\*UND\*[^\n]*arc4random)").match(symbols).hasMatch());
    EXPECT_FALSE(symbols.contains("GLIBCXX")) << "libstdc++ is to be linked in";
}

TEST(StaticPlayerTest, ThePackedProgramIsAtMostThreeMegabytes)
{
    // A player built with the sanitizers carries their instrumentation: its size says nothing.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' build of the player is larger by design";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' build of the player is larger by design";
#endif
#endif
    const QFileInfo stripped(QStringLiteral(GF_PLAYER_STRIPPED));
    ASSERT_TRUE(stripped.exists());
    EXPECT_LE(stripped.size(), 3 * 1024 * 1024);
}

} // namespace
} // namespace gf::test
