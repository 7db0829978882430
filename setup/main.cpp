// The installer. A self-installing executable is this program followed by a whole screen
// saver, its setup INI ([Setup]) and that INI's length. Started (with or without "/s"), it
// asks the question of InstallTitle and InstallMessage; OK installs the screen saver for the
// current user, puts a launcher on the desktop and, where the user has xscreensaver, adds it
// to xscreensaver's list; Cancel installs nothing.
//
//   SETUP.exe [/s]            ask, then install
//   SETUP.exe --list          show what the installer carries
//   SETUP.exe --yes | --no    answer the question without a window (prints the result)
//   SETUP.exe --install-dir DIR --desktop-dir DIR   install elsewhere (also through
//                             GLIMMERFOLD_INSTALL_DIR and GLIMMERFOLD_DESKTOP_DIR)
//
// It needs nothing of the desktop but libc, libm and an X server: its windows are drawn with
// xcb, their text with FreeType.
#include "player/fontglyphs.h"
#include "player/xcbdialog.h"
#include "setup/setuppackage.h"
#include "setup/xscreensaverlist.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace
{

enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

struct Options {
    bool list = false;
    bool uninstall = false;
    std::optional<bool> answer; // --yes / --no
    std::string installDir;
    std::string desktopDir;
    std::string problem;
};

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// True for the switch the building wizard starts its output with: "/s", and the same with a
// backslash, in either case. ("-s" is an option.)
bool isScreenSaverSwitch(const std::string& a)
{
    return equalsIgnoringCase(a, "/s") || equalsIgnoringCase(a, "\\s");
}

// Options as "--name", "--name=value" or, a single-dash word taken whole, "-name"; "--" ends
// them. An unknown option is named in the problem; an option whose value is missing, or a
// switch given a value, names the last argument.
Options parse(const std::vector<std::string>& args)
{
    Options o;
    std::vector<std::string> positional;
    std::string unknown;
    bool valueProblem = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a.substr(a.compare(0, 2, "--") == 0 ? 2 : 1);
        std::optional<std::string> value;
        const std::size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        if (name == "install-dir" || name == "desktop-dir") {
            if (!value) {
                if (i + 1 >= args.size()) {
                    valueProblem = true;
                    continue;
                }
                value = args[++i];
            }
            (name == "install-dir" ? o.installDir : o.desktopDir) = *value;
            continue;
        }
        const bool known = name == "list" || name == "uninstall" || name == "yes" || name == "no" ||
                           name == "s" || name == "S";
        if (!known) {
            if (unknown.empty())
                unknown = a;
            continue;
        }
        if (value) {
            valueProblem = true;
            continue;
        }
        if (name == "list")
            o.list = true;
        else if (name == "uninstall")
            o.uninstall = true;
        else if (name == "yes")
            o.answer = true; // of --yes and --no, the last one given answers
        else if (name == "no")
            o.answer = false;
    }
    if (!unknown.empty()) {
        o.problem = "Unknown argument " + unknown + ".";
        return o;
    }
    if (valueProblem) {
        o.problem = "Unknown argument " + (args.empty() ? std::string() : args.back()) + ".";
        return o;
    }
    for (const std::string& a : positional) {
        if (!isScreenSaverSwitch(a))
            o.problem = "Unknown argument " + a + ".";
    }
    return o;
}

std::string programPath(const char* argv0)
{
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n > 0)
        return std::string(buffer.data(), std::size_t(n));
    return argv0 ? argv0 : "";
}

// The program's name as the usage line gives it: its file name up to the first dot.
std::string programName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

void list(const gf::SetupPackage& p)
{
    std::printf("File: %s\n", p.file.c_str());
    std::printf("Installer program: offset 0, size %lld\n", (long long)p.layout.screenSaverOffset);
    std::printf("Screen saver: offset %lld, size %lld\n", (long long)p.layout.screenSaverOffset,
                (long long)p.layout.screenSaverSize);
    std::printf("Setup INI: offset %lld, size %lld\n", (long long)p.layout.iniOffset,
                (long long)p.layout.iniLength);
    std::printf("ScreensaverName: %s\n", p.screensaverName.c_str());
    std::printf("InstallTitle: %s\n", p.installTitle.c_str());
    std::printf("InstallMessage: %s\n", p.installMessage.c_str());
    std::printf("Setup INI length: %lld\n", (long long)p.layout.iniLength);
}

// The windows of a run with a display: the question and the answer.
struct Windows {
    xcb_connection_t* connection = nullptr;
    gf::FontGlyphs glyphs;
};

// The line said where no window can be shown.
std::string noDisplayLine(const char* program)
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if (x11 && *x11)
        where = std::string("the display ") + x11 + " cannot be opened";
    else if (wayland && *wayland)
        where = std::string("the display ") + wayland + " cannot be opened";
    else
        where = "no display is set (DISPLAY is empty)";
    return std::string(program ? program : "") + ": cannot show anything: " + where + ".";
}

// The place an install goes to, or went to: the user's, or the one the options name.
gf::InstallPlace installPlace(const Options& o)
{
    gf::InstallPlace place = gf::defaultInstallPlace();
    if (!o.installDir.empty())
        place.folder = o.installDir;
    if (!o.desktopDir.empty())
        place.desktopFolder = o.desktopDir;
    return place;
}

// Takes back what installing this package did: the launcher, the screen saver and its entry in
// xscreensaver's list (every other line of that file stays as it was).
std::string uninstall(const gf::SetupPackage& package, const Options& o)
{
    const gf::Uninstalled done = gf::uninstallScreenSaver(package.screensaverName, installPlace(o));
    std::string text;
    if (done.removed.empty()) {
        text = package.screensaverName + " is not installed in " + done.screenSaver + ".";
    } else {
        text = package.screensaverName + " was removed:";
        for (const std::string& file : done.removed)
            text += " " + file;
        text += ".";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        try {
            if (gf::removeFromXscreensaver(home, done.screenSaver))
                text += "\nIt was taken off xscreensaver's list of screen savers in " +
                        std::string(home) + "/.xscreensaver.";
        } catch (const gf::SetupError& e) {
            text += "\nxscreensaver's list of screen savers was not changed: " + e.text();
        }
    }
    return text;
}

int run(const Options& o, const std::string& self, Windows* windows)
{
    try {
        const gf::SetupPackage package = gf::readSetupPackage(self);
        if (o.list) {
            list(package);
            return ExitOk;
        }
        if (o.uninstall) {
            std::printf("%s\n", uninstall(package, o).c_str());
            return ExitOk;
        }
        bool install;
        if (o.answer)
            install = *o.answer;
        else
            install = gf::runMessageBox(windows->connection, windows->glyphs, package.installTitle,
                                        package.installMessage, gf::MessageButtons::OkCancel);
        if (!install) {
            if (!windows)
                std::printf("Nothing was installed.\n");
            return ExitOk;
        }
        const gf::Installed done = gf::installScreenSaver(package, installPlace(o));
        std::string text = package.screensaverName + " was installed as " + done.screenSaver +
                           ".\nStart it from the launcher " + done.launcher + ".";
        // xscreensaver's list is a convenience: a file that cannot be changed is said, and the
        // installation stands.
        const char* home = std::getenv("HOME");
        if (home && *home) {
            try {
                const std::string said = gf::xscreensaverUpdateText(
                    gf::addToXscreensaver(home, package.screensaverName, done.screenSaver),
                    package.screensaverName);
                if (!said.empty())
                    text += "\n" + said;
            } catch (const gf::SetupError& e) {
                text += "\nxscreensaver's list of screen savers was not changed: " + e.text();
            }
        }
        if (windows)
            gf::runMessageBox(windows->connection, windows->glyphs, package.installTitle, text,
                              gf::MessageButtons::Ok);
        else
            std::printf("%s\n", text.c_str());
        return ExitOk;
    } catch (const gf::SetupError& e) {
        if (windows)
            gf::runMessageBox(windows->connection, windows->glyphs, "Setup", e.text(),
                              gf::MessageButtons::Ok);
        std::fprintf(stderr, "%s\n", e.text().c_str());
        return ExitFailed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const Options o = parse(args);
    const std::string self = programPath(argv[0]);
    if (!o.problem.empty()) {
        std::fprintf(stderr,
                     "%s\nUsage: %s [/s] [--list] [--yes|--no|--uninstall] [--install-dir DIR] "
                     "[--desktop-dir DIR]\n",
                     o.problem.c_str(), programName(self).c_str());
        return ExitUsage;
    }
    if (o.list || o.answer || o.uninstall)
        return run(o, self, nullptr);
    Windows windows;
    windows.connection = xcb_connect(nullptr, nullptr);
    if (!windows.connection || xcb_connection_has_error(windows.connection)) {
        std::fprintf(stderr, "%s\n", noDisplayLine(argv[0]).c_str());
        if (windows.connection)
            xcb_disconnect(windows.connection);
        return ExitFailed;
    }
    const int code = run(o, self, &windows);
    xcb_disconnect(windows.connection);
    return code;
}
