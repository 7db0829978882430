#pragma once

#include <QString>

namespace gf {

inline constexpr int kTransitionStyleCount = 128;

// One row of the style table: number, name and the row shown in the tool's transition lists.
struct TransitionStyle {
    int number;
    const char* name;
    const char* listName;
};

// The style with this number (0 to 127).
const TransitionStyle& transitionStyle(int number);
// The lowest-numbered style whose name equals `name` without regard to case; -1 for none.
int transitionStyleByName(const QString& name);

} // namespace gf
