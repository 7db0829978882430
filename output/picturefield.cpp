/*
 * A fixed-size label that shows a picture stretched into it and remembers its path. load changes
 * the path only after the picture decoded, restore keeps a stored path even when its picture
 * fails, and choose asks for a file through the prompts and loads it, showing any error.
 */
#include "output/picturefield.h"

#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QPixmap>

namespace gf
{

QString customizationPictureFilter()
{
    // Pairs of a description and its patterns, separated by bars.
    return QStringLiteral("All Formats(*.gif;*.jpg;*.jpeg;*.bmp)|*.gif;*.jpg;*.jpeg;*.bmp|"
                          "GIF Image (*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                          "Bitmaps (*.bmp)|*.bmp");
}

PictureField::PictureField(const QString& objectName, QSize size, QWidget* parent) : QLabel(parent)
{
    setObjectName(objectName);
    setFixedSize(size);
    setScaledContents(true);
}

void PictureField::load(const QString& path)
{
    // loadPicture throws before the pixmap or path change, so a failed load leaves the field as it
    // was.
    const QImage image = loadPicture(path);
    setPixmap(QPixmap::fromImage(image));
    m_path = path;
}

void PictureField::restore(const QString& path)
{
    m_path = path;
    if (path.isEmpty())
        return;
    try {
        setPixmap(QPixmap::fromImage(loadPicture(path)));
    } catch (const Error& e) {
        showError(e.text());
    }
}

void PictureField::choose()
{
    Prompts::FileDialog dialog;
    dialog.filter = customizationPictureFilter();
    // The dialog opens in the folder of the current picture, or wherever the prompts choose when
    // there is none.
    dialog.directory = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
    const QStringList chosen = prompts().openFiles(dialog);
    if (chosen.isEmpty())
        return;
    try {
        // Only the first of the chosen files is taken.
        load(chosen.first());
    } catch (const Error& e) {
        showError(e.text());
    }
}

} // namespace gf
