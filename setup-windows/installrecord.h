#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gf
{

// An installed screen saver as Windows' installed-programs list knows it: the entry
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmerfold <base>
// (the current user's, so no administrator is needed), with what uninstalling puts back.
struct InstallRecord {
    std::wstring base;        // the screen saver's file name without ".scr"
    std::wstring displayName; // the screen saver's name
    std::wstring publisher;
    std::wstring screenSaver; // the installed .scr
    std::wstring uninstaller; // the program that removes it
    std::wstring folder;
    std::uint64_t size = 0;               // bytes of the screen saver and the uninstaller
    std::wstring currentValue;            // what the installer set as the current screen saver
    std::optional<std::wstring> previous; // the screen saver set before (none: none)
    std::optional<std::wstring> previousActive; // ScreenSaveActive before
    std::vector<std::wstring> createdFolders;   // made by the installer, deepest last
};

// The entry's key below HKEY_CURRENT_USER.
std::wstring installRecordKey(const std::wstring& base);

// Writes the entry. Throws gf::EngineError naming the key.
void writeInstallRecord(const InstallRecord& record);
// The entry of an installed screen saver, or nothing when there is none.
std::optional<InstallRecord> readInstallRecord(const std::wstring& base);
void removeInstallRecord(const std::wstring& base);

// A value of HKEY_CURRENT_USER\Control Panel\Desktop, or nothing when it is not set.
std::optional<std::wstring> desktopValue(const wchar_t* name);
// Sets the value, or removes it for nothing. Throws gf::EngineError.
void setDesktopValue(const wchar_t* name, const std::optional<std::wstring>& value);

} // namespace gf
