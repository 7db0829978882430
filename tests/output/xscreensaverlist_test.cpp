// Installing adds the screen saver to xscreensaver's programs list in ~/.xscreensaver: the
// entry goes at the top of the list, every other line stays byte for byte, and files that
// have no list, or list it already, are left alone.
#include "setup/setuppackage.h"
#include "setup/xscreensaverlist.h"
#include "tests/support/testfolders.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace gf::test
{
namespace
{

// The program path contains a space, so the expected entry wraps it in single quotes.
const std::string kProgram = "/home/ann/.local/share/screensavers/Harbour Lights.scr";
// The exact line expected for this program. It is tab-indented, with the name in double quotes and
// the path in single quotes, then -root, padding, and the literal backslash-n and trailing
// backslash that continue the list onto the next line.
const std::string kEntry =
    "\t\t  \"Harbour Lights\"  '/home/ann/.local/share/screensavers/Harbour Lights.scr' -root"
    "\t\t\t\t    \\n\\\n";

// A file as xscreensaver 6 writes it (shortened): resources, the programs list with disabled
// entries, a GL: entry, an entry over two lines, and what follows the list.
const std::string kWritten = "# XScreenSaver Preferences File\n"
                             "# Written by xscreensaver-settings 6.06 for ann on Mon Mar  6.\n"
                             "# https://www.jwz.org/xscreensaver/\n"
                             "\n"
                             "timeout:\t\t0:10:00\n"
                             "mode:\t\trandom\n"
                             "textProgram:\tfortune\n"
                             "programs:\t\t\t\t\t\t\t\t      \\\n"
                             "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                             "-\t\t\t\tattraction -root\t\t\t    \\n\\\n"
                             "  GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
                             "\t\t\t\txanalogtv -root -cols 2\t\t\t    \\\n"
                             "\t\t\t\t  -rows 2\t\t\t\t    \\n\\\n"
                             "-\t\t\t\tphosphor -root\t\t\t\t    \\n\\\n"
                             "\n"
                             "\n"
                             "pointerPollTime:\t0:00:05\n";

// Inserts kEntry directly after the first occurrence of line. Callers pass the list's header, so
// the result has the new entry as the list's first line. kEntry ends in a plain newline even when
// the text uses CRLF, and that is the result the tests expect.
std::string withEntryAfter(const std::string& text, const std::string& line)
{
    const std::size_t at = text.find(line);
    return text.substr(0, at + line.size()) + kEntry + text.substr(at + line.size());
}

TEST(XscreensaverList, TheEntryGoesAtTheTopAndEveryOtherLineStays)
{
    // The header as the file from xscreensaver spells it: "programs:", tabs, and a trailing
    // backslash that continues the value onto the next line.
    const std::string header = "programs:\t\t\t\t\t\t\t\t      \\\n";
    // The same shape with CRLF line ends. The header there is "programs:\t\\\r\n", and the entry
    // goes after it.
    const std::string crlf = "mode:\trandom\r\nprograms:\t\\\r\n\t\tmaze -root\t\\n\\\r\n\r\n";
    // A list that stands on its header line alone, in three spellings.
    const std::string oneLine = "mode:\trandom\nprograms:\tmaze -root\nlock:\tFalse\n";
    // The header holds the only entry, ending in a literal \n but without a continuation
    // backslash.
    const std::string oneLineBreak = "programs:\tmaze -root \\n\nlock:\tFalse\n";
    // A header with no value at all, so the list is empty.
    const std::string bare = "programs:\nlock:\tFalse\n";
    // A text resource whose continued value mentions "programs:" at a line's start.
    const std::string tricky = "textLiteral:\tSee the \\\n"
                               "programs: list below\n" +
                               header + "\t\tmaze -root\t\\n\\\n\n";
    struct Case {
        const char* name;
        std::string before;
        XscreensaverListing listing;
        std::string after;
    };
    // The entry as a list's last line: the same text as kEntry, but with no trailing backslash and
    // newline. It is used where the new entry ends the list.
    const std::string entryLast = "\t\t  \"Harbour Lights\"  "
                                  "'/home/ann/.local/share/screensavers/Harbour Lights.scr' -root"
                                  "\t\t\t\t    \\n";
    // Where the list sits on its header line, the existing value gets " \\n\\" so that it
    // continues onto the new entry, and entryLast then ends the list. The "switched off" case
    // shows that an entry starting with "-" that names the same program path counts as listed,
    // even under a different display name.
    const Case cases[] = {
        {"as xscreensaver writes it", kWritten, XscreensaverListing::Added,
         withEntryAfter(kWritten, header)},
        {"Windows line ends", crlf, XscreensaverListing::Added,
         withEntryAfter(crlf, "programs:\t\\\r\n")},
        {"the list on its header line", oneLine, XscreensaverListing::Added,
         "mode:\trandom\nprograms:\tmaze -root \\n\\\n" + entryLast + "\nlock:\tFalse\n"},
        {"the header line ends in \\n", oneLineBreak, XscreensaverListing::Added,
         "programs:\tmaze -root \\n\\\n" + entryLast + "\nlock:\tFalse\n"},
        {"an empty list", bare, XscreensaverListing::Added,
         "programs:\t\\\n" + entryLast + "\nlock:\tFalse\n"},
        {"programs: inside another value", tricky, XscreensaverListing::Added,
         withEntryAfter(tricky, header)},
        {"no programs list", "timeout:\t0:10:00\nmode:\t\tone\n",
         XscreensaverListing::NoProgramsList, "timeout:\t0:10:00\nmode:\t\tone\n"},
        {"empty file", "", XscreensaverListing::NoProgramsList, ""},
        {"listed already", withEntryAfter(kWritten, header), XscreensaverListing::AlreadyListed,
         withEntryAfter(kWritten, header)},
        {"listed already, switched off",
         header + "-\t\t\"Harbour\"  '" + kProgram + "' -root \\n\\\n\n",
         XscreensaverListing::AlreadyListed,
         header + "-\t\t\"Harbour\"  '" + kProgram + "' -root \\n\\\n\n"},
    };
    for (const Case& c : cases) {
        // Yields both the outcome and the resulting text. In the NoProgramsList and AlreadyListed
        // cases, the text comes back unchanged.
        const XscreensaverText t = withScreenSaverListed(c.before, "Harbour Lights", kProgram);
        EXPECT_EQ(int(t.listing), int(c.listing)) << c.name;
        EXPECT_EQ(t.text, c.after) << c.name;
    }
}

TEST(XscreensaverList, UninstallingTakesTheEntryOffAndLeavesEveryOtherLine)
{
    const std::string header = "programs:\t\t\t\t\t\t\t\t      \\\n";
    const std::string crlf = "mode:\trandom\r\nprograms:\t\\\r\n\t\tmaze -root\t\\n\\\r\n\r\n";
    // Where the entry went in at the top of a list, taking it off gives the file back byte for
    // byte.
    for (const std::string& before : {kWritten, crlf}) {
        // Round trip: adding and then removing must give back the original bytes, in both the LF
        // and CRLF forms.
        const XscreensaverText listed = withScreenSaverListed(before, "Harbour Lights", kProgram);
        ASSERT_EQ(int(listed.listing), int(XscreensaverListing::Added));
        // Removal is matched by program path alone; no display name is passed.
        const XscreensaverText unlisted = withScreenSaverUnlisted(listed.text, kProgram);
        EXPECT_EQ(int(unlisted.listing), int(XscreensaverListing::Removed));
        EXPECT_EQ(unlisted.text, before);
    }
    const std::string other = "\t\tmaze -root\t\\n\\\n";
    // Our entry is the last one here, disabled with "-", its path unquoted, and it ends the list
    // with no continuation. Removing it turns the previous line's ending "\\n\\\n" into "\\n\n",
    // so that line becomes the list's end.
    const std::string ours = std::string("-\t\t\"Harbour\"  ") + kProgram + " -root \\n";
    struct Case {
        const char* name;
        std::string before;
        XscreensaverListing listing;
        std::string after;
    };
    const Case cases[] = {
        // The last entry, switched off and unquoted: the line before stops continuing.
        {"the list's last entry", header + other + ours + "\nlock:\tFalse\n",
         XscreensaverListing::Removed, header + "\t\tmaze -root\t\\n\nlock:\tFalse\n"},
        {"not listed", header + other + "\n", XscreensaverListing::NotListed,
         header + other + "\n"},
        {"no programs list", "mode:\tone\n", XscreensaverListing::NoProgramsList, "mode:\tone\n"},
    };
    // Each case checks the listing outcome and the exact resulting text.
    for (const Case& c : cases) {
        const XscreensaverText t = withScreenSaverUnlisted(c.before, kProgram);
        EXPECT_EQ(int(t.listing), int(c.listing)) << c.name;
        EXPECT_EQ(t.text, c.after) << c.name;
    }
}

TEST(XscreensaverList, NamesAndPathsAreQuotedForTheShell)
{
    // An apostrophe in the path is written as '\'' inside the single-quoted word.
    EXPECT_EQ(xscreensaverCommand("/home/ann/it's.scr"), "'/home/ann/it'\\''s.scr' -root");
    // In the display name, double quotes become single quotes and the backslash becomes a space,
    // as the expected line shows.
    const XscreensaverText t =
        withScreenSaverListed("programs:\t\\\n\n", "Say \"hi\"\\now", "/a b.scr");
    EXPECT_EQ(t.text,
              "programs:\t\\\n\t\t  \"Say 'hi' now\"  '/a b.scr' -root\t\t\t\t    \\n\\\n\n");
}

TEST(XscreensaverList, TheFileIsChangedWithABackupOnlyWhereXscreensaverIsUsed)
{
    // A fresh folder tree, so "home" starts without a .xscreensaver file.
    TestFolders dirs;
    const std::string home = dirs.path("home").toStdString();
    // No ~/.xscreensaver: nothing is written.
    XscreensaverUpdate none = addToXscreensaver(home, "Harbour Lights", kProgram);
    EXPECT_FALSE(none.hasXscreensaver);
    EXPECT_EQ(xscreensaverUpdateText(none, "Harbour Lights"), "");
    EXPECT_FALSE(QFile::exists(dirs.path("home/.xscreensaver")));

    const QString file = dirs.writeFile("home/.xscreensaver", QByteArray::fromStdString(kWritten));
    ::chmod(file.toUtf8().constData(), 0600);
    const XscreensaverUpdate added = addToXscreensaver(home, "Harbour Lights", kProgram);
    EXPECT_TRUE(added.hasXscreensaver);
    EXPECT_EQ(int(added.listing), int(XscreensaverListing::Added));
    EXPECT_EQ(readFile(file).toStdString(),
              withEntryAfter(kWritten, "programs:\t\t\t\t\t\t\t\t      \\\n"));
    // The backup sits beside the file under a fixed name and holds the file's content as it was
    // before the change.
    EXPECT_EQ(added.backupFile, home + "/.xscreensaver.before-glimmerfold");
    EXPECT_EQ(readFile(QString::fromStdString(added.backupFile)).toStdString(), kWritten);
    struct stat st {
    };
    ASSERT_EQ(::stat(file.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The message for the user names the backup file.
    EXPECT_NE(xscreensaverUpdateText(added, "Harbour Lights").find("kept as " + added.backupFile),
              std::string::npos);

    // Installed again: the list has it, the file and its backup stay as they are.
    const XscreensaverUpdate again = addToXscreensaver(home, "Harbour Lights", kProgram);
    // When installed again, the entry is found as listed, and the backup from the first install
    // keeps the original text.
    EXPECT_EQ(int(again.listing), int(XscreensaverListing::AlreadyListed));
    EXPECT_EQ(readFile(QString::fromStdString(added.backupFile)).toStdString(), kWritten);

    // Uninstalled: the file is as it was, with its permissions; a second time changes nothing.
    EXPECT_TRUE(removeFromXscreensaver(home, kProgram));
    EXPECT_EQ(readFile(file).toStdString(), kWritten);
    ASSERT_EQ(::stat(file.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(removeFromXscreensaver(home, kProgram));
    EXPECT_EQ(readFile(file).toStdString(), kWritten);
}

} // namespace
} // namespace gf::test
