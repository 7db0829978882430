// The build's copy of the Windows player carries the show's version resource, string 1 and icon
// beside the program's manifest, read back here from the real player program.
#include "output/programresources.h"
#include "output/showresources.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "tests/support/testfolders.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// The text of UTF-16 bytes. (Both helpers serve only where the Windows programs are built.)
[[maybe_unused]] QString utf16(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

[[maybe_unused]] const ProgramResource* find(const std::vector<ProgramResource>& all,
                                             std::uint16_t type, std::uint16_t name)
{
    for (const ProgramResource& r : all)
        if (r.type == type && r.name == name)
            return &r;
    return nullptr;
}

TEST(ShowResources, ThePlayerCarriesItsManifestAndTheShowsNameVersionAndIcon)
{
#ifndef GF_WINDOWS_PLAYER_STUB
    GTEST_SKIP() << "the Windows programs are not built";
#else
    const QString stub = QStringLiteral(GF_WINDOWS_PLAYER_STUB);
    if (!QFileInfo::exists(stub))
        GTEST_SKIP() << "no " << stub.toStdString();
    const QByteArray player = loadStub(stub);
    const std::vector<ProgramResource> own = readProgramResources(player);
    const ProgramResource* manifest = find(own, kResourceManifest, 1);
    ASSERT_NE(manifest, nullptr);
    for (const char* says :
         {"PerMonitorV2", "true/pm", "Microsoft.Windows.Common-Controls", ">UTF-8<", "asInvoker"})
        EXPECT_TRUE(manifest->data.contains(says)) << says;

    ShowIdentity id;
    id.name = QStringLiteral("Harbour Lights \u00e0 la mer");
    id.company = QStringLiteral("Seaside Pictures");
    id.description = QStringLiteral("Harbour Lights screen saver");
    id.fileName = QStringLiteral("Harbour Lights.scr");
    id.built = QDateTime(QDate(2026, 12, 14), QTime(15, 30));
    QImage red(80, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    id.picture = red;
    const QByteArray built = withProgramResources(player, showResources(id));
    // Written twice, the program is the same: nothing of the first writing stays behind.
    EXPECT_EQ(withProgramResources(built, showResources(id)), built);

    const std::vector<ProgramResource> all = readProgramResources(built);
    ASSERT_NE(find(all, kResourceManifest, 1), nullptr);
    EXPECT_EQ(find(all, kResourceManifest, 1)->data, manifest->data);

    const ProgramResource* version = find(all, kResourceVersion, 1);
    ASSERT_NE(version, nullptr);
    const QString text = utf16(version->data);
    for (const QString& says :
         {QStringLiteral("VS_VERSION_INFO"), QStringLiteral("ProductName"), id.name,
          QStringLiteral("CompanyName"), id.company, QStringLiteral("FileDescription"),
          id.description, QStringLiteral("2026.12.14.1530"), QStringLiteral("Translation")})
        EXPECT_TRUE(text.contains(says)) << says.toStdString();
    // The fixed part: its signature and the version 2026.12.14.1530.
    const qsizetype fixed = version->data.indexOf(QByteArray("\xbd\x04\xef\xfe", 4));
    ASSERT_GT(fixed, 0);
    EXPECT_EQ(version->data.mid(fixed + 8, 8), QByteArray("\x0c\x00\xea\x07\xfa\x05\x0e\x00", 8));

    // String 1 is the second of block 1: a length and the name.
    const ProgramResource* strings = find(all, kResourceStrings, 1);
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(utf16(strings->data.mid(2, 2)).front().unicode(), id.name.size());
    EXPECT_EQ(utf16(strings->data.mid(4, id.name.size() * 2)), id.name);

    // The icon: a group of four PNG images, the picture's middle cut square.
    const ProgramResource* group = find(all, kResourceIconGroup, 1);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->data.size(), 6 + 4 * 14);
    const int sizes[] = {256, 48, 32, 16};
    for (int i = 0; i < 4; ++i) {
        const ProgramResource* icon = find(all, kResourceIcon, std::uint16_t(i + 1));
        ASSERT_NE(icon, nullptr);
        QBuffer buffer;
        buffer.setData(icon->data);
        QImageReader reader(&buffer, "png");
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(sizes[i], sizes[i]));
        EXPECT_EQ(image.pixelColor(sizes[i] / 2, sizes[i] / 2), QColor(Qt::red));
    }
#endif
}

TEST(ShowResources, AProgramWhoseSectionsDoNotAllowItIsRefused)
{
    for (const QByteArray& image : {QByteArray("\x7f"
                                               "ELF not a Windows program at all, long enough"),
                                    QByteArray(200, 'M')}) {
        EXPECT_THROW(withProgramResources(image, {}), Error);
    }
}

} // namespace
} // namespace gf::test
