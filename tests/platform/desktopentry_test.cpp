// Telling an installed program from one in a build tree.
#include "glimmerfold/installdirs.h"
#include "platform/desktopentry.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

class DesktopEntryTest : public FoldersTest
{
};

TEST_F(DesktopEntryTest, AProgramIsInstalledWhenItsPrefixHasTheEntryAndTheMimePackage)
{
    const QString data = QStringLiteral("prefix/bin/") + kDataFromProgram + QLatin1Char('/');
    const QString entry = data + kDesktopEntryFile;
    const QString mime = data + kMimePackageFile;
    struct Case {
        const char* prefix;
        QStringList files;
        bool installed;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"entry-only", {entry}, false},
        {"mime-only", {mime}, false},
        {"both", {entry, mime}, true},
    };
    for (const Case& c : cases) {
        const QString root = QString::fromLatin1(c.prefix) + QLatin1Char('/');
        dirs.path(root + "prefix/bin/");
        for (const QString& file : c.files)
            dirs.writeFile(root + file, "x");
        EXPECT_EQ(isInstalledProgram(dirs.path(root + "prefix/bin/glimmerfold")), c.installed)
            << c.prefix;
    }
}

} // namespace
} // namespace gf::test
