#pragma once

#include "engine/movingscene.h"
#include "engine/picture.h"
#include "engine/sceneschema.h"

#include <memory>
#include <string>
#include <vector>

namespace gf
{

class GlyphSource;
class ShowPictures;

// A scene's new image, made ready off the screen's thread: the scene over the background with
// its caption, at the moment its picture starts to move when it moves.
struct ReadyScene {
    int scene = -1;
    Picture image;                       // null when the scene cannot be shown
    std::unique_ptr<MovingScene> moving; // null when the picture holds still
    std::string error;                   // why the scene cannot be shown
    // A picture of the screen's size with its memory already written, for the transition to
    // take the screen's frame into: fresh memory is slow to write the first time, and the
    // transition's first frame should not wait for that.
    Picture spare;

    bool shows() const { return error.empty() && !image.isNull(); }
};

// What making a scene ready reads: the scenes, where their pictures come from, the glyphs of
// their captions, and the background (its size is the screen's).
struct SceneSources {
    const std::vector<EngineScene>& scenes;
    ShowPictures& pictures;
    GlyphSource& glyphs;
    const Picture& background;
};

// Scene `scene` made ready: its picture fitted as its size setting says, over the background,
// with its caption; a picture that moves is kept apart to be drawn again at every moment. With
// `spare`, also the memory for the next old image. A picture that cannot be shown gives the
// error's text and no image.
ReadyScene makeSceneReady(const SceneSources& sources, int scene, bool spare);

} // namespace gf
