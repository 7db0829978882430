// The screen saver for Windows. A built screen saver is this program with the project's media,
// the project INI, its length and the trailer appended; Windows starts it as
//
//   SCREENSAVER.scr /s          the show, full screen on every monitor
//   SCREENSAVER.scr /c[:HWND]   the settings dialog (also with no argument at all)
//   SCREENSAVER.scr /p HWND     the picture inside the display settings' monitor
//   --stats (with /s)           print the frames and the scenes' times when the show ends
//   SCREENSAVER.scr --frame-at MS --size WxH --out FILE.png|FILE.bmp   the show's frame at MS ms
// The command line is the engine's, the same as the Linux player's.
// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "engine/error.h"
#include "engine/screensavercommand.h"
#include "engine/screensaverreader.h"
#include "frameataction.h"
#include "licences.h"
#include "screensaver.h"
#include "settingsdialog.h"
#include "winfile.h"
#include "wintext.h"

#include <cstdio>
#include <shellapi.h>

namespace
{

// The file's name as the user knows it: "Beach.scr".
std::wstring fileName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A problem the user must read: in a message box, and on stderr for scripts.
void tellUser(const std::wstring& title, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, gf::widen(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(gf::narrow(argv[i]));
    LocalFree(argv);

    const std::wstring self = gf::ownProgramPath();
    const std::wstring title = fileName(self);
    const gf::ScreenSaverCommand command = gf::parseScreenSaverCommand(args);
    const std::string usage = gf::screenSaverUsage(gf::narrow(title), false);
    using Mode = gf::ScreenSaverCommand::Mode;
    if (command.mode == Mode::Help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (command.mode == Mode::Invalid) {
        tellUser(title, command.problem + "\n\n" + usage);
        return 2;
    }
    if (command.mode == Mode::Show && command.window != 0) {
        tellUser(title,
                 "This screen saver shows inside another window only on X11 desktops.\n\n" + usage);
        return 2;
    }
    if (command.mode == Mode::Licenses) {
        std::fputs(gf::licenceTexts(), stdout);
        return 0;
    }
    if (command.mode == Mode::List || command.mode == Mode::Extract) {
        const char* option = command.mode == Mode::List ? "--list" : "--extract";
        tellUser(title,
                 std::string("This screen saver for Windows does not take ") + option + " yet.");
        return 2;
    }
    if (command.mode == Mode::FrameAt) {
        // Asked for by scripts: what goes wrong is said on stderr only.
        try {
            gf::WinFile file(self);
            gf::ScreenSaverReader project(file, gf::narrow(title));
            project.requireProject();
            gf::writeFrameAt(project, gf::FrameAtRequest{command.frameAtMs, command.frameSize,
                                                         command.frameOut});
            return 0;
        } catch (const gf::EngineError& e) {
            std::fprintf(stderr, "%s\n", e.text().c_str());
            return 1;
        }
    }
    try {
        gf::WinFile file(self);
        gf::ScreenSaverReader project(file, gf::narrow(title));
        project.requireProject();
        switch (command.mode) {
        case Mode::Show:
            return gf::runScreenSaver(project, command.stats);
        case Mode::Settings:
            gf::runSettingsDialog(project, std::uintptr_t(command.window));
            return 0;
        case Mode::Preview:
            return gf::runPreview(project, std::uintptr_t(command.window));
        default:
            return 2;
        }
    } catch (const gf::EngineError& e) {
        tellUser(title, e.text());
        return 1;
    } catch (const std::exception& e) {
        tellUser(title, std::string("The screen saver stopped: ") + e.what());
        return 1;
    }
}
