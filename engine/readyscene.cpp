/*
 * Builds, for one scene, the image a transition will show. It fetches the picture and fits it to
 * the screen. It then picks what lies under it: the shared background, or a soft copy of the
 * picture. A still picture is drawn with its caption at once; a moving one goes to a MovingScene,
 * which draws its first moment into the image. EngineError and standard exceptions from any step
 * become the result's error text and a null image.
 */
#include "engine/readyscene.h"

#include "engine/compose.h"
#include "engine/error.h"
#include "engine/scenecaption.h"
#include "engine/scenelayout.h"
#include "engine/show.h"
#include "engine/softbackdrop.h"

namespace gf
{

ReadyScene makeSceneReady(const SceneSources& sources, int n, bool spare)
{
    ReadyScene p;
    p.scene = n;
    const Picture& background = sources.background;
    const Size screen{background.width(), background.height()};
    const EngineScene& scene = sources.scenes[std::size_t(n)];
    try {
        Picture picture = sources.pictures.scenePicture(n, screen);
        if (picture.isNull())
            throw EngineError("The picture of scene " + std::to_string(n + 1) +
                              " cannot be shown.");
        // Size settings 2 and 3 both stretch the picture; only 3 also asks for the fine fit, and
        // only 3 allows a soft backdrop.
        const bool stretch = scene.size == 2 || scene.size == 3;
        const bool fine = scene.size == 3;
        const Box target =
            pictureTargetRect(Size{picture.width(), picture.height()}, screen, true, stretch, fine);
        // The picture is scaled only when the fitted box differs from its size, so a picture
        // already of that size is used as it is.
        if (target.width() != picture.width() || target.height() != picture.height())
            picture = scaledPicture(picture, Size{target.width(), target.height()});
        // A picture that keeps its ratio may stand over a soft copy of itself.
        const bool coversScreen =
            target.l <= 0 && target.t <= 0 && target.r >= screen.width && target.b >= screen.height;
        Picture under = background;
        bool ownBackdrop = false;
        // A soft backdrop is made only when the picture leaves part of the screen uncovered. If
        // making it gives a null picture, the shared background stays underneath.
        if (scene.backdrop && scene.size == 3 && !coversScreen) {
            Picture soft = softBackdrop(picture, screen);
            ownBackdrop = !soft.isNull();
            if (ownBackdrop)
                under = std::move(soft);
        }
        const bool captioned = scene.showCaption && !scene.caption.empty();
        const Motion motion = resolvedMotion(motionFromNumber(scene.motion), unsigned(n),
                                             Size{picture.width(), picture.height()});
        if (motion == Motion::None) {
            // Drawing goes into a copy when `under` is the shared background. A backdrop made for
            // this scene alone is drawn into directly.
            p.image = ownBackdrop ? under : under.copy();
            drawPicture(p.image, picture, Point{target.l, target.t});
            if (captioned)
                drawCaption(p.image, sceneCaption(scene, screen), sources.glyphs);
        } else {
            auto moving = std::make_unique<MovingScene>();
            moving->picture = opaqueOver(picture, under, target);
            moving->target = target;
            moving->motion = motion;
            moving->amount = boundedMotionAmount(scene.motionAmount);
            // False marks that this scene's backdrop is its own soft copy rather than the shared
            // background.
            moving->overBackground = !ownBackdrop;
            if (captioned)
                moving->caption =
                    CaptionLayers::of(sceneCaption(scene, screen), screen, sources.glyphs);
            // The backdrop is kept where the caption is drawn again over it at every moment.
            p.image = ownBackdrop && !captioned ? under : under.copy();
            // Draws moment 0, so the first image shown matches where the motion starts.
            moving->draw(p.image, under, 0);
            // Only the own-backdrop-with-caption case keeps the backdrop, because only there did
            // the image get a copy.
            if (ownBackdrop && captioned)
                moving->backdrop = under;
            p.moving = std::move(moving);
        }
    } catch (const EngineError& e) {
        // The image is reset even if part of it was drawn, so shows() is false after any failure.
        p.image = Picture();
        p.error = e.text();
    } catch (const std::exception& e) {
        p.image = Picture();
        p.error = e.what();
    }
    // Made last, when the pictures above are gone: it adds nothing to the most memory the
    // worker needs.
    if (spare && p.error.empty())
        p.spare = Picture(screen.width, screen.height, rgb(0, 0, 0));
    return p;
}

} // namespace gf
