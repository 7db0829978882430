#pragma once

#include <QRect>
#include <QSize>

namespace gf
{

// Where the splash picture sits in the options dialog's small preview `box`, which stands for
// `screen`: fitted with its proportions kept (fullScreen), or at its own size relative to the
// screen, centred. Integer arithmetic rounding toward zero; an empty picture has no place.
QRect splashPreviewRect(bool fullScreen, QSize picture, QSize box, QSize screen);

} // namespace gf
