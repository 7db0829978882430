// An output file is never written through a link planted at its path.
#include "output/outputfile.h"
#include "platform/error.h"
#include "tests/output/buildfixture.h"

#include <QFile>

namespace gf::test
{
namespace
{

using OutputFileTest = BuildFixture;

TEST_F(OutputFileTest, ANewOutputIsNeverWrittenThroughALinkAtItsPath)
{
    const QString victim = dirs.writeFile("victim.txt", "keep me");
    const QString output = dirs.path("planted.scr");
    ASSERT_TRUE(QFile::link(victim, output));
    EXPECT_THROW(OutputFile out(output), Error);
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
}

TEST_F(OutputFileTest, AppendedFilesFollowEachOtherByteForByte)
{
    // The kernel copies regular files; an empty file, and a file of /proc whose length the
    // kernel does not know, go through the buffer. Each lands right after what came before.
    QByteArray large(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    QFile procFile(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(procFile.open(QIODevice::ReadOnly));
    const QByteArray proc = procFile.readAll();
    ASSERT_FALSE(proc.isEmpty());
    const struct {
        QString path;
        QByteArray bytes;
    } sources[] = {
        {dirs.writeFile("large.bin", large), large},
        {dirs.writeFile("empty.bin", QByteArray()), QByteArray()},
        {QStringLiteral("/proc/self/cmdline"), proc},
        {dirs.writeFile("small.bin", "tail"), "tail"},
    };
    const QString output = dirs.path("joined.scr");
    QByteArray expected("head");
    {
        OutputFile out(output);
        out.write("head");
        for (const auto& source : sources) {
            EXPECT_EQ(out.appendFile(source.path), source.bytes.size())
                << source.path.toStdString();
            expected += source.bytes;
            EXPECT_EQ(out.size(), expected.size()) << source.path.toStdString();
        }
        out.writeInt32(1);
        out.close();
    }
    expected += QByteArray("\x01\0\0\0", 4);
    EXPECT_TRUE(readFile(output) == expected);
}

} // namespace
} // namespace gf::test
