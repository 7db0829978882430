// The installer for Windows. A self-installing executable is this program followed by a whole
// screen saver, its setup INI ([Setup]) and that INI's length. Started (with or without "/s"),
// it asks the question of InstallTitle and InstallMessage; OK installs the screen saver for the
// current user, makes it the current screen saver and opens Windows' screen-saver settings;
// Cancel installs nothing.
//
//   SETUP.exe [/s]          ask, then install
//   SETUP.exe --list        print what the installer carries
//   SETUP.exe --yes | --no  answer the question without a window (prints the result)
//
// The screen saver goes into %LOCALAPPDATA%\Glimmerfold\Screen Savers, not the Windows
// folder: that one needs administrator rights, and a screen saver is a setting of one user.
#include <windows.h>

#include "engine/error.h"
#include "setuppackage.h"
#include "winfile.h"
#include "wintext.h"

#include <cstdio>
#include <optional>
#include <shellapi.h>
#include <shlobj.h>
#include <vector>

namespace
{

const char kUsage[] = "Usage: SETUP.exe [/s] [--list] [--yes|--no]\n";

struct Options {
    bool list = false;
    std::optional<bool> answer; // --yes / --no; the last one given answers
    std::string problem;
};

Options parse(const std::vector<std::wstring>& args)
{
    Options o;
    for (const std::wstring& a : args) {
        if (a == L"--list")
            o.list = true;
        else if (a == L"--yes")
            o.answer = true;
        else if (a == L"--no")
            o.answer = false;
        else if (_wcsicmp(a.c_str(), L"/s") == 0 || _wcsicmp(a.c_str(), L"\\s") == 0 ||
                 _wcsicmp(a.c_str(), L"-s") == 0)
            continue; // the building wizard starts its output with /s
        else
            o.problem = "Unknown argument " + gf::narrow(a) + ".";
    }
    return o;
}

void print(FILE* to, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

std::wstring fileName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// %LOCALAPPDATA%\Glimmerfold\Screen Savers, made when it is missing.
std::wstring installFolder()
{
    PWSTR local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)))
        throw gf::EngineError("Cannot find the folder for programs of the current user "
                              "(LOCALAPPDATA).");
    std::wstring folder = local;
    CoTaskMemFree(local);
    for (const wchar_t* part : {L"\\Glimmerfold", L"\\Screen Savers"}) {
        folder += part;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            throw gf::EngineError("Cannot create folder " + gf::narrow(folder) + ": " +
                                  gf::systemErrorText(GetLastError()));
    }
    return folder;
}

// The installed screen saver as the current user's screen saver, switched on.
void makeCurrentScreenSaver(const std::wstring& path)
{
    // Windows starts the value as a command line: the short form has no blanks to quote.
    std::wstring value = path;
    wchar_t shortPath[MAX_PATH];
    const DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        value = shortPath;
    HKEY key;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        throw gf::EngineError("Cannot open the registry key HKEY_CURRENT_USER\\Control "
                              "Panel\\Desktop: " +
                              gf::systemErrorText(DWORD(rc)));
    auto set = [&](const wchar_t* name, const std::wstring& v) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                              DWORD((v.size() + 1) * sizeof(wchar_t)));
    };
    rc = set(L"SCRNSAVE.EXE", value);
    if (rc == ERROR_SUCCESS)
        rc = set(L"ScreenSaveActive", L"1");
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        throw gf::EngineError("Cannot make it the current screen saver: " +
                              gf::systemErrorText(DWORD(rc)));
    // Running programs (the desktop) learn of the new setting.
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
}

// Copies the screen saver out of the installer into the folder; returns its path.
std::wstring install(gf::ReadableFile& self, const gf::SetupPackage& p)
{
    const std::wstring folder = installFolder();
    const std::wstring target =
        folder + L"\\" + gf::widen(gf::fileNameFor(p.screensaverName)) + L".scr";
    const std::wstring part = target + L".part";
    std::string bytes(std::size_t(p.layout.screenSaverSize), '\0');
    gf::readExactly(self, p.layout.screenSaverOffset, bytes.data(), bytes.size());
    gf::writeWholeFile(part, bytes);
    // A screen saver that shows right now keeps its file open; the old one is replaced anyway.
    if (!MoveFileExW(part.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(part.c_str());
        throw gf::EngineError("Cannot create file " + gf::narrow(target) + ": " +
                              gf::systemErrorText(code));
    }
    makeCurrentScreenSaver(target);
    return target;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv + 1, argv + argc);
    LocalFree(argv);

    const Options o = parse(args);
    if (!o.problem.empty()) {
        print(stderr, o.problem + "\n" + kUsage);
        return 2;
    }
    const bool windows = !o.list && !o.answer.has_value();
    const std::wstring self = gf::ownProgramPath();
    const std::wstring name = fileName(self);
    try {
        gf::WinFile file(self);
        const gf::SetupPackage package = gf::readSetupPackage(file, gf::narrow(name));
        if (o.list) {
            print(stdout, gf::setupListing(package));
            return 0;
        }
        const std::wstring title = gf::widen(package.installTitle);
        bool yes;
        if (o.answer)
            yes = *o.answer;
        else
            yes = MessageBoxW(nullptr, gf::widen(package.installMessage).c_str(), title.c_str(),
                              MB_OKCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND) == IDOK;
        if (!yes) {
            if (!windows)
                print(stdout, "Nothing was installed.\n");
            return 0;
        }
        const std::wstring installed = install(file, package);
        const std::string text = package.screensaverName + " was installed as " +
                                 gf::narrow(installed) + " and is now the screen saver.";
        if (windows) {
            MessageBoxW(nullptr, gf::widen(text).c_str(), title.c_str(),
                        MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
            // Where the user sees it, can try it and set its wait.
            ShellExecuteW(nullptr, L"open", L"control.exe", L"desk.cpl,,@screensaver", nullptr,
                          SW_SHOWNORMAL);
        } else {
            print(stdout, text + "\n");
        }
        return 0;
    } catch (const gf::EngineError& e) {
        print(stderr, e.text() + "\n");
        if (windows)
            MessageBoxW(nullptr, gf::widen(e.text()).c_str(), L"Setup", MB_OK | MB_ICONERROR);
        return 1;
    }
}
