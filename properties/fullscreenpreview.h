#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QTimer;

namespace gf
{

class FullScreenComposer;
class IniStore;

// "Preview In Full Screen": a borderless, always-on-top window over the whole screen that
// shows one composed picture from its top-left corner. Any key or mouse button closes it.
class FullScreenPreview : public QDialog
{
    Q_OBJECT
public:
    explicit FullScreenPreview(const QImage& screenPicture, QWidget* parent = nullptr);
    // Shows the composed scene; a picture with motion moves over the scene's time, again and
    // again, while the window is up.
    explicit FullScreenPreview(const FullScreenComposer& scene, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_screenImage = nullptr;
    QTimer* m_motionTimer = nullptr;
};

// Shows scene n full screen, modally, the way the screen saver shows it. The picture is
// composed before any window opens: a scene without a picture file shows nothing, and a
// picture that cannot be decoded is reported in an error box with no window left up.
void showFullScreenPreview(const IniStore& store, int n, QWidget* parent);

} // namespace gf
