#include "project/scene.h"

#include "project/inistore.h"
#include "project/projectkeys.h"

#include <tuple>

namespace gf
{

using namespace gf::ini;

namespace
{

// Every field beside its key, so that reading and writing walk one list.
template <typename SceneRef, typename Visit> void forEachField(SceneRef& s, Visit&& visit)
{
    visit(SceneKey::Path, s.path);
    visit(SceneKey::Size, s.size);
    visit(SceneKey::SceneDuration, s.duration);
    visit(SceneKey::Sound, s.sound);
    visit(SceneKey::ShowCaption, s.showCaption);
    visit(SceneKey::CaptionShadow, s.captionShadow);
    visit(SceneKey::Caption, s.caption);
    visit(SceneKey::CaptionFontName, s.captionFontName);
    visit(SceneKey::CaptionFontSize, s.captionFontSize);
    visit(SceneKey::FontColor, s.fontColor);
    visit(SceneKey::FfsBold, s.bold);
    visit(SceneKey::FfsItalic, s.italic);
    visit(SceneKey::FfsUnderline, s.underline);
    visit(SceneKey::FfsStrikeOut, s.strikeOut);
    visit(SceneKey::CaptionPosition, s.captionPosition);
    visit(SceneKey::CaptionX, s.captionX);
    visit(SceneKey::CaptionY, s.captionY);
    visit(SceneKey::TransitionMode, s.transitionMode);
    visit(SceneKey::TransitionStep, s.transitionStep);
}

struct Reader {
    const IniStore& store;
    int n;
    void operator()(SceneKey k, QString& v) const
    {
        v = store.readString(section::Pictures, sceneKey(n, k), v);
    }
    void operator()(SceneKey k, int& v) const
    {
        v = store.readInteger(section::Pictures, sceneKey(n, k), v);
    }
    void operator()(SceneKey k, bool& v) const
    {
        v = store.readBool(section::Pictures, sceneKey(n, k), v);
    }
};

struct Writer {
    IniStore& store;
    int n;
    void operator()(SceneKey k, const QString& v) const
    {
        store.writeString(section::Pictures, sceneKey(n, k), v);
    }
    void operator()(SceneKey k, int v) const
    {
        store.writeInteger(section::Pictures, sceneKey(n, k), v);
    }
    void operator()(SceneKey k, bool v) const
    {
        store.writeBool(section::Pictures, sceneKey(n, k), v);
    }
};

auto fields(const Scene& s)
{
    return std::tie(s.path, s.size, s.duration, s.sound, s.showCaption, s.captionShadow, s.caption,
                    s.captionFontName, s.captionFontSize, s.fontColor, s.bold, s.italic,
                    s.underline, s.strikeOut, s.captionPosition, s.captionX, s.captionY,
                    s.transitionMode, s.transitionStep);
}

} // namespace

Scene Scene::read(const IniStore& store, int n)
{
    return read(store, n, Scene());
}

Scene Scene::read(const IniStore& store, int n, const Scene& whenMissing)
{
    Scene s = whenMissing;
    forEachField(s, Reader{store, n});
    return s;
}

void Scene::write(IniStore& store, int n) const
{
    forEachField(*this, Writer{store, n});
}

bool Scene::operator==(const Scene& other) const
{
    return fields(*this) == fields(other);
}

} // namespace gf
