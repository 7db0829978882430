/*
 * Turns a program's argument list into a ScreenSaverCommand, or into an Invalid one whose problem
 * is a sentence for the user. parseScreenSaverCommand drops blank arguments and pulls out every
 * "--stats", then parseWithoutStats decides by the first argument. Each long option checks how
 * many arguments follow it, "--frame-at" is handed to frameAt for its name–value pairs, and
 * anything else must be a switch read by screenSaverSwitch, with its value after a colon or as the
 * next argument. parseWindowId, parseFrameAtMs and parseFrameSize check the values, and
 * screenSaverUsage builds the help text.
 */
#include "engine/screensavercommand.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace gf
{

namespace
{

using Mode = ScreenSaverCommand::Mode;

bool blank(char c)
{
    // std::isspace needs a value representable as unsigned char, so the char is cast first.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    // An all-blank text gives an empty string.
    return text.substr(begin, end - begin);
}

ScreenSaverCommand invalid(std::string why)
{
    // A default command keeps mode Invalid, so only the problem needs setting.
    ScreenSaverCommand c;
    c.problem = std::move(why);
    return c;
}

// "/p needs a window id, not x." ("... id." when the value is empty).
std::string withValue(const std::string& need, const std::string& value)
{
    return trimmed(value).empty() ? need + "." : need + ", not " + value + ".";
}

// "--frame-at MS --size WxH --out FILE", "--size" and "--out" in either order.
ScreenSaverCommand frameAt(const std::vector<std::string>& args)
{
    ScreenSaverCommand c;
    c.mode = Mode::FrameAt;
    bool sized = false;
    bool out = false;
    // Arguments are read as name–value pairs, so names sit at even indices and values at odd ones.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        // A repeated "--frame-at" is caught by the next check instead, since it may only stand
        // first.
        if ((name == "--size" && sized) || (name == "--out" && out))
            return invalid(name + " is given twice.");
        // "--frame-at" is accepted only at index 0, and every later name must be "--size" or
        // "--out".
        if ((name == "--frame-at") != (i == 0) ||
            (name != "--frame-at" && name != "--size" && name != "--out"))
            return invalid("Unknown argument " + name + ".");
        // A name left at the end of the list has no value.
        if (i + 1 >= args.size())
            return invalid(name + " needs a value.");
        const std::string& value = args[i + 1];
        if (name == "--frame-at") {
            const std::optional<std::int64_t> ms = parseFrameAtMs(value);
            if (!ms)
                return invalid("--frame-at needs a time in milliseconds, not " + value + ".");
            c.frameAtMs = *ms;
        } else if (name == "--size") {
            const std::optional<Size> size = parseFrameSize(value);
            if (!size)
                return invalid("--size needs a size such as 1920x1080 (each side 1 to " +
                               std::to_string(kFrameAtMaxSide) + "), not " + value + ".");
            c.frameSize = *size;
            sized = true;
        } else {
            c.frameOut = value;
            out = true;
        }
    }
    // frameAtMs needs no such flag, because the first pair is always "--frame-at" with a checked
    // value.
    if (!sized || !out)
        return invalid("--frame-at needs --size WxH and --out FILE.");
    return c;
}

// "/s", "\s", "-s", "/S", " /p:123" -> 's' (and "123", `colon` true); 0 for anything else.
char screenSaverSwitch(const std::string& arg, std::string* value, bool* colon)
{
    const std::string a = trimmed(arg);
    // The text is trimmed first, so " /p:123" is read like "/p:123".
    if (a.size() < 2 || (a[0] != '/' && a[0] != '\\' && a[0] != '-'))
        return 0;
    // A third character must be a colon: "/sx" gives 0, while "/p:" gives colon true and an empty
    // value.
    if (a.size() > 2 && a[2] != ':')
        return 0;
    *colon = a.size() > 2;
    *value = *colon ? a.substr(3) : std::string();
    // The letter is lowercased, so "/S" matches as 's'.
    return char(std::tolower(static_cast<unsigned char>(a[1])));
}

// The window the environment names for a show drawn the way xscreensaver starts hacks.
void takeEnvironmentWindow(ScreenSaverCommand& c, const std::string& xscreensaverWindow)
{
    // Only an empty c.window is filled. A blank variable leaves it 0, and one parseWindowId cannot
    // read also gives 0.
    if (c.window == 0 && !trimmed(xscreensaverWindow).empty())
        c.window = parseWindowId(xscreensaverWindow);
}

ScreenSaverCommand parseWithoutStats(const std::vector<std::string>& args,
                                     const std::string& xscreensaverWindow)
{
    ScreenSaverCommand c;
    if (args.empty()) {
        c.mode = Mode::Settings;
        return c;
    }
    const std::string& first = args[0];
    const bool one = args.size() == 1;
    if (first == "--list") {
        if (!one)
            return invalid("--list takes nothing after it.");
        c.mode = Mode::List;
        return c;
    }
    if (first == "--licenses") {
        if (!one)
            return invalid("--licenses takes nothing after it.");
        c.mode = Mode::Licenses;
        return c;
    }
    if (first == "--extract") {
        if (args.size() != 2)
            return invalid("--extract needs one folder.");
        c.mode = Mode::Extract;
        c.folder = args[1];
        return c;
    }
    if (first == "--frame-at")
        return frameAt(args);
    if (first == "--help" || first == "-h" || first == "/?" || first == "-?") {
        c.mode = Mode::Help;
        return c;
    }
    if (first == "-root" || first == "--root") {
        if (!one)
            return invalid(first + " takes nothing after it.");
        c.mode = Mode::Show;
        takeEnvironmentWindow(c, xscreensaverWindow);
        return c;
    }
    if (first == "-window-id" || first == "--window-id") {
        // Exactly one value must follow; a missing or extra argument, or an id that reads as 0, is
        // invalid.
        c.window = args.size() == 2 ? parseWindowId(args[1]) : 0;
        if (c.window == 0)
            return invalid("-window-id needs a window id.");
        c.mode = Mode::Show;
        return c;
    }
    std::string value;
    bool colon = false;
    const char letter = screenSaverSwitch(first, &value, &colon);
    // screenSaverSwitch returns 0 for anything that is not a switch, so such text is refused here
    // too.
    if (letter != 's' && letter != 'c' && letter != 'p')
        return invalid("Unknown argument " + first + ".");
    // The value of "/c" and "/p": after the colon, or the next argument.
    const bool hasValue = colon || args.size() > 1;
    if (!colon && args.size() > 1)
        value = args[1];
    // With a colon, nothing may follow; without one, at most the value may. "/p 12 34" and "/p:12
    // 34" both report "Unknown argument 34."
    if (args.size() > (colon ? 1u : 2u))
        return invalid("Unknown argument " + args[colon ? 1 : 2] + ".");
    switch (letter) {
    case 's':
        // "/s:" also counts as having a value, so it is refused.
        if (hasValue)
            return invalid("/s takes no value.");
        c.mode = Mode::Show;
        takeEnvironmentWindow(c, xscreensaverWindow);
        return c;
    case 'c':
        c.mode = Mode::Settings;
        // The assignment inside the condition stores the parsed id, and an id of 0 is refused, so
        // "/c:0" is invalid while "/c" alone leaves window 0.
        if (hasValue && (c.window = parseWindowId(value)) == 0)
            return invalid(withValue("/c needs a window handle", value));
        return c;
    case 'p':
        c.mode = Mode::Preview;
        if (hasValue && (c.window = parseWindowId(value)) == 0)
            return invalid(withValue("/p needs a window id", value));
        return c;
    default:
        return invalid("Unknown argument " + first + ".");
    }
}

} // namespace

std::uint64_t parseWindowId(const std::string& text)
{
    const std::string t = trimmed(text);
    int base = 10;
    std::string number = t;
    // "0x" on its own is not taken as hexadecimal; the digit check then fails on 'x' and gives 0.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        number = t.substr(2);
    }
    // 20 decimal digits is the most any 64-bit value needs, so longer text is refused before
    // conversion.
    if (number.empty() || number.size() > 20)
        return 0;
    // Digits are checked first because strtoull would also accept a sign, inner spaces or a second
    // "0x".
    for (const char ch : number) {
        const auto c = static_cast<unsigned char>(ch);
        if (base == 16 ? !std::isxdigit(c) : !std::isdigit(c))
            return 0;
    }
    errno = 0;
    const unsigned long long id = std::strtoull(number.c_str(), nullptr, base);
    // A value above 2^64-1, such as "99999999999999999999", sets ERANGE and gives 0, which callers
    // treat as no window.
    return errno == 0 ? std::uint64_t(id) : 0;
}

ScreenSaverCommand parseScreenSaverCommand(const std::vector<std::string>& given,
                                           const std::string& xscreensaverWindow)
{
    std::vector<std::string> args;
    bool stats = false;
    for (const std::string& a : given) {
        // Only an exact "--stats" counts, anywhere and any number of times.
        if (a == "--stats")
            stats = true;
        else if (!trimmed(a).empty())
            args.push_back(a);
    }
    ScreenSaverCommand c = parseWithoutStats(args, xscreensaverWindow);
    c.stats = stats;
    return c;
}

std::string screenSaverUsage(const std::string& name, bool x11)
{
    std::string text =
        "Usage: " + name + " /s | /c[:ID] | /p [ID]" + (x11 ? " | -root | -window-id ID" : "") +
        " | --list | --extract DIR | --frame-at MS --size WxH --out FILE | --licenses\n"
        "  /s, \\s, -s      show the screen saver full screen\n";
    // The X11 lines go right after the "/s" line.
    if (x11)
        text += "  -root           the same, as xscreensaver starts it (XSCREENSAVER_WINDOW is "
                "used)\n"
                "  -window-id ID   show it inside the window ID\n";
    text += "  /c[:ID]         the settings window (also with no argument)\n"
            "  /p [ID]         the preview picture, inside the window ID or on its own\n"
            "  --stats         with a show: print frames and scene times when it ends\n"
            "  --list          list the embedded project's pieces\n"
            "  --extract DIR   write the embedded project INI and files into DIR\n"
            "  --frame-at MS --size WxH --out FILE\n"
            "                  draw the show's frame at MS milliseconds into FILE\n"
            "  --licenses      print the licences of what this program holds\n";
    return text;
}

std::optional<std::int64_t> parseFrameAtMs(const std::string& text)
{
    // 15 digits keep ms * 10 + digit well inside int64. Leading zeros are accepted, and a sign is
    // refused.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    std::int64_t ms = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    return ms;
}

std::optional<Size> parseFrameSize(const std::string& text)
{
    // The first 'x' or 'X' splits the text: "1920x1080" gives 1920 and 1080, while "x1080" fails
    // on its empty width.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<std::int64_t> w = parseFrameAtMs(text.substr(0, x));
    const std::optional<std::int64_t> h = parseFrameAtMs(text.substr(x + 1));
    // Each side must lie in 1..kFrameAtMaxSide, so "0x5" is refused.
    if (!w || !h || *w < 1 || *h < 1 || *w > kFrameAtMaxSide || *h > kFrameAtMaxSide)
        return std::nullopt;
    return Size{int(*w), int(*h)};
}

} // namespace gf
