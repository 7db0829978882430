// A show described as runs of files and memory: any range of it reads as the bytes written one
// after the other would, and a file that changes length meanwhile is named.
#include "output/showlayout.h"
#include "platform/error.h"
#include "tests/support/testfolders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

using ShowLayoutTest = FoldersTest;

// Six runs, two of them empty, must read back as one stream from any offset and length.
TEST_F(ShowLayoutTest, EveryRangeReadsAsTheRunsOneAfterTheOther)
{
    // The value changes every byte and shifts every 256 bytes, so a read from the wrong offset
    // differs.
    QByteArray big(5000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 256);
    ShowLayout layout;
    // The length passed is the file's size, and the reader later checks the file against it;
    // "first file" is 10 bytes.
    layout.addFile(dirs.writeFile(QStringLiteral("a.bin"), "first file"), 10);
    layout.addFile(dirs.writeFile(QStringLiteral("empty.bin"), QByteArray()), 0);
    layout.addBytes("in memory");
    layout.addFile(dirs.writeFile(QStringLiteral("big.bin"), big), big.size());
    layout.addBytes(QByteArray());
    layout.addBytes("end");
    // The expected stream is 10 + 9 + 5000 + 3 = 5022 bytes, since the empty runs add nothing.
    const QByteArray whole = "first file" + QByteArray("in memory") + big + "end";
    ASSERT_EQ(layout.size(), whole.size());

    const ShowLayoutReader reader(layout);
    // Big starts at 19 and ends at 5019. {9,2}, {18,2} and {0, whole} cross runs, {10,9} is
    // exactly the memory run, and {5015,4} is big's last four bytes. The zero lengths must read
    // nothing.
    const std::pair<int, int> ranges[] = {
        {0, 0},    {0, 1},    {0, whole.size()},    {5, 10}, {9, 2}, {10, 9}, {18, 2}, {19, 4000},
        {3000, 0}, {5015, 4}, {whole.size() - 3, 3}};
    for (const auto& [offset, length] : ranges) {
        // Bytes the read fails to write stay '?' and show up in the comparison.
        QByteArray got(length, '?');
        reader.read(offset, length, got.data());
        EXPECT_EQ(got, whole.mid(offset, length)) << offset << "+" << length;
    }
    EXPECT_NO_THROW(reader.checkUnchanged());
    QByteArray past(4, '?');
    // 5020 + 4 runs past 5022, so the read throws instead of returning a short result.
    EXPECT_THROW(reader.read(whole.size() - 2, 4, past.data()), Error);
}

TEST_F(ShowLayoutTest, AFileThatChangesLengthIsNamed)
{
    const QString shrinks = dirs.writeFile(QStringLiteral("shrinks.bin"), QByteArray(100, 'a'));
    const QString grows = dirs.writeFile(QStringLiteral("grows.bin"), QByteArray(100, 'b'));
    ShowLayout layout;
    layout.addFile(shrinks, 100);
    layout.addFile(grows, 100);
    const ShowLayoutReader reader(layout);
    // The reader already exists when the file shrinks to 50, so the change shows up only while
    // reading.
    dirs.writeFile(QStringLiteral("shrinks.bin"), QByteArray(50, 'a'));
    QByteArray got(100, '?');
    try {
        // The first 100 bytes are all in the shrunk file, so the message gives its old and new
        // length.
        reader.read(0, 100, got.data());
        FAIL() << "a file cut short was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Cannot embed file %1: it changed from 100 to 50 bytes "
                                           "while it was copied.")
                                .arg(shrinks));
    }
    dirs.writeFile(QStringLiteral("shrinks.bin"), QByteArray(100, 'a'));
    // grows.bin now exceeds its declared 100 bytes, which no read detects; checkUnchanged compares
    // lengths on its own.
    dirs.writeFile(QStringLiteral("grows.bin"), QByteArray(120, 'b'));
    try {
        reader.checkUnchanged();
        FAIL() << "a file that grew was not seen";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(grows)) << e.text().toStdString();
    }
}

TEST_F(ShowLayoutTest, AMissingFileIsNamed)
{
    ShowLayout layout;
    const QString missing = dirs.path(QStringLiteral("gone.jpg"));
    layout.addFile(missing, 10);
    try {
        // Files are opened when the reader is built, so a missing file fails here, before any
        // read.
        const ShowLayoutReader reader(layout);
        FAIL() << "a missing file was opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot open file ") + missing));
    }
}

} // namespace
} // namespace gf::test
