// The screen saver for Windows. A built screen saver is this program with the project's media,
// the project INI, its length and the trailer appended; Windows starts it as
//
//   SCREENSAVER.scr /s          the show, full screen on every monitor
//   SCREENSAVER.scr /c[:HWND]   the settings dialog (also with no argument at all)
//   SCREENSAVER.scr /p HWND     the picture inside the display settings' monitor
//   --stats (with /s)           print the frames and the scenes' times when the show ends
//   SCREENSAVER.scr --frame-at MS --size WxH --out FILE.png|FILE.bmp   the show's frame at MS ms
// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "commandline.h"
#include "engine/error.h"
#include "engine/frameat.h"
#include "frameataction.h"
#include "screensaver.h"
#include "settingsdialog.h"
#include "showproject.h"
#include "winfile.h"
#include "wintext.h"

#include <cstdio>
#include <shellapi.h>

namespace
{

const char kUsage[] = "Usage: SCREENSAVER.scr /s | /c[:HWND] | /p HWND [--stats]\n"
                      "  /s          show the screen saver full screen\n"
                      "  /c[:HWND]   the settings dialog (also with no argument)\n"
                      "  /p HWND     the preview inside window HWND\n";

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
    // A frame into a file is asked for by scripts: what goes wrong is said on stderr only.
    const gf::FrameAtArguments frameAt = gf::parseFrameAtArguments(args);
    if (frameAt.asked) {
        try {
            if (!frameAt.problem.empty())
                throw gf::EngineError(frameAt.problem);
            gf::WinFile file(self);
            gf::ShowProject project(file, gf::narrow(title));
            gf::writeFrameAt(project, frameAt.request);
            return 0;
        } catch (const gf::EngineError& e) {
            std::fprintf(stderr, "%s\n", e.text().c_str());
            return frameAt.problem.empty() ? 1 : 2;
        }
    }
    const gf::WindowsCommand command = gf::parseWindowsCommand(args);
    using Mode = gf::WindowsCommand::Mode;
    if (command.mode == Mode::Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command.mode == Mode::Invalid) {
        tellUser(title, command.problem + "\n\n" + kUsage);
        return 2;
    }
    try {
        gf::WinFile file(self);
        gf::ShowProject project(file, gf::narrow(title));
        switch (command.mode) {
        case Mode::Show:
            return gf::runScreenSaver(project, command.stats);
        case Mode::Settings:
            gf::runSettingsDialog(project, command.window);
            return 0;
        case Mode::Preview:
            return gf::runPreview(project, command.window);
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
