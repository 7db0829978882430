#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

namespace gf
{

class PlayerProject;
struct ShowSettings;

// The size of the picture in the little monitor of the display settings.
inline constexpr QSize kPreviewMonitorSize{152, 112};

// The picture of the preview monitor: the project's own preview picture, or, without one, the
// first scene that can be shown fitted over the background colour. Empty when there is none.
QImage previewMonitorPicture(PlayerProject& project, const ShowSettings& settings);

// Draws the preview picture stretched over the whole widget: inside a desktop's preview window
// (" /p ID"), or as a small window of its own (" /p").
class PreviewMonitor : public QWidget
{
    Q_OBJECT
public:
    PreviewMonitor(const QImage& picture, const QColor& background, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QColor m_background;
};

} // namespace gf
