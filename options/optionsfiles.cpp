/*
 * Small helpers the options pages share: settings for a file-open dialog, a wrapping label, a
 * fixed-size preview label and a sunken frame that hides and shows with the widget inside it.
 * framed() attaches a FrameFollowsInner filter, parented to the frame, which watches the inner
 * widget's show and hide events and mirrors them onto the frame.
 */
#include "options/optionsfiles.h"

#include "dialogkit/namedcontrols.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace gf
{

Prompts::FileDialog openDialog(const QString& title, const QString& filter)
{
    Prompts::FileDialog d;
    d.title = title;
    d.filter = filter;
    // Every dialog made here is for opening: mustExist is always set.
    d.mustExist = true;
    return d;
}

Prompts::FileDialog openPictureDialog(const QString& title)
{
    // The filter is label and pattern pairs separated by '|', the first pair offering every format
    // at once.
    return openDialog(
        title,
        QStringLiteral(
            "All Formats(*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
            "*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|GIF Image "
            "(*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp"
            "|PNG Image (*.png)|*.png|WebP Image (*.webp)|*.webp|TIFF Image "
            "(*.tif;*.tiff)|*.tif;*.tiff|"
            "HEIC Image (*.heic;*.heif)|*.heic;*.heif|AVIF Image (*.avif)|*.avif"));
}

QLabel* wrappedText(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

QLabel* previewBox(const char* name, QSize size)
{
    auto* l = named(new QLabel, name);
    l->setFixedSize(size);
    // No frame of its own; the pages give it a border by passing it to framed().
    l->setFrameShape(QFrame::NoFrame);
    return l;
}

namespace
{

// Shows and hides a frame with the one widget inside it, so that a hidden preview leaves no
// empty frame behind.
class FrameFollowsInner : public QObject
{
public:
    // Parented to the frame, so it is deleted with the frame; it keeps a pointer only to the
    // frame.
    FrameFollowsInner(QWidget* frame, QWidget* inner) : QObject(frame), m_frame(frame)
    {
        inner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShowToParent and HideToParent follow the widget's own explicit visibility, not an
        // ancestor's, so isHidden() tells whether the inner widget itself was hidden. Returning
        // false lets the event go on.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            m_frame->setVisible(!static_cast<QWidget*>(watched)->isHidden());
        return false;
    }

private:
    QWidget* m_frame;
};

} // namespace

QWidget* framed(QWidget* inner)
{
    auto* frame = new QFrame;
    new FrameFollowsInner(frame, inner);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* l = new QVBoxLayout(frame);
    // One-pixel margins keep the sunken border just around the inner widget.
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(inner);
    return frame;
}

} // namespace gf
