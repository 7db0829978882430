#pragma once

namespace gf
{

// The main window keeps a whole number of 122-pixel thumbnail cells across and down.
struct WindowSizeResult {
    bool accepted = false; // false: the proposed size is refused
    int width = 0;         // accepted outer width
    int height = 0;        // accepted outer height
    int columns = 0;       // C, before any reduction for the screen
    int rows = 0;          // R, before any reduction for the screen
    int listHeight = -1;   // new height of the scene list; -1 leaves it as it is
};

inline constexpr int kCellSize = 122;

// Applies the size rule to a proposed outer size W x H on a screen of the given size with
// sceneCount scenes in the list.
WindowSizeResult windowSizeRule(int proposedWidth, int proposedHeight, int screenWidth,
                                int screenHeight, int sceneCount);

// The scene list's height for the given columns, visible rows and scene count:
// (the larger of rows and the rows the scenes need) x 122 + 147.
int sceneListHeight(int columns, int rows, int sceneCount);

} // namespace gf
