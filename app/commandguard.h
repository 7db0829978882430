#pragma once

#include <functional>

namespace gf
{

// Runs one command of the user (a menu entry, a button, a drop, a project handed over by a
// second start). A gf::Error or other exception it throws is shown in a critical message box
// through the prompts, and the window goes on working; nothing passes on into Qt. Returns
// false when the command failed.
bool runCommand(const std::function<void()>& command);

} // namespace gf
