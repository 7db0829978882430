/*
 * Keeps the card icons as XPM tables in the source and turns them into images on request.
 * loadCardBitmap picks one of four tables by an exact, case-sensitive comparison of the resource
 * name. It converts the decoded image to ARGB32, so pixels coloured "None" stay transparent when
 * drawn on a card. loadCardBitmaps loads all four under the names the card code uses.
 */
#include "scenes/cardbitmaps.h"

#include <cstring>

namespace gf
{

namespace
{

// clang-format off
const char* const kPointer[] = {
    "6 9 2 1",
    ". c None",
    "# c #000080",
    "#.....",
    "##....",
    "###...",
    "####..",
    "#####.",
    "####..",
    "###...",
    "##....",
    "#.....",
};

const char* const kClock[] = {
    "16 16 4 1",
    ". c None",
    "# c #000000",
    "w c #FFFFFF",
    "r c #C00000",
    ".....######.....",
    "...##wwwwww##...",
    "..#wwwwrwwwww#..",
    ".#wwwwwrwwwwww#.",
    ".#wwwwwrwwwwww#.",
    "#wwwwwwrwwwwwww#",
    "#wwwwwwrwwwwwww#",
    "#wwwwwwrrrrrrww#",
    "#wwwwwwwwwwwwww#",
    "#wwwwwwwwwwwwww#",
    "#wwwwwwwwwwwwww#",
    ".#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#.",
    "..#wwwwwwwwww#..",
    "...##wwwwww##...",
    ".....######.....",
};

const char* const kCamera[] = {
    "16 16 5 1",
    ". c None",
    "# c #000000",
    "g c #808080",
    "l c #C0C0C0",
    "b c #0000C0",
    "................",
    "................",
    "................",
    ".....#####......",
    "....#lllll#.....",
    ".##############.",
    "#llllllllllllll#",
    "#llll######llll#",
    "#lll##bbbb##lll#",
    "#lll#bbggbb#lll#",
    "#lll#bbggbb#lll#",
    "#lll##bbbb##lll#",
    "#llll######llll#",
    "#gggggggggggggg#",
    ".##############.",
    "................",
};

const char* const kTransition[] = {
    "16 16 4 1",
    ". c None",
    "# c #000000",
    "r c #E04040",
    "b c #4060E0",
    "##########......",
    "#rrrrrrrr#......",
    "#rrrrrrrr#......",
    "#rrrrrrrr#......",
    "#rrrrrrrr#......",
    "#rrrrr##########",
    "#rrrrr#bbbbbbbb#",
    "#rrrrr#bbbbbbbb#",
    "#rrrrr#bbbbbbbb#",
    "#rrrrr#bbbbbbbb#",
    "######bbbbbbbbb#",
    "......#bbbbbbbb#",
    "......#bbbbbbbb#",
    "......#bbbbbbbb#",
    "......#bbbbbbbb#",
    "......##########",
};
// clang-format on

} // namespace

QImage loadCardBitmap(const char* name)
{
    const char* const* xpm = nullptr;
    if (std::strcmp(name, "pointerbmp") == 0)
        xpm = kPointer;
    else if (std::strcmp(name, "clockbmp") == 0)
        xpm = kClock;
    else if (std::strcmp(name, "typebmp") == 0)
        xpm = kCamera;
    else if (std::strcmp(name, "transitionbmp") == 0)
        xpm = kTransition;
    // Any other name gives a null image.
    if (!xpm)
        return QImage();
    return QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

CardBitmaps loadCardBitmaps()
{
    CardBitmaps b;
    b.pointer = loadCardBitmap("pointerbmp");
    b.clock = loadCardBitmap("clockbmp");
    // The table is chosen by the resource name "typebmp", not by the field name.
    b.camera = loadCardBitmap("typebmp");
    b.transition = loadCardBitmap("transitionbmp");
    return b;
}

} // namespace gf
