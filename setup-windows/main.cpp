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
// Its file is named after the screen saver, as far as Windows allows (the installer says what
// it changed); one that runs right now is replaced at the next sign-in when it cannot be now.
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

// Whether a file cannot be replaced because a program runs from it or holds it open.
bool inUse(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
           code == ERROR_LOCK_VIOLATION || code == ERROR_USER_MAPPED_FILE;
}

// The new file takes the old one's place when the user next signs in, before any screen saver
// can run: a command of the current user's RunOnce key (an administrator's "replace at the next
// start" is not needed for a file of the user's own).
void replaceAtNextSignIn(const std::wstring& part, const std::wstring& target)
{
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring cmd =
        (n > 0 && n < MAX_PATH ? std::wstring(system) + L"\\" : std::wstring()) + L"cmd.exe";
    const std::wstring command =
        L"\"" + cmd + L"\" /c move /y \"" + part + L"\" \"" + target + L"\"";
    HKEY key;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS) {
        const std::wstring name = L"Glimmerfold: " + fileName(target);
        rc = RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(command.c_str()),
                            DWORD((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    if (rc != ERROR_SUCCESS)
        throw gf::EngineError("Cannot have " + gf::narrow(target) +
                              " replaced at the next sign-in: " + gf::systemErrorText(DWORD(rc)));
}

// What an installation did.
struct Installed {
    bool done = false;        // false: the user cancelled, nothing is installed
    bool atNextSignIn = false; // the running screen saver is replaced when the user signs in
    std::wstring path;
    std::string note; // why the file is not named as the screen saver is
};

// Copies the screen saver out of the installer into the folder and makes it the current one.
// A screen saver of the same name that runs right now cannot be replaced: in a window the user
// closes it and tries again, or has it replaced at the next sign-in, or cancels; without a
// window it is replaced at the next sign-in.
Installed install(gf::ReadableFile& self, const gf::SetupPackage& p, bool windows,
                  const std::wstring& title)
{
    const std::wstring folder = installFolder();
    const gf::InstallName name = gf::installNameFor(p.screensaverName, folder.size());
    Installed result;
    result.note = name.note;
    result.path = folder + L"\\" + gf::widen(name.base) + L".scr";
    const std::wstring& target = result.path;
    const std::wstring part = target + gf::widen(gf::kPartEnding);
    std::string bytes(std::size_t(p.layout.screenSaverSize), '\0');
    gf::readExactly(self, p.layout.screenSaverOffset, bytes.data(), bytes.size());
    gf::writeWholeFile(part, bytes);
    for (;;) {
        if (MoveFileExW(part.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const DWORD code = GetLastError();
        if (!inUse(code) || GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            DeleteFileW(part.c_str());
            throw gf::EngineError("Cannot create file " + gf::narrow(target) + ": " +
                                  gf::systemErrorText(code));
        }
        int answer = IDCONTINUE;
        if (windows) {
            const std::string running =
                p.screensaverName + " is running right now, so its file " + gf::narrow(target) +
                " cannot be replaced.\n\nEnd the screen saver and click Try Again, or click "
                "Continue to have it replaced the next time you sign in to Windows.";
            answer = MessageBoxW(nullptr, gf::widen(running).c_str(), title.c_str(),
                                 MB_CANCELTRYCONTINUE | MB_ICONWARNING | MB_SETFOREGROUND);
        }
        if (answer == IDTRYAGAIN)
            continue;
        if (answer == IDCONTINUE) {
            replaceAtNextSignIn(part, target);
            result.atNextSignIn = true;
            break;
        }
        DeleteFileW(part.c_str());
        return result;
    }
    makeCurrentScreenSaver(target);
    result.done = true;
    return result;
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
        const Installed installed = install(file, package, windows, title);
        if (!installed.done) {
            if (!windows)
                print(stdout, "Nothing was installed.\n");
            return 0;
        }
        std::string text =
            installed.atNextSignIn
                ? package.screensaverName + " is running right now: " +
                      gf::narrow(installed.path) +
                      " is replaced the next time you sign in to Windows, and is the screen "
                      "saver from then on."
                : package.screensaverName + " was installed as " + gf::narrow(installed.path) +
                      " and is now the screen saver.";
        if (!installed.note.empty())
            text += (windows ? "\n\n" : "\n") + installed.note;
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
