// The readme text reader: UTF-8 or Latin-1, and files within the size a readme may have.
#include "platform/error.h"
#include "project/readmetext.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;

namespace
{

// The fixture adds nothing to the shared folder fixture; its dirs member writes the test files and
// builds their paths.
class ReadmeTextFileTest : public gf::test::FoldersTest
{
};

// Returns the text of the Error that readReadmeTextFile throws, or an empty string when the read
// succeeds, so a test can compare whole messages. Exceptions of other types pass through.
QString readError(const QString& path)
{
    try {
        readReadmeTextFile(path);
    } catch (const Error& e) {
        return e.text();
    }
    return QString();
}

// A valid UTF-8 input is decoded as UTF-8 and loses a leading byte-order mark, while an input that
// is not valid UTF-8 is read byte by byte as Latin-1. Both spellings of the same word therefore
// give the same text.
TEST(ReadmeTextTest, Utf8OrElseLatin1)
{
    EXPECT_EQ(readReadmeText("Caf\xc3\xa9"), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(readReadmeText("\xef\xbb\xbfHi"), "Hi");
    EXPECT_EQ(readReadmeText("Caf\xe9"), QString::fromUtf8("Caf\u00e9"));
}

TEST(ReadmeTextTest, DecodesEachKindOfInput)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"empty", "", ""},
        {"plain ASCII keeps its line ends", "Hello\r\nworld\n", "Hello\r\nworld\n"},
        {"UTF-8", "Caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("Caf\u00e9 \u20ac")},
        {"a character beyond the BMP", "\xf0\x9f\x8e\xb5", QString::fromUtf8("\U0001F3B5")},
        {"a byte-order mark alone", "\xef\xbb\xbf", ""},
        {"only the first of two marks goes", "\xef\xbb\xbf\xef\xbb\xbfHi",
         QString(QChar(0xfeff)) + "Hi"},
        {"a mark later on stays", "Hi\xef\xbb\xbf", QString("Hi") + QChar(0xfeff)},
        {"a NUL byte is a character", QByteArray("a\0b", 3), QString::fromUtf8("a\0b", 3)},
        {"Latin-1", "Caf\xe9 \xa9", QString::fromUtf8("Caf\u00e9 \u00a9")},
        {"a mark before Latin-1 is Latin-1 too", "\xef\xbb\xbf\xe9",
         QString::fromUtf8("\u00ef\u00bb\u00bf\u00e9")},
        {"a sequence cut off at the end", "Caf\xc3", QString::fromUtf8("Caf\u00c3")},
        {"an overlong form", "\xc0\xaf", QString::fromUtf8("\u00c0\u00af")},
        {"an encoded surrogate", "\xed\xa0\x80", QString::fromUtf8("\u00ed\u00a0\u0080")},
        {"past U+10FFFF", "\xf4\x90\x80\x80", QString::fromUtf8("\u00f4\u0090\u0080\u0080")},
    };
    // The choice is made for the whole input: a cut-off sequence, an overlong form, an encoded
    // surrogate or a code point past U+10FFFF turns every byte into one Latin-1 character, a
    // leading mark included.
    for (const auto& c : cases) {
        const QString text = readReadmeText(c.bytes);
        EXPECT_EQ(text, c.text) << c.what;
        // Neither decoding adds characters. Four UTF-8 bytes beyond the BMP give two UTF-16 units,
        // Latin-1 gives one unit per byte, and a dropped mark only makes the text shorter.
        EXPECT_LE(text.size(), c.bytes.size()) << c.what;
    }
}

TEST_F(ReadmeTextFileTest, ReadsAFileUpToTheBoundAndNamesTheFileOtherwise)
{
    const QString latin1 = dirs.writeFile("docs/latin1.txt", "Caf\xe9\r\n");
    EXPECT_EQ(readReadmeTextFile(latin1), QString::fromUtf8("Caf\u00e9\r\n"));
    EXPECT_EQ(readReadmeTextFile(dirs.writeFile("docs/empty.txt", "")), "");
    const QString full = dirs.writeFile("docs/full.txt", QByteArray(kMaxReadmeBytes, 'x'));
    // A file of exactly kMaxReadmeBytes is read whole, and each ASCII 'x' becomes one character,
    // so the size equals the bound.
    EXPECT_EQ(readReadmeTextFile(full).size(), kMaxReadmeBytes);

    const QString over = dirs.writeFile("docs/over.txt", QByteArray(kMaxReadmeBytes + 1, 'x'));
    // One byte over the bound, 1048577 against 1048576, is refused, and the message names the file
    // and both counts.
    EXPECT_EQ(readError(over), over + " is too large for a readme text: it has 1048577 bytes, a "
                                      "readme text at most 1048576.");
    // A file whose size the system does not tell beforehand is read no further than the bound.
    EXPECT_EQ(readError("/dev/zero"), "/dev/zero is too large for a readme text: it has 1048577 "
                                      "bytes, a readme text at most 1048576.");
    const QString away = dirs.path("docs/away.txt");
    // Only the start of the message is fixed; the reason after the colon is not checked.
    EXPECT_TRUE(readError(away).startsWith("Cannot open file " + away + ": "))
        << qPrintable(readError(away));
    const QString folder = dirs.path("docs");
    // A folder opens as no file, and the message says so in its own words.
    EXPECT_EQ(readError(folder), "Cannot open file " + folder + ": it is a folder.");
}

} // namespace
