#include "properties/fullscreencomposer.h"

#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/previewgeometry.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen)
{
    // What the preview reads when a key is missing.
    Scene whenMissing;
    whenMissing.size = 3;
    whenMissing.captionFontSize = 15;
    whenMissing.captionX = 0;
    whenMissing.captionY = 0;
    const Scene scene = Scene::read(store, n, whenMissing);
    if (scene.path.isEmpty() || !QFileInfo(scene.path).isFile())
        return QImage();
    if (screen.width() <= 0 || screen.height() <= 0)
        return QImage();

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
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fullScreenPictureRect(scene.size, picture.size(), screen), picture);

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
    return image;
}

} // namespace gf
