#pragma once

#include "platform/prompts.h"

#include <QSize>

class QLabel;
class QWidget;

namespace gf
{

// What the pages of the options dialog share.

// The open dialog, titled `title`, for a picture (splash screen, background) or, with another
// filter, a sound.
Prompts::FileDialog openPictureDialog(const QString& title);
Prompts::FileDialog openDialog(const QString& title, const QString& filter);
// A label of text that wraps.
QLabel* wrappedText(const QString& text);
// A fixed-size preview label, and a sunken frame around a widget, shown and hidden with it.
QLabel* previewBox(const char* name, QSize size);
QWidget* framed(QWidget* inner);

} // namespace gf
