// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "installrecord.h"

#include "engine/error.h"
#include "wintext.h"

namespace gf
{

namespace
{

// Ends in a backslash so that installRecordKey can append the entry's own name directly.
const wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kDesktop[] = L"Control Panel\\Desktop";
// Folders are kept in one value, separated by a character no path holds.
const wchar_t kFolderSeparator = L'|';

// The first call only learns the value's type and size, so a missing value or a non-string type
// yields nothing before any buffer is made. REG_EXPAND_SZ text comes back unexpanded.
std::optional<std::wstring> readText(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Rounds past an odd byte count, so the buffer holds every byte the first call reported.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Cut to the bytes the second call actually returned, then drop the stored terminator and any
    // padding nulls.
    text.resize(bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

LONG writeText(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The size counts the terminating null that REG_SZ data carries.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD((value.size() + 1) * sizeof(wchar_t)));
}

LONG writeNumber(HKEY key, const wchar_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value);
}

std::wstring quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

} // namespace

// The entry's name is a fixed prefix plus base, appended to the Uninstall path.
std::wstring installRecordKey(const std::wstring& base)
{
    return kUninstall + (L"Glimmerfold " + base);
}

void writeInstallRecord(const InstallRecord& r)
{
    const std::wstring name = installRecordKey(r.base);
    HKEY key;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        throw EngineError("Cannot write the registry key HKEY_CURRENT_USER\\" + narrow(name) +
                          ": " + systemErrorText(DWORD(rc)));
    const std::wstring uninstall = quoted(r.uninstaller) + L" --uninstall " + quoted(r.base);
    std::wstring folders;
    // Joined with the separator and no trailing one, so {A, B} becomes A|B and an empty list gives
    // an empty string.
    for (const std::wstring& f : r.createdFolders)
        folders += (folders.empty() ? L"" : std::wstring(1, kFolderSeparator)) + f;
    // Every value is attempted even after one fails, since a braced list evaluates its elements in
    // order. Absent optional values are skipped and counted as success. EstimatedSize rounds bytes
    // up to kilobytes, so 1025 bytes give 2.
    const LONG results[] = {
        writeText(key, L"DisplayName", r.displayName),
        writeText(key, L"Publisher", r.publisher),
        writeText(key, L"DisplayIcon", r.screenSaver + L",0"),
        writeText(key, L"InstallLocation", r.folder),
        writeText(key, L"UninstallString", uninstall),
        writeText(key, L"QuietUninstallString", uninstall + L" --yes"),
        writeNumber(key, L"EstimatedSize", DWORD((r.size + 1023) / 1024)),
        writeNumber(key, L"NoModify", 1),
        writeNumber(key, L"NoRepair", 1),
        writeText(key, L"ScreenSaverFile", r.screenSaver),
        writeText(key, L"UninstallerFile", r.uninstaller),
        writeText(key, L"ScreenSaverSetTo", r.currentValue),
        writeText(key, L"CreatedFolders", folders),
        r.previous ? writeText(key, L"PreviousScreenSaver", *r.previous) : LONG(ERROR_SUCCESS),
        r.previousActive ? writeText(key, L"PreviousScreenSaveActive", *r.previousActive)
                         : LONG(ERROR_SUCCESS),
    };
    // Closed before any throw, so the handle is released on failure too.
    RegCloseKey(key);
    // Only the code of the first failing write is reported.
    for (LONG result : results) {
        if (result != ERROR_SUCCESS)
            throw EngineError("Cannot write the registry key HKEY_CURRENT_USER\\" + narrow(name) +
                              ": " + systemErrorText(DWORD(result)));
    }
}

std::optional<InstallRecord> readInstallRecord(const std::wstring& base)
{
    HKEY key;
    // A missing entry, or one that cannot be opened for reading, yields nothing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, installRecordKey(base).c_str(), 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return std::nullopt;
    InstallRecord r;
    r.base = base;
    // Missing values fall back to defaults instead of failing: the name falls back to base and the
    // other texts to empty. The two previous values keep their absence, so a restore can remove a
    // Desktop value instead of setting it.
    r.displayName = readText(key, L"DisplayName").value_or(base);
    r.publisher = readText(key, L"Publisher").value_or(L"");
    r.folder = readText(key, L"InstallLocation").value_or(L"");
    r.screenSaver = readText(key, L"ScreenSaverFile").value_or(L"");
    r.uninstaller = readText(key, L"UninstallerFile").value_or(L"");
    r.currentValue = readText(key, L"ScreenSaverSetTo").value_or(L"");
    r.previous = readText(key, L"PreviousScreenSaver");
    r.previousActive = readText(key, L"PreviousScreenSaveActive");
    const std::wstring folders = readText(key, L"CreatedFolders").value_or(L"");
    RegCloseKey(key);
    std::size_t start = 0;
    // Splits on the separator: A|B gives A and B, an empty string gives no folders, and a trailing
    // separator adds no empty entry.
    while (start < folders.size()) {
        std::size_t end = folders.find(kFolderSeparator, start);
        if (end == std::wstring::npos)
            end = folders.size();
        r.createdFolders.push_back(folders.substr(start, end - start));
        start = end + 1;
    }
    return r;
}

// The result is ignored, so a missing entry is not an error.
void removeInstallRecord(const std::wstring& base)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, installRecordKey(base).c_str());
}

std::optional<std::wstring> desktopValue(const wchar_t* name)
{
    HKEY key;
    // A missing Desktop key, a missing value or a non-string value all read as not set.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktop, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::wstring> value = readText(key, name);
    RegCloseKey(key);
    return value;
}

void setDesktopValue(const wchar_t* name, const std::optional<std::wstring>& value)
{
    HKEY key;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, kDesktop, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr);
    // Nothing is written when the key cannot be created, and that code is thrown below.
    if (rc == ERROR_SUCCESS) {
        if (value) {
            rc = writeText(key, name, *value);
        } else {
            // Removing a value that is already absent counts as success, so restoring nothing over
            // nothing does not throw.
            rc = RegDeleteValueW(key, name);
            if (rc == ERROR_FILE_NOT_FOUND)
                rc = ERROR_SUCCESS;
        }
        RegCloseKey(key);
    }
    if (rc != ERROR_SUCCESS)
        throw EngineError("Cannot write the registry key HKEY_CURRENT_USER\\Control "
                          "Panel\\Desktop: " +
                          systemErrorText(DWORD(rc)));
}

} // namespace gf
