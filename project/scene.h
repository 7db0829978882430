#pragma once

#include <QString>

namespace gf
{

class IniStore;

// One scene's settings as the project stores them: the "File" + N keys of [Pictures], each with
// its type. A key that is missing reads as the value a new scene gets (the defaults below).
struct Scene {
    QString path;              // File{N}: the picture
    int size = 3;              // File{N}Size: 1 original size, 2 stretched, 3 fitted keeping ratio
    int duration = 3;          // File{N}SceneDuration, seconds
    QString sound;             // File{N}Sound: a sound played when the scene appears
    bool showCaption = true;   // File{N}ShowCaption
    bool captionShadow = true; // File{N}CaptionShadow
    QString caption;           // File{N}Caption
    QString captionFontName = QStringLiteral("Arial"); // File{N}CaptionFontName
    int captionFontSize = 12;                          // File{N}CaptionFontSize, points
    int fontColor = 0xffffff; // File{N}FontColor, a colour reference (0x00BBGGRR)
    bool bold = false;        // File{N}FfsBold
    bool italic = false;      // File{N}FfsItalic
    bool underline = false;   // File{N}FfsUnderline
    bool strikeOut = false;   // File{N}FfsStrikeOut
    int captionPosition = 0;  // File{N}CaptionPosition
    int captionX = 10;        // File{N}CaptionX, percent of the screen
    int captionY = 10;        // File{N}CaptionY, percent of the screen
    int transitionMode = -1;  // File{N}TransitionMode: a style, -1 random, -2 none
    int transitionStep = 2;   // File{N}TransitionStep

    // Scene n of the store; missing keys give the defaults above.
    static Scene read(const IniStore& store, int n);
    // The same, with the values a missing key reads as taken from whenMissing (some windows
    // show other values for missing keys than a new scene gets).
    static Scene read(const IniStore& store, int n, const Scene& whenMissing);
    // Writes all nineteen keys of scene n, in the order a new scene writes them.
    void write(IniStore& store, int n) const;

    bool operator==(const Scene& other) const;
    bool operator!=(const Scene& other) const { return !(*this == other); }
};

} // namespace gf
