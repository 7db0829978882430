#include "properties/fullscreencomposer.h"

#include "codecs/photofacts.h"
#include "codecs/pictureloader.h"
#include "engine/readyscene.h"
#include "engine/show.h"
#include "engine/showbackground.h"
#include "engine/truetypeglyphs.h"
#include "picshow/captionfontfiles.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/motionpreview.h"

#include <QFileInfo>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

namespace
{

// The scene's picture, decoded before the engine asks for it.
class DecodedPicture : public ShowPictures
{
public:
    explicit DecodedPicture(Picture picture) : m_picture(std::move(picture)) {}
    Picture scenePicture(int, Size) override { return m_picture; }
    Picture splashPicture(Size) override { return Picture(); }
    Picture backgroundPicture(Size) override { return Picture(); }

private:
    Picture m_picture;
};

} // namespace

FullScreenComposer::FullScreenComposer(const IniStore& store, int n, QSize screen)
{
    // What the preview reads when a key is missing.
    Scene whenMissing;
    whenMissing.size = 3;
    whenMissing.captionFontSize = 15;
    whenMissing.captionX = 0;
    whenMissing.captionY = 0;
    m_scene = Scene::read(store, n, whenMissing);
    const Scene& scene = m_scene;
    if (scene.path.isEmpty() || !QFileInfo(scene.path).isFile())
        return;
    if (screen.width() <= 0 || screen.height() <= 0)
        return;

    // Decode first: nothing is shown for a picture that cannot be.
    DecodedPicture picture(toPicture(loadShowablePicture(scene.path)));
    ShowOptions options;
    options.backgroundMode = store.readInteger(section::Background, key::BackgroundMod, 1);
    options.backgroundColor = store.readInteger(section::Background, key::BackgroundColor, 0);
    options.backgroundImageMode =
        store.readInteger(section::Background, key::BackgroundImageMode, 1);
    const QString backgroundPath = store.readString(section::Background, key::BackgroundImage);
    Picture backgroundPicture;
    if (options.backgroundMode == 2 && !backgroundPath.isEmpty())
        backgroundPicture = toPicture(loadShowablePicture(backgroundPath));
    m_background = showBackground(options, backgroundPicture, toSize(screen));

    // The scene keeps its own number: a picture that moves "at random" moves as it does in the
    // show.
    std::vector<EngineScene> scenes(std::size_t(n) + 1);
    scenes[std::size_t(n)] = engineScene(scene);
    scenes[std::size_t(n)].caption =
        filledCaption(scene.caption, scene.path, n,
                      std::max(store.readInteger(section::Picture, key::ImageCount, 0), n + 1))
            .toStdString();
    // The caption as the built screen saver draws it, from the font it would carry.
    TrueTypeGlyphs glyphs(desktopCaptionFonts(scenes));
    auto ready = std::make_shared<ReadyScene>(
        makeSceneReady(SceneSources{scenes, picture, glyphs, m_background}, n, false));
    if (!ready->shows())
        throw Error(QString::fromStdString(ready->error));
    m_ready = std::move(ready);
}

bool FullScreenComposer::moves() const
{
    return sceneMoves(m_scene);
}

int FullScreenComposer::durationMs() const
{
    return std::max(1, m_scene.duration) * 1000;
}

QImage FullScreenComposer::compose(double progress) const
{
    if (isNull())
        return QImage();
    Picture image = m_ready->image.copy();
    if (m_ready->moving)
        m_ready->moving->draw(image, m_background, std::clamp(progress, 0.0, 1.0));
    return imageView(image);
}

QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen)
{
    return FullScreenComposer(store, n, screen).compose(0.0);
}

} // namespace gf
