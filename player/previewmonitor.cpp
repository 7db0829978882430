/*
 * Builds and draws the small picture shown in the display settings' preview monitor.
 * previewMonitorPicture picks the project's preview picture, or else renders the first scene that
 * loads, fitted and centred over the background colour. PreviewMonitor then paints whatever
 * picture it was given stretched over its own area.
 */
#include "player/previewmonitor.h"

#include "platform/error.h"
#include "player/playerproject.h"
#include "player/showsettings.h"

#include <QPainter>
#include <cstdio>

namespace gf
{

QImage previewMonitorPicture(PlayerProject& project, const ShowSettings& settings)
{
    // A preview picture that fails to load is reported on stderr, and the scenes are tried next.
    if (project.has(PieceRole::PreviewPicture, 0)) {
        try {
            return project.loadPicture(PieceRole::PreviewPicture, 0);
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    for (const SceneSettings& scene : settings.scenes) {
        QImage picture;
        try {
            // Scenes are tried in the settings' order. One that throws is reported and skipped, so
            // a single damaged scene does not leave the monitor empty.
            picture = project.loadPicture(PieceRole::ScenePicture, scene.index);
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            continue;
        }
        // The scene as the monitor's screen would show it: fitted over the background.
        QImage shown(kPreviewMonitorSize, QImage::Format_RGB32);
        shown.fill(settings.backgroundColor);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // For example, a 400×200 scene fits as 152×76 and is drawn 18 pixels down ((112 − 76) /
        // 2), with background bands above and below.
        const QSize fitted = picture.size().scaled(kPreviewMonitorSize, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((kPreviewMonitorSize.width() - fitted.width()) / 2,
                                       (kPreviewMonitorSize.height() - fitted.height()) / 2),
                                fitted),
                          picture);
        return shown;
    }
    return QImage();
}

PreviewMonitor::PreviewMonitor(const QImage& picture, const QColor& background, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_background(background)
{
    setObjectName(QStringLiteral("PreviewMonitor"));
    // The background is filled over the whole rect on each paint, so Qt need not clear the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kPreviewMonitorSize);
}

void PreviewMonitor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), m_background);
    if (!m_picture.isNull())
        painter.drawImage(rect(), m_picture);
}

} // namespace gf
