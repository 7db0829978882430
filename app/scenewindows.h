#pragma once

namespace gf
{

class TForm1;

// The windows the scene list drives: the modeless properties dialog, which follows the list's
// selection, and the full-screen preview of the selected scene. The main window calls them
// through this interface; until those windows are installed the calls do nothing.
class SceneWindows
{
public:
    virtual ~SceneWindows() = default;

    virtual bool propertiesVisible() const { return false; }
    // Shows the properties dialog (modeless) and lets it show the selected scene.
    virtual void showProperties() {}
    virtual void bringPropertiesForward() {}
    // The dialog takes the selected scene again (RefreshScene).
    virtual void refreshProperties() {}
    virtual void hideProperties() {}

    // Shows the selected scene in the full-screen preview, modally.
    virtual void previewFullScreen(TForm1&) {}
};

namespace detail
{
inline SceneWindows& noSceneWindows()
{
    static SceneWindows none;
    return none;
}
inline SceneWindows*& sceneWindowsSlot()
{
    static SceneWindows* current = &noSceneWindows();
    return current;
}
} // namespace detail

// The scene windows in use; never null.
inline SceneWindows& sceneWindows()
{
    return *detail::sceneWindowsSlot();
}

// Installs w (not owned; null restores the do-nothing default) and returns the previous one.
inline SceneWindows* setSceneWindows(SceneWindows* w)
{
    SceneWindows* previous = detail::sceneWindowsSlot();
    detail::sceneWindowsSlot() = w ? w : &detail::noSceneWindows();
    return previous;
}

} // namespace gf
