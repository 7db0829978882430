#include "properties/fullscreenpreview.h"

#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "properties/fullscreencomposer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace gf
{

FullScreenPreview::FullScreenPreview(const QImage& screenPicture, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PreivewFullScreenImageForm"));
    setWindowTitle(QStringLiteral("Preview In Full Screen"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_screenImage = new QLabel(this);
    m_screenImage->setObjectName(QStringLiteral("ScreenImage"));
    m_screenImage->setToolTip(QStringLiteral("Click or press any key to return."));
    m_screenImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_screenImage->setPixmap(QPixmap::fromImage(screenPicture));
    m_screenImage->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screenImage);
}

void FullScreenPreview::keyPressEvent(QKeyEvent*)
{
    accept();
}

void FullScreenPreview::mousePressEvent(QMouseEvent*)
{
    accept();
}

bool FullScreenPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screenImage && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showFullScreenPreview(const IniStore& store, int n, QWidget* parent)
{
    QImage picture;
    try {
        picture = composeFullScreenPreview(store, n, screenSize());
    } catch (const Error& e) {
        showError(e.text());
        return;
    }
    if (picture.isNull())
        return;
    FullScreenPreview preview(picture, parent);
    preview.showFullScreen();
    preview.exec();
}

} // namespace gf
