#pragma once

namespace gf
{

// The licence texts of what the player program holds (Glimmerfold's own, and the libraries
// linked into it), each under its title; what `--licenses` prints and the settings window's
// "Licences" button shows.
const char* licenceTexts();

} // namespace gf
