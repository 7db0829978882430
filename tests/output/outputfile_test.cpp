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

} // namespace
} // namespace gf::test
