// The installer for Windows. A self-installing executable is this program followed by a whole
// screen saver, its setup INI ([Setup]) and that INI's length. Started (with or without "/s"),
// it asks the question of InstallTitle and InstallMessage; OK installs the screen saver for the
// current user, makes it the current screen saver and opens Windows' screen-saver settings;
// Cancel installs nothing.
//
//   SETUP.exe [/s]          ask, then install
//   SETUP.exe --list        print what the installer carries
//   SETUP.exe --yes | --no  answer the question without a window (prints the result)
//   SETUP.exe --uninstall [NAME] [--yes]
//                           remove the screen saver this installer installs (or the one whose
//                           file is NAME.scr): its file, its entry in the installed-programs
//                           list and its uninstaller, and set the screen saver that was set
//                           before it again
//
// Installing writes the entry of Windows' installed-programs list (current user) and an
// uninstaller beside the screen saver: the installer program itself, without the screen saver
// it carries, started with --uninstall.
//
// The screen saver goes into %LOCALAPPDATA%\Glimmerfold\Screen Savers, not the Windows
// folder: that one needs administrator rights, and a screen saver is a setting of one user.
// Its file is named after the screen saver, as far as Windows allows (the installer says what
// it changed); one that runs right now is replaced at the next sign-in when it cannot be now.
#include <windows.h>

#include "engine/error.h"
#include "installrecord.h"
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

const char kUsage[] = "Usage: SETUP.exe [/s] [--list] [--yes|--no] [--uninstall [NAME]]\n";

struct Options {
    bool list = false;
    bool uninstall = false;
    std::wstring uninstallName; // the file's name without .scr; empty: this installer's
    std::optional<bool> answer; // --yes / --no; the last one given answers
    std::string problem;
};

Options parse(const std::vector<std::wstring>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        if (a == L"--list")
            o.list = true;
        else if (a == L"--uninstall") {
            o.uninstall = true;
            if (i + 1 < args.size() && args[i + 1].rfind(L"-", 0) != 0 &&
                args[i + 1].rfind(L"/", 0) != 0)
                o.uninstallName = args[++i];
        } else if (a == L"--yes")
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

// %LOCALAPPDATA%\Glimmerfold\Screen Savers, made when it is missing (the folders made are added
// to *created).
std::wstring installFolder(std::vector<std::wstring>* created)
{
    PWSTR local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)))
        throw gf::EngineError("Cannot find the folder for programs of the current user "
                              "(LOCALAPPDATA).");
    std::wstring folder = local;
    CoTaskMemFree(local);
    for (const wchar_t* part : {L"\\Glimmerfold", L"\\Screen Savers"}) {
        folder += part;
        if (CreateDirectoryW(folder.c_str(), nullptr))
            created->push_back(folder);
        else if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw gf::EngineError("Cannot create folder " + gf::narrow(folder) + ": " +
                                  gf::systemErrorText(GetLastError()));
    }
    return folder;
}

// The length of the folder's path in UTF-16 units, without making it.
std::size_t installFolderLength()
{
    PWSTR local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)))
        return 0;
    const std::size_t n = std::wcslen(local) + std::wcslen(L"\\Glimmerfold\\Screen Savers");
    CoTaskMemFree(local);
    return n;
}

// The installed screen saver as the current user's screen saver, switched on. Returns the
// value it set.
std::wstring makeCurrentScreenSaver(const std::wstring& path)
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
    return value;
}

// The uninstaller beside the screen saver: this program without what it carries.
std::wstring writeUninstaller(gf::ReadableFile& self, const gf::SetupPackage& p,
                              const std::wstring& folder, const std::wstring& base)
{
    const std::wstring path = folder + L"\\Uninstall " + base + L".exe";
    std::string bytes(std::size_t(p.layout.screenSaverOffset), '\0');
    gf::readExactly(self, 0, bytes.data(), bytes.size());
    gf::writeWholeFile(path, bytes);
    return path;
}

// Writes the entry of the installed-programs list. A screen saver installed again keeps what
// was set before its first installation.
void recordInstallation(gf::ReadableFile& self, const gf::SetupPackage& p,
                        const std::wstring& folder, const std::wstring& base,
                        const std::wstring& target, const std::vector<std::wstring>& created)
{
    gf::InstallRecord r;
    if (const std::optional<gf::InstallRecord> earlier = gf::readInstallRecord(base)) {
        r = *earlier;
    } else {
        r.previous = gf::desktopValue(L"SCRNSAVE.EXE");
        r.previousActive = gf::desktopValue(L"ScreenSaveActive");
        r.createdFolders = created;
    }
    r.base = base;
    r.displayName = gf::widen(p.screensaverName);
    r.publisher = gf::widen(p.publisher);
    r.folder = folder;
    r.screenSaver = target;
    r.uninstaller = writeUninstaller(self, p, folder, base);
    r.size = std::uint64_t(p.layout.screenSaverSize + p.layout.screenSaverOffset);
    r.currentValue = makeCurrentScreenSaver(target);
    gf::writeInstallRecord(r);
}

// Whether a file cannot be replaced because a program runs from it or holds it open.
bool inUse(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
           code == ERROR_LOCK_VIOLATION || code == ERROR_USER_MAPPED_FILE;
}

const wchar_t kRunOnce[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The RunOnce value that replaces `target` at the next sign-in.
std::wstring replacementName(const std::wstring& target)
{
    return L"Glimmerfold: " + fileName(target);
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
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, kRunOnce, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr);
    if (rc == ERROR_SUCCESS) {
        const std::wstring name = replacementName(target);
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
    bool done = false;         // false: the user cancelled, nothing is installed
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
    std::vector<std::wstring> created;
    const std::wstring folder = installFolder(&created);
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
    recordInstallation(self, p, folder, gf::widen(name.base), target, created);
    result.done = true;
    return result;
}

// Removes an installed screen saver: its file (refused while it runs), the current screen
// saver set back to the one before (when it is still this one), its uninstaller and the
// folders its installation made, and its entry. Returns what it did, in words.
std::string uninstall(const gf::InstallRecord& r)
{
    const std::string name = gf::narrow(r.displayName);
    if (!DeleteFileW(r.screenSaver.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
        GetLastError() != ERROR_PATH_NOT_FOUND) {
        const DWORD code = GetLastError();
        if (inUse(code))
            throw gf::EngineError(name + " is running right now: end it and try again.");
        throw gf::EngineError("Cannot delete file " + gf::narrow(r.screenSaver) + ": " +
                              gf::systemErrorText(code));
    }
    // A replacement still waiting for the next sign-in goes too.
    DeleteFileW((r.screenSaver + gf::widen(gf::kPartEnding)).c_str());
    HKEY runOnce;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunOnce, 0, KEY_SET_VALUE, &runOnce) == ERROR_SUCCESS) {
        RegDeleteValueW(runOnce, replacementName(r.screenSaver).c_str());
        RegCloseKey(runOnce);
    }
    std::string said = name + " was removed.";
    const std::optional<std::wstring> current = gf::desktopValue(L"SCRNSAVE.EXE");
    if (current && _wcsicmp(current->c_str(), r.currentValue.c_str()) == 0) {
        gf::setDesktopValue(L"SCRNSAVE.EXE", r.previous);
        gf::setDesktopValue(L"ScreenSaveActive", r.previousActive);
        SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE,
                              r.previous && r.previousActive != std::wstring(L"0"), nullptr,
                              SPIF_SENDCHANGE);
        said += r.previous ? " The screen saver is " + gf::narrow(*r.previous) + " again."
                           : " No screen saver is set now, as before.";
    }
    // The uninstaller that runs cannot delete its own file: a command does it once it ended.
    const std::wstring self = gf::ownProgramPath();
    std::wstring later;
    if (_wcsicmp(self.c_str(), r.uninstaller.c_str()) == 0)
        later = L"del /f /q \"" + r.uninstaller + L"\"";
    else
        DeleteFileW(r.uninstaller.c_str());
    for (auto f = r.createdFolders.rbegin(); f != r.createdFolders.rend(); ++f) {
        if (later.empty())
            RemoveDirectoryW(f->c_str());
        else
            later += L" & rmdir \"" + *f + L"\"";
    }
    if (!later.empty()) {
        std::wstring command = L"cmd.exe /c ping -n 3 127.0.0.1 >nul & " + later;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                           nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    gf::removeInstallRecord(r.base);
    return said;
}

// --uninstall: the screen saver named, or the one this installer installs.
int runUninstall(const Options& o, bool windows, const std::wstring& self)
{
    std::wstring base = o.uninstallName;
    std::wstring title = L"Uninstall";
    if (base.empty()) {
        gf::WinFile file(self);
        const gf::SetupPackage package = gf::readSetupPackage(file, gf::narrow(fileName(self)));
        base = gf::widen(gf::installNameFor(package.screensaverName, installFolderLength()).base);
    }
    const std::optional<gf::InstallRecord> record = gf::readInstallRecord(base);
    if (!record)
        throw gf::EngineError("No screen saver " + gf::narrow(base) + " is installed.");
    bool yes = o.answer.value_or(true);
    if (windows)
        yes =
            MessageBoxW(nullptr, (L"Remove the screen saver " + record->displayName + L"?").c_str(),
                        title.c_str(), MB_OKCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND) == IDOK;
    if (!yes) {
        if (!windows)
            print(stdout, "Nothing was removed.\n");
        return 0;
    }
    const std::string said = uninstall(*record);
    if (windows)
        MessageBoxW(nullptr, gf::widen(said).c_str(), title.c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    else
        print(stdout, said + "\n");
    return 0;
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
        if (o.uninstall)
            return runUninstall(o, windows, self);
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
                ? package.screensaverName + " is running right now: " + gf::narrow(installed.path) +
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
