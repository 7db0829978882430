/*
 * Parses the player's command line into a PlayerCommand using standard strings, and writes its
 * usage text. parsePlayerCommandLine() strips every "--stats", hands the rest to
 * parseWithoutStats(), and sets the flag on whatever comes back. In parseWithoutStats() the first
 * argument chooses the mode: exact options first, then switches read by screenSaverSwitch().
 * parseWindowId() accepts only digits of the chosen base, so text that strtoull would read in part
 * gives 0 instead.
 */
#include "player/playercommandline.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace gf
{

namespace
{

std::string trimmed(const std::string& text)
{
    // The cast to unsigned char keeps std::isspace defined for bytes above 127.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// "/s", "\s", "-s", "/S", "/s:123" -> 's' and "123"; 0 for anything else.
char screenSaverSwitch(const std::string& arg, std::string* value)
{
    const std::string a = trimmed(arg);
    if (a.size() < 2)
        return 0;
    const char lead = a[0];
    if (lead != '/' && lead != '\\' && lead != '-')
        return 0;
    // Two characters, or a colon as the third: "/p:1234" gives 'p' and "1234", "/px" gives 0.
    if (a.size() > 2 && a[2] != ':')
        return 0;
    *value = a.size() > 3 ? a.substr(3) : std::string();
    return char(std::tolower(static_cast<unsigned char>(a[1])));
}

PlayerCommand invalid(const std::string& why)
{
    PlayerCommand c;
    c.argument = why;
    return c;
}

// The window named by the environment, for a show started the way xscreensaver starts hacks.
void takeEnvironmentWindow(PlayerCommand& c, const std::string& xscreensaverWindow)
{
    // A window already set is kept. Blank environment text leaves 0, which means a window of its
    // own.
    if (c.windowId == 0 && !trimmed(xscreensaverWindow).empty())
        c.windowId = parseWindowId(xscreensaverWindow);
}

PlayerCommand parseWithoutStats(const std::vector<std::string>& args,
                                const std::string& xscreensaverWindow)
{
    using Mode = PlayerCommand::Mode;
    PlayerCommand c;
    if (args.empty()) {
        c.mode = Mode::Configure;
        return c;
    }
    const std::string& first = args[0];
    // A missing second argument reads as empty, and parseWindowId() turns that into 0.
    const std::string second = args.size() > 1 ? args[1] : std::string();
    if (first == "--list") {
        c.mode = args.size() == 1 ? Mode::List : Mode::Invalid;
        return c;
    }
    if (first == "--extract") {
        if (args.size() != 2)
            return invalid("--extract needs one folder.");
        c.mode = Mode::Extract;
        c.argument = second;
        return c;
    }
    if (first == "--help" || first == "-h") {
        c.mode = Mode::Help;
        return c;
    }
    if (first == "-root" || first == "--root") {
        c.mode = Mode::Show;
        takeEnvironmentWindow(c, xscreensaverWindow);
        return c;
    }
    if (first == "-window-id" || first == "--window-id") {
        c.windowId = parseWindowId(second);
        // "-window-id 0", a missing id and extra arguments all end with the same reason.
        if (args.size() != 2 || c.windowId == 0)
            return invalid("-window-id needs a window id.");
        c.mode = Mode::Show;
        return c;
    }
    std::string value;
    switch (screenSaverSwitch(first, &value)) {
    case 's':
        c.mode = Mode::Show;
        takeEnvironmentWindow(c, xscreensaverWindow);
        return c;
    case 'c':
        c.mode = Mode::Configure;
        c.argument = value;
        return c;
    case 'p':
        c.mode = Mode::PreviewMonitor;
        // The value after a colon wins over the next argument. With neither, PreviewMonitor stays
        // valid with windowId 0.
        c.argument = !value.empty() ? value : second;
        if (!c.argument.empty()) {
            c.windowId = parseWindowId(c.argument);
            // The bad text is named in the reason: "/p:abc" gives "/p needs a window id, not
            // abc.".
            if (c.windowId == 0)
                return invalid("/p needs a window id, not " + c.argument + ".");
        }
        return c;
    default:
        break;
    }
    // Every first argument not matched above ends here, such as "/x" or a plain word.
    return invalid("Unknown argument " + first + ".");
}

} // namespace

unsigned long long parseWindowId(const std::string& text)
{
    const std::string t = trimmed(text);
    int base = 10;
    std::string digits = t;
    // At least one character must follow "0x". A bare "0x" stays decimal, then fails the digit
    // test and gives 0.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        digits = t.substr(2);
    }
    if (digits.empty())
        return 0;
    // Checking every character first rejects signs, spaces and trailing text that strtoull would
    // accept or stop at: "12ab" gives 0, not 12.
    for (char ch : digits) {
        const bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(ch)) != 0
                                   : std::isdigit(static_cast<unsigned char>(ch)) != 0;
        if (!ok)
            return 0;
    }
    // errno is cleared so that only this call's overflow (ERANGE) turns the result into 0.
    errno = 0;
    const unsigned long long id = std::strtoull(digits.c_str(), nullptr, base);
    return errno == 0 ? id : 0;
}

PlayerCommand parsePlayerCommandLine(const std::vector<std::string>& given,
                                     const std::string& xscreensaverWindow)
{
    std::vector<std::string> args;
    bool stats = false;
    for (const std::string& a : given) {
        // Only an exact "--stats" is taken out; the rest keep their order.
        if (a == "--stats")
            stats = true;
        else
            args.push_back(a);
    }
    PlayerCommand c = parseWithoutStats(args, xscreensaverWindow);
    c.stats = stats;
    return c;
}

std::string playerUsage(const std::string& name)
{
    return "Usage: " + name +
           " /s | -root | -window-id ID | /c | /p [ID] | --list | --extract DIR\n"
           "  /s, \\s, -s      show the screen saver full screen\n"
           "  -root           the same, as xscreensaver starts it (XSCREENSAVER_WINDOW is used)\n"
           "  -window-id ID   show it inside the X11 window ID\n"
           "  /c              the settings window (also with no argument)\n"
           "  /p [ID]         the preview picture, inside the X11 window ID or on its own\n"
           "  --stats         with a show: print frames and scene times when it ends\n"
           "  --list          list the embedded project's pieces\n"
           "  --extract DIR   write the embedded project INI and files into DIR\n";
}

} // namespace gf
