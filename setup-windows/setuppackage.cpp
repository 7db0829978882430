#include "setuppackage.h"

#include "engine/error.h"
#include "engine/profileini.h"

namespace gf
{

SetupPackage readSetupPackage(ReadableFile& file, const std::string& name)
{
    SetupPackage p;
    p.file = name;
    p.layout = readInstallerLayout(file, name);
    const ProfileIni ini(p.layout.iniText);
    if (!ini.hasKey("Setup", "ScreenSaverSize"))
        throw EngineError(name + " is not an installer made by Glimmerfold, or it is damaged: "
                                 "its setup information names no screen saver.");
    placeInstalledScreenSaver(p.layout, name, ini.readString("Setup", "ScreenSaverSize"));
    p.installTitle = ini.readString("Setup", "InstallTitle");
    p.installMessage = ini.readString("Setup", "InstallMessage");
    p.screensaverName = ini.readString("Setup", "ScreensaverName", "Untitled Screen Saver");

    // The screen saver inside must itself be whole: its trailer and its project INI's length
    // must fit the stretch the installer gives it.
    Container inner(file, name, p.layout.screenSaverOffset, p.layout.screenSaverSize);
    if (!inner.hasProject())
        throw EngineError(name + " is damaged: the screen saver inside carries no project.");
    return p;
}

std::string setupListing(const SetupPackage& p)
{
    std::string out;
    out += "File: " + p.file + "\n";
    out += "Installer program: offset 0, size " + std::to_string(p.layout.screenSaverOffset) + "\n";
    out += "Screen saver: offset " + std::to_string(p.layout.screenSaverOffset) + ", size " +
           std::to_string(p.layout.screenSaverSize) + "\n";
    out += "Setup INI: offset " + std::to_string(p.layout.iniOffset) + ", size " +
           std::to_string(p.layout.iniLength) + "\n";
    out += "ScreensaverName: " + p.screensaverName + "\n";
    out += "InstallTitle: " + p.installTitle + "\n";
    out += "InstallMessage: " + p.installMessage + "\n";
    out += "Setup INI length: " + std::to_string(p.layout.iniLength) + "\n";
    return out;
}

std::string fileNameFor(const std::string& screensaverName)
{
    std::string name(profile::trimmed(screensaverName));
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 32 ||
            std::string("<>:\"/\\|?*").find(c) != std::string::npos)
            c = '_';
    }
    // Windows drops dots and blanks at the end of a name.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty())
        name = "Screen Saver";
    return name;
}

} // namespace gf
