#pragma once

#include <string>

namespace gf
{

// Addresses read from a project (a screen saver's web site, its banner link) go to the desktop
// only as web pages: "open" on anything else could start a local file or a program.

// True for "http://" or "https://" (in any case) followed by a host, with no blank, control
// character, quote, angle bracket, backslash or backquote in it; blanks around it are allowed.
bool isWebAddress(const std::string& text);

// The address as it goes to the desktop: without the blanks around it.
std::string webAddressText(const std::string& text);

} // namespace gf
