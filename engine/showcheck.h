#pragma once

#include <functional>
#include <string>

namespace gf
{

// What a player says when its show has no scenes.
extern const char kNoScenesText[];

// Why a show would end before its first picture: it has no scenes, or no scene whose picture
// can be decoded (kNoPictureCanBeShown, then the first pictures' errors, one a line). Empty when
// there is a picture to show. `tryScene` decodes scene N's picture and returns why it cannot
// be shown, or an empty text; scenes are tried in list order up to the first that works, so a
// good project costs one picture.
std::string whyNothingToShow(int sceneCount, const std::function<std::string(int scene)>& tryScene);

} // namespace gf
