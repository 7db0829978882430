#pragma once

#include <string_view>

namespace gf
{

inline constexpr int kTransitionStyleCount = 128;
// The style that mixes the two images at every pixel.
inline constexpr int kFadeStyle = 118;

struct StyleFrame;
// What one style draws, or hands to the composition, for one frame.
using StyleStep = void (*)(StyleFrame&);

// How the new image reaches the frame.
enum class StyleFamily {
    Swap,      // style 0: a cut, or the caller's own drawing
    RectCopy,  // styles 1 to 57: a part of the new image copied into a rectangle of the frame
    ClipShape, // styles 58 to 117 and 123 to 127: the new image drawn through a region
    Pixel,     // styles 118 to 122: the frame's pixels computed one by one
};

// One row of the style table: number, name, the row shown in the tool's transition lists, and
// the step that draws the style.
struct TransitionStyle {
    int number;
    const char* name;     // the control's own name of the style (StyleName)
    const char* listName; // the text in the tool's transition lists; null when not offered
    int listRow;          // zero-based row in the options dialog's check list; -1 when not offered
    StyleFamily family;
    StyleStep step;
};

// The style with this number (0 to 127; any other number gives style 0).
const TransitionStyle& transitionStyle(int number);
// The lowest-numbered style whose name equals `name` without regard to case (ASCII letters;
// the names are plain ASCII); -1 for none.
int transitionStyleByName(std::string_view name);

} // namespace gf
