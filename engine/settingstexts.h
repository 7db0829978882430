#pragma once

#include <string>

namespace gf
{

class ProfileIni;

// The defaults of [CustomizeSettingDlg] and [CustomizePreviewDlg] keys the tool writes when the
// user sets them: the tool's customisation windows and every player's settings window read a
// missing key as these.
inline constexpr char kDefaultScreensaverName[] = "Untitled Screen Saver";
inline constexpr char kDefaultAuthor[] = "NONAME USER";
inline constexpr char kDefaultCompany[] = "NONAME COMPANY";
inline constexpr char kDefaultWebsite[] = "https://glimmerfold.example.org/";
inline constexpr char kDefaultBannerLink[] = "https://glimmerfold.example.org/";
inline constexpr char kDefaultPreviewLink[] = "https://glimmerfold.example.org/";

// What a screen saver's settings window says (" /c", or no argument): its name, author,
// company, web site, the banner's link and the read-me text. UTF-8.
struct SettingsTexts {
    std::string name;
    std::string author;
    std::string company;
    std::string website;
    std::string bannerLink; // empty when the banner opens nothing (UsingBannerLink=0)
    std::string readme;     // the read-me text, line ends as written
};

// The texts from [CustomizeSettingDlg] with the defaults above for missing keys, and the
// read-me text from its bytes (see readmeText()).
SettingsTexts readSettingsTexts(const ProfileIni& ini, const std::string& readmeBytes);

// Read-me text as people save it: one leading byte-order mark dropped, then UTF-8 as it is, or
// Latin-1 turned into UTF-8 when the bytes are not valid UTF-8.
std::string readmeText(const std::string& bytes);

} // namespace gf
