#pragma once

#include <QString>

namespace gf
{

// Addresses typed by a person or read from a project (the web site of a screen saver, a banner
// link) go to the desktop only as web pages: "open" on anything else could start a local file
// or program.

// True for an http or https address with a host, blanks around it allowed: the engine's rule
// (engine/webaddress.h), and an address Qt can hand to the desktop.
bool isWebAddress(const QString& text);

// Opens the web page through the shell; anything else is not opened, and the user reads why.
// Returns whether the page went to the desktop.
bool openWebAddress(const QString& text);

} // namespace gf
