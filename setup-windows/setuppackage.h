#pragma once

#include "engine/container.h"

#include <string>

namespace gf
{

// What a self-installing executable carries, read from its end: the [Setup] keys and where
// the screen saver lies inside the file. The screen saver is checked to be whole before
// anything trusts it. Plain C++ on the engine.
struct SetupPackage {
    std::string file; // as the user knows it
    InstallerLayout layout;
    std::string installTitle;
    std::string installMessage;
    std::string screensaverName;
};

// Throws gf::EngineError naming the file and what is wrong with it.
SetupPackage readSetupPackage(ReadableFile& file, const std::string& name);

// The lines --list prints.
std::string setupListing(const SetupPackage& package);

// "Untitled Screen Saver" stays; characters that cannot stand in a Windows file name become
// '_', and an empty name becomes "Screen Saver".
std::string fileNameFor(const std::string& screensaverName);

} // namespace gf
