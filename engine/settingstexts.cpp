/*
 * Builds the settings window's texts from [CustomizeSettingDlg], using the header's defaults for
 * missing keys, and decodes the read-me bytes into UTF-8.
 */
#include "engine/settingstexts.h"

#include "engine/profileini.h"

namespace gf
{

namespace
{

constexpr const char* kSection = "CustomizeSettingDlg";

std::string latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    // Each Latin-1 byte becomes at most two UTF-8 bytes, so twice the input size is enough.
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += char(c);
        } else {
            // For example, 0xE9 becomes 0xC3 then 0xA9.
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace

std::string readmeText(const std::string& bytes)
{
    std::string text = bytes;
    // compare() with a count of 3 is also valid on a string shorter than three bytes. Only one
    // mark is removed.
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0)
        text.erase(0, 3);
    // The text is kept when validUtf8 returns it unchanged; otherwise every byte is taken as
    // Latin-1.
    if (profile::validUtf8(text) == text)
        return text;
    return latin1ToUtf8(text);
}

SettingsTexts readSettingsTexts(const ProfileIni& ini, const std::string& readmeBytes)
{
    SettingsTexts t;
    t.name = ini.readString(kSection, "ScreensaverName", kDefaultScreensaverName);
    t.author = ini.readString(kSection, "Author", kDefaultAuthor);
    t.company = ini.readString(kSection, "Company", kDefaultCompany);
    t.website = ini.readString(kSection, "website", kDefaultWebsite);
    // A missing UsingBannerLink counts as true. When it is false, bannerLink stays empty.
    if (ini.readBool(kSection, "UsingBannerLink", true))
        t.bannerLink = ini.readString(kSection, "BannerLink", kDefaultBannerLink);
    t.readme = readmeText(readmeBytes);
    return t;
}

} // namespace gf
