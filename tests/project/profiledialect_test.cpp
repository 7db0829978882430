// The tool's store and the players' reader follow one dialect: every odd line and value reads
// the same through both.
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "project/inistore.h"
#include "tests/support/testfolders.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

using namespace gf;

namespace
{

// toStdString yields UTF-8, so the store's QString results can be compared byte for byte with the
// engine's std::string results.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

// Keeps the order of the list, so section and key listings must match in order as well as in
// content.
std::vector<std::string> utf8(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

class ProfileDialectTest : public gf::test::FoldersTest
{
protected:
    // Reads `key` of `section` from `text` through the store and the engine reader and
    // expects the same string, integer, boolean, presence and listings.
    void expectSame(const std::string& text, const char* section, const char* key)
    {
        // The traced text is cut to 200 characters, so the long values do not flood the failure
        // output.
        SCOPED_TRACE(testing::Message() << "text: " << text.substr(0, 200) << " key " << key);
        // The store reads the exact bytes from a file, while the engine parses the same text from
        // memory.
        const IniStore store(dirs.writeFile("dialect.ini", QByteArray::fromStdString(text)));
        const ProfileIni engine(text);
        const QString s = QString::fromUtf8(section);
        const QString k = QString::fromUtf8(key);
        // Each reader gets the same odd defaults, so a value that falls back to its default shows
        // up as a difference.
        EXPECT_EQ(utf8(store.readString(s, k, QStringLiteral("def"))),
                  engine.readString(section, key, "def"));
        EXPECT_EQ(store.readInteger(s, k, -77), engine.readInteger(section, key, -77));
        // Both boolean defaults are tried: a value read as absent or unparsable returns true in
        // one call and false in the other.
        EXPECT_EQ(store.readBool(s, k, true), engine.readBool(section, key, true));
        EXPECT_EQ(store.readBool(s, k, false), engine.readBool(section, key, false));
        EXPECT_EQ(store.valueExists(s, k), engine.hasKey(section, key));
        EXPECT_EQ(store.sectionExists(s), engine.hasSection(section));
        EXPECT_EQ(utf8(store.sections()), engine.sections());
        EXPECT_EQ(utf8(store.keys(s)), engine.keys(section));
    }
};

TEST_F(ProfileDialectTest, OddLinesAndValuesReadTheSameThroughStoreAndEngine)
{
    // Long values exercise the cut both readers make in a long line, at several points within
    // characters of different widths.
    const std::string longAscii(3000, 'a');
    // 2046 'a' then a character beyond the BMP: the cut falls in its middle.
    const std::string cutAstral = std::string(2046, 'a') + "\xF0\x9F\x98\x80" + "tail";
    // 2100 two-byte characters make 4200 bytes, so a cut by bytes can land between the two bytes
    // of one character.
    const std::string longUmlauts = [] {
        std::string s;
        for (int i = 0; i < 2100; ++i)
            s += "\xC3\xA4";
        return s;
    }();
    struct Case {
        std::string value; // the text after "Key=" on its line
    } values[] = {
        {"42"},
        {"  -17  "},
        {"+8"},
        {"0x1F"},
        {"0X1f"},
        {"$ff"},
        {"-$10"},
        {"$FFFFFFFF"},
        {"0x80000000"},
        {"0x100000000"},
        {"2147483647"},
        {"2147483648"},
        {"-2147483648"},
        {"-2147483649"},
        {"99999999999999999999999"},
        {"000000000000000000000000012"},
        {"12abc"},
        {"1 2"},
        {"0x"},
        {"$"},
        {"-"},
        {"--5"},
        {"0x-5"},
        {"\xC2\xA0"
         "7\xE3\x80\x80"}, // no-break space and ideographic space around a number
        {"\xEF\xBC\x97"},  // a full-width seven is no digit
        {"\"5\""},
        {"'  quoted  '"},
        {"\"only one"},
        {"\"\""},
        {"'mismatched\""},
        {"a=b=c"},
        {"\t tabs \t"},
        {""},
        {"\xFF\xFE broken \xC3"},
        {"\xE0\x80\x80 overlong"},
        {"\xED\xA0\x80 surrogate"},
        {"\xF4\x90\x80\x80 beyond"},
        {longAscii},
        {cutAstral},
        {longUmlauts},
        {std::string(2100, ' ') + "\xC2\xA0" + "9"},
        {"1\r"},
    };
    // Each value sits between a CRLF section header and a following Other=1 line, so it ends at a
    // line break rather than at the end of the file. The values cover signs, both hex prefixes,
    // 32-bit edges, overflow, trailing text, quotes, Unicode spaces and broken UTF-8.
    for (const Case& c : values)
        expectSame("[Sec]\r\nKey=" + c.value + "\r\nOther=1\r\n", "Sec", "Key");

    // Whole files cover: a key before any section, keys and sections repeated in another case, and
    // spaces around brackets and the equals sign. They also cover an unclosed bracket, an empty
    // section name, comment lines, a lone CR, a missing final newline, and invalid bytes read back
    // as U+FFFD.
    struct FileCase {
        std::string text;
        const char* section;
        const char* key;
    } files[] = {
        {"Key=before any section\n[S]\nKey=in\n", "S", "Key"},
        {"[S]\nkey=first\nKEY=second\n", "S", "Key"},
        {"[S]\nA=1\n[s]\nA=2\nB=3\n", "S", "B"},
        {"[S]\nA=1\n[s]\nA=2\n", "s", "A"},
        {"  [ Spaced ]  trailing\n  Key  =  v  \n", "spaced", "KEY"},
        {"[Open\nKey=1\n", "Open", "Key"},
        {"[]\nKey=empty section\n", "", "Key"},
        {"[S]\n=no key\n  =  \nKey\n;Key=comment\n", "S", "Key"},
        {"[S]\n;Key=comment\n", "S", ";Key"},
        {"[S]\r\nKey=crlf\r\n", "S", "Key"},
        {"[S]\rKey=lone cr\r", "S", "Key"},
        {"[S]\nKey=no end", "S", "Key"},
        {"[S\xFF]\nK\xFE=1\n", "S\xEF\xBF\xBD", "K\xEF\xBF\xBD"},
        {"[\xC3\x84rger]\n\xC3\x84=1\n", "\xC3\x84rger", "\xC3\x84"},
        {"[S]\n[Ke]y=1\n", "S", "[Ke]y"},
        {"", "S", "Key"},
        {"\n\n\n", "S", "Key"},
    };
    for (const FileCase& c : files)
        expectSame(c.text, c.section, c.key);
}

// The engine's UTF-8 repair gives exactly the text Qt gives for the same bytes.
TEST(ProfileDialectUtf8Test, BrokenUtf8IsRepairedAsQtRepairsIt)
{
    // The fixed seed makes all 20000 rounds repeat identically on every run.
    RandomSource random(7);
    const unsigned char pieces[] = {0x41, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xDF, 0xE0, 0xE1,
                                    0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x9F, 0xA0, 0x8F, 0x90};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // Each round joins a few bytes picked at random from the table into one short string.
        const int n = 1 + random.below(8);
        for (int i = 0; i < n; ++i)
            bytes += char(pieces[random.below(int(sizeof pieces))]);
        // Qt's decoding to QString and back to UTF-8 is the reference result.
        const QByteArray qt = QString::fromUtf8(QByteArray::fromStdString(bytes)).toUtf8();
        // Stops at the first mismatch and prints the round, which the fixed seed lets one
        // reproduce.
        ASSERT_EQ(profile::validUtf8(bytes), qt.toStdString()) << round;
    }
}
