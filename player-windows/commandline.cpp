/*
 * Turns the screen saver's arguments into a WindowsCommand. "--stats" is taken out wherever it
 * stands and empty arguments are dropped, then the first remaining argument picks the mode. For /c
 * and /p, the window handle is read from after the colon or from the next argument. Every failure
 * returns a command whose mode stays Invalid, with a message in problem.
 */
#include "commandline.h"

#include <cctype>

namespace gf
{

namespace
{

// A window handle as Windows writes it on a command line: decimal, at least 1.
bool parseHandle(const std::string& text, std::uintptr_t* handle)
{
    // Empty text and anything longer than 20 characters are refused before any digit is read.
    if (text.empty() || text.size() > 20)
        return false;
    std::uintptr_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + std::uintptr_t(c - '0');
    }
    *handle = v;
    // Zero is never a window, so "0" reads as digits but still fails, though *handle has been
    // written.
    return v != 0;
}

// The mode keeps its default, Invalid, which is what callers test.
WindowsCommand invalid(std::string why)
{
    WindowsCommand c;
    c.problem = std::move(why);
    return c;
}

} // namespace

WindowsCommand parseWindowsCommand(const std::vector<std::string>& given)
{
    std::vector<std::string> args;
    bool stats = false;
    for (const std::string& a : given) {
        if (a == "--stats")
            stats = true;
        else if (!a.empty())
            args.push_back(a);
    }
    WindowsCommand c;
    c.stats = stats;
    // No argument left, or only "--stats", opens the settings dialog with no owner window.
    if (args.empty()) {
        c.mode = WindowsCommand::Mode::Settings;
        return c;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "/?" || first == "-?") {
        c.mode = WindowsCommand::Mode::Help;
        return c;
    }
    // Accepts only a slash or dash, then one letter, then optionally a colon and value: "/c:123"
    // and "-P" pass, while "/cx", "-" and "c" fail.
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-') ||
        (first.size() > 2 && first[2] != ':'))
        return invalid("Unknown argument " + first + ".");
    const char letter = char(std::tolower(static_cast<unsigned char>(first[1])));
    const bool hasColon = first.size() > 2;
    const std::string value = hasColon ? first.substr(3) : std::string();
    switch (letter) {
    case 's':
        // /s refuses both a colon value and any further argument.
        if (hasColon || args.size() > 1)
            return invalid("/s takes no value.");
        c.mode = WindowsCommand::Mode::Show;
        return c;
    case 'c':
        c.mode = WindowsCommand::Mode::Settings;
        if (hasColon || args.size() > 1) {
            const std::string& handle = hasColon ? value : args[1];
            if (!parseHandle(handle, &c.window))
                return invalid("/c needs a window handle, not " + handle + ".");
        }
        return c;
    case 'p':
    case 'l': {
        c.mode = WindowsCommand::Mode::Preview;
        // With "/p" or "/l" alone, window stays 0.
        if (!hasColon && args.size() < 2)
            return c; // a window of its own, to look at the preview without the settings
        const std::string& handle = hasColon ? value : args[1];
        if (!parseHandle(handle, &c.window))
            return invalid("/p needs a window handle, not " + handle + ".");
        return c;
    }
    default:
        break;
    }
    return invalid("Unknown argument " + first + ".");
}

} // namespace gf
