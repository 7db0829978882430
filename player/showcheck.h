#pragma once

#include <QString>

namespace gf
{

class PlayerProject;
struct ShowSettings;

// The player's words when a show has nothing to show.
inline const char kNoScenesText[] = "This screen saver has no scenes to show.";
inline const char kNoPictureText[] = "No picture of this screen saver can be shown.";

// Why the show would end before its first picture, as the player says it: no scenes, or no
// scene whose picture can be decoded (followed by the first pictures' errors, one a line).
// Empty when there is a picture to show. Decodes scenes in list order up to the first one
// that works, so a good project costs one picture.
QString whyNothingToShow(PlayerProject& project, const ShowSettings& settings);

} // namespace gf
