// The player program a built screen saver starts with needs nothing of the machine but libc,
// libm and the loader, of glibc 2.35 or older (Ubuntu 22.04, Debian 12, Fedora 36), and stays
// small.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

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

// What a machine with nothing else installed has: the loader, libc and libm. The player starts
// in a root that holds only those and answers.
TEST(StaticPlayerTest, StartsInARootHoldingNothingButTheLoaderLibcAndLibm)
{
    // A player built with the sanitizers needs /proc and their runtime's files as well.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' build of the player needs more than a bare root";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' build of the player needs more than a bare root";
#endif
#endif
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing the root needs root";
    const QString chroot = QStandardPaths::findExecutable("chroot", {"/usr/sbin", "/usr/bin"});
    const QStringList system = {"/lib64/ld-linux-x86-64.so.2", "/lib/x86_64-linux-gnu/libc.so.6",
                                "/lib/x86_64-linux-gnu/libm.so.6"};
    for (const QString& file : system) {
        if (!QFileInfo::exists(file))
            GTEST_SKIP() << file.toStdString() << " is not where Debian keeps it";
    }
    if (chroot.isEmpty())
        GTEST_SKIP() << "no chroot program";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const QString& file : system) {
        const QString inside = root.path() + file;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(inside).path()));
        ASSERT_TRUE(QFile::copy(file, inside)) << file.toStdString();
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(GF_PLAYER_PROGRAM), root.path() + "/player"));
    QFile::setPermissions(root.path() + "/player",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3)
        << "lib, lib64 and the player, nothing more";

    QProcess player;
    player.start(chroot, {root.path(), "/player", "--help"});
    ASSERT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    EXPECT_TRUE(player.readAllStandardOutput().startsWith("Usage: /player /s"));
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
