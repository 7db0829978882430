#include "properties/fullscreencomposer.h"

#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/motionpreview.h"
#include "properties/previewgeometry.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

FullScreenComposer::FullScreenComposer(const IniStore& store, int n, QSize screen)
    : m_n(n), m_screen(screen)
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
    const QImage picture = loadShowablePicture(scene.path);
    QImage background;
    const int mode = store.readInteger(section::Background, key::BackgroundMod, 1);
    const QString backgroundPath = store.readString(section::Background, key::BackgroundImage);
    if (mode == 2 && !backgroundPath.isEmpty())
        background = loadShowablePicture(backgroundPath);

    QImage image(screen, QImage::Format_RGB32);
    image.fill(colorFromColorRef(store.readInteger(section::Background, key::BackgroundColor, 0)));
    QPainter p(&image);
    if (!background.isNull()) {
        const int imageMode = store.readInteger(section::Background, key::BackgroundImageMode, 1);
        if (imageMode == 1) {
            // One column and one row of tiles more than fit whole; the screen's edge cuts them.
            const int gw = background.width();
            const int gh = background.height();
            for (int cx = 0; cx <= screen.width() + gw; cx += gw) {
                for (int cy = 0; cy <= screen.height() + gh; cy += gh)
                    p.drawImage(QRect(cx, cy, gw, gh), background);
            }
        } else if (imageMode == 2) {
            p.drawImage(image.rect(), background);
        }
    }
    p.end();
    m_backdrop = image;
    m_picture = picture;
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
    const Scene& scene = m_scene;
    const QSize screen = m_screen;
    QImage image = m_backdrop.copy();
    drawScenePicture(image, fullScreenPictureRect(scene.size, m_picture.size(), screen), m_picture,
                     scene, m_n, progress);
    QPainter p(&image);

    if (scene.showCaption && !scene.caption.isEmpty()) {
        QFont font(scene.captionFontName);
        const int points = std::clamp(scene.captionFontSize, 1, 500);
        font.setPointSize(points);
        font.setBold(scene.bold);
        font.setItalic(scene.italic);
        font.setUnderline(scene.underline);
        font.setStrikeOut(scene.strikeOut);
        p.setFont(font);
        const QFontMetrics metrics(font, &image);
        const int textWidth = metrics.horizontalAdvance(scene.caption);
        // Custom positions are percent of the screen, 0 to 100, as the player takes them.
        const QPoint at =
            fullScreenCaptionOrigin(scene.captionPosition, std::clamp(scene.captionX, 0, 100),
                                    std::clamp(scene.captionY, 0, 100), screen, textWidth, points);
        const QPoint baseline = at + QPoint(0, metrics.ascent());
        if (scene.captionShadow) {
            p.setPen(Qt::black);
            p.drawText(baseline + QPoint(1, 1), scene.caption);
        }
        p.setPen(colorFromColorRef(scene.fontColor));
        p.drawText(baseline, scene.caption);
    }
    p.end();
    return image;
}

QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen)
{
    return FullScreenComposer(store, n, screen).compose(0.0);
}

} // namespace gf
