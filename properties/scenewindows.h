#pragma once

namespace gf
{

// The windows the scene list drives: the modeless properties dialog, which
// follows the selection, and the full-screen preview of the selected scene. The main window
// calls them through this interface; until they are handed to it the calls do nothing.
class SceneWindows
{
public:
    virtual ~SceneWindows() = default;

    virtual bool propertiesVisible() const { return false; }
    // Shows the properties dialog (modeless) and lets it show the selected scene.
    virtual void showProperties() {}
    virtual void bringPropertiesForward() {}
    // The dialog takes the selected scene again.
    virtual void refreshProperties() {}
    virtual void hideProperties() {}

    // Shows the selected scene in the full-screen preview, modally.
    virtual void previewFullScreen() {}
};

} // namespace gf
