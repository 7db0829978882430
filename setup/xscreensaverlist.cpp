#include "setup/xscreensaverlist.h"

#include "setup/setuppackage.h"

#include <sys/stat.h>
#include <vector>

namespace gf
{

namespace
{

struct Line {
    std::size_t begin; // offset of the first byte
    std::size_t end;   // offset of the line break (or the text's end)
};

std::vector<Line> linesOf(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(Line{at, end});
        at = end + 1;
    }
    return lines;
}

// The line without a carriage return at its end and without trailing blanks.
std::string contentOf(const std::string& text, const Line& line)
{
    std::string s = text.substr(line.begin, line.end - line.begin);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

bool continues(const std::string& content)
{
    return !content.empty() && content.back() == '\\';
}

// A name xscreensaver can hold between its double quotes, on one line.
std::string listedName(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        if (c == '"')
            out += '\'';
        else if (c == '\\' || static_cast<unsigned char>(c) < 32)
            out += ' ';
        else
            out += c;
    }
    return out;
}

// The line that starts the programs list ("programs:"), or lines.size() when there is none. A
// line of another resource's value that continues on the next one is no header.
std::size_t programsHeader(const std::string& text, const std::vector<Line>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (contentOf(text, lines[i]).compare(0, 9, "programs:") == 0)
            return i;
        while (continues(contentOf(text, lines[i])) && i + 1 < lines.size())
            ++i;
    }
    return lines.size();
}

} // namespace

std::string xscreensaverCommand(const std::string& program)
{
    std::string quoted = "'";
    for (const char c : program) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "' -root";
}

XscreensaverText withScreenSaverListed(const std::string& fileText, const std::string& name,
                                       const std::string& program)
{
    XscreensaverText result;
    result.text = fileText;
    const std::vector<Line> lines = linesOf(fileText);
    const std::size_t header = programsHeader(fileText, lines);
    if (header == lines.size())
        return result;

    // The command in single quotes (as written) or bare: either one means it is listed.
    const std::string command = xscreensaverCommand(program);
    const std::string bare = program + " -root";
    std::size_t last = header;
    while (continues(contentOf(fileText, lines[last])) && last + 1 < lines.size())
        ++last;
    for (std::size_t i = header; i <= last; ++i) {
        const std::string content = contentOf(fileText, lines[i]);
        if (content.find(command) != std::string::npos || content.find(bare) != std::string::npos) {
            result.listing = XscreensaverListing::AlreadyListed;
            return result;
        }
    }

    const std::string entry = "\t\t  \"" + listedName(name) + "\"  " + command;
    const Line& h = lines[header];
    const std::string headerContent = contentOf(fileText, h);
    std::string text;
    if (continues(headerContent)) {
        // "programs:  \" (or a first entry ending in "\n\"): the new entry goes on the next
        // line and continues into the rest of the list.
        const std::size_t after = h.end < fileText.size() ? h.end + 1 : h.end;
        text = fileText.substr(0, after);
        if (h.end == fileText.size())
            text += "\n";
        text += entry + "\t\t\t\t    \\n\\\n";
        text += fileText.substr(after);
    } else {
        // The whole list stands on the header line: it is continued into the new entry,
        // which then ends the list.
        const std::size_t cut = h.begin + headerContent.size();
        text = fileText.substr(0, cut);
        const bool endsInBreak = headerContent.size() >= 2 &&
                                 headerContent.compare(headerContent.size() - 2, 2, "\\n") == 0;
        const bool empty = headerContent == "programs:";
        text += empty ? "\t\\\n" : (endsInBreak ? "\\\n" : " \\n\\\n");
        text += entry + "\t\t\t\t    \\n";
        text += fileText.substr(cut);
    }
    result.listing = XscreensaverListing::Added;
    result.text = text;
    return result;
}

XscreensaverText withScreenSaverUnlisted(const std::string& fileText, const std::string& program)
{
    XscreensaverText result;
    result.text = fileText;
    result.listing = XscreensaverListing::NoProgramsList;
    const std::vector<Line> lines = linesOf(fileText);
    const std::size_t header = programsHeader(fileText, lines);
    if (header == lines.size())
        return result;
    result.listing = XscreensaverListing::NotListed;
    std::size_t last = header;
    while (continues(contentOf(fileText, lines[last])) && last + 1 < lines.size())
        ++last;
    const std::string command = xscreensaverCommand(program);
    const std::string bare = program + " -root";
    for (std::size_t i = header + 1; i <= last; ++i) {
        const std::string content = contentOf(fileText, lines[i]);
        if (content.find(command) == std::string::npos && content.find(bare) == std::string::npos)
            continue;
        const Line& l = lines[i];
        if (continues(content)) {
            // An entry inside the list: its line goes, every other line stays as it was.
            const std::size_t lineEnd = l.end < fileText.size() ? l.end + 1 : l.end;
            result.text = fileText.substr(0, l.begin) + fileText.substr(lineEnd);
        } else {
            // The list's last entry: its line goes, and the line before no longer continues
            // into it (only its trailing backslash goes).
            const Line& before = lines[i - 1];
            const std::size_t slash = before.begin + contentOf(fileText, before).size() - 1;
            result.text = fileText.substr(0, slash) +
                          fileText.substr(slash + 1, before.end - slash - 1) +
                          fileText.substr(l.end);
        }
        result.listing = XscreensaverListing::Removed;
        return result;
    }
    return result;
}

bool removeFromXscreensaver(const std::string& home, const std::string& program)
{
    const std::string settingsFile = home + "/.xscreensaver";
    struct stat st {
    };
    if (::stat(settingsFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const XscreensaverText after =
        withScreenSaverUnlisted(readWholeFileText(settingsFile), program);
    if (after.listing != XscreensaverListing::Removed)
        return false;
    writeWholeFileText(settingsFile, after.text, st.st_mode & 07777);
    return true;
}

XscreensaverUpdate addToXscreensaver(const std::string& home, const std::string& name,
                                     const std::string& program)
{
    XscreensaverUpdate update;
    update.settingsFile = home + "/.xscreensaver";
    struct stat st {
    };
    if (::stat(update.settingsFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return update;
    update.hasXscreensaver = true;
    const std::string before = readWholeFileText(update.settingsFile);
    const XscreensaverText after = withScreenSaverListed(before, name, program);
    update.listing = after.listing;
    if (after.listing != XscreensaverListing::Added)
        return update;
    const unsigned mode = st.st_mode & 07777;
    update.backupFile = update.settingsFile + ".before-glimmerfold";
    writeWholeFileText(update.backupFile, before, mode);
    writeWholeFileText(update.settingsFile, after.text, mode);
    return update;
}

std::string xscreensaverUpdateText(const XscreensaverUpdate& update, const std::string& name)
{
    if (!update.hasXscreensaver)
        return {};
    switch (update.listing) {
    case XscreensaverListing::Added:
        return name + " was added to xscreensaver's list of screen savers in " +
               update.settingsFile + "; the file as it was is kept as " + update.backupFile + ".";
    case XscreensaverListing::AlreadyListed:
        return name + " was in xscreensaver's list of screen savers already.";
    case XscreensaverListing::NoProgramsList:
        return update.settingsFile +
               " has no list of screen savers of its own (xscreensaver "
               "uses its built-in one), so " +
               name + " was not added to it; run xscreensaver-settings and save once to make one.";
    case XscreensaverListing::Removed:
    case XscreensaverListing::NotListed:
        break;
    }
    return {};
}

} // namespace gf
