#pragma once

#include "scenes/cardbitmaps.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>

// The geometry and the texts of one scene card in the scene list: a 120 x 120 card in a
// 122 x 122 cell, drawn from the scene's thumbnail with its number and file name on top and its
// duration, markers and icons along the bottom.
namespace gf::card
{

inline constexpr int kCardSize = 120;
inline constexpr int kCellSize = 122;
// A label wider than this is cut to its first kCutLength characters followed by "...".
inline constexpr int kMaxLabelWidth = 110;
inline constexpr int kCutLength = 12;

inline constexpr int kLabelTop = 2;
inline constexpr QPoint kDurationPos{30, 98};
inline constexpr QPoint kLeftMarkerPos{2, 55};
inline constexpr QPoint kRightMarkerPos{112, 55};
inline constexpr QPoint kClockPos{10, 98};
inline constexpr QPoint kCameraPos{94, 98};
inline constexpr QPoint kTransitionPos{62, 98};

// The selection frame: a 2-pixel line in this colour around the card.
inline constexpr QRgb kSelectionColour = 0xff316ac5; // red 49, green 106, blue 197

// The transition number that means "no transition"; such scenes show no transition mark.
inline constexpr int kNoTransition = -2;

// Minutes ":" seconds, seconds always two digits: 3 -> "0:03", 75 -> "1:15", 125 -> "2:05".
// Negative durations show as "0:00".
QString durationText(int seconds);

// "<index + 1>: <file name without folder>".
QString labelText(int index, const QString& path);

// The label as shown: cut to its first 12 characters and "..." when it is wider than 110 pixels
// by the measure given.
QString fitLabel(const QString& label, const std::function<int(const QString&)>& width);

// The left edge that centres text of this width on the card: (120 - width) div 2.
int centredLeft(int textWidth);

// The card text font: Arial 8 point.
QFont cardFont();

// What a card shows besides its thumbnail.
struct CardState {
    int index = 0;       // the scene's position, from 0
    int count = 0;       // the number of scenes
    QString path;        // the picture's path
    int duration = 3;    // File{N}SceneDuration
    int transition = -1; // File{N}TransitionMode
    bool selected = false;
};

// Draws the card on a fresh 120 x 120 bitmap: the thumbnail, then selection frame, label,
// duration, left marker, right marker, clock, camera and transition mark, in that order. The
// thumbnail itself is never drawn on.
QImage drawCard(const QImage& thumbnail, const CardState& state, const CardBitmaps& bitmaps);

// The cell of scene n in a list `columns` cells wide: its top-left corner.
QPoint cellOrigin(int n, int columns);
// The scene at a point of the list, or -1 over empty space and gutters.
int indexAt(const QPoint& pos, int columns, int count);
// The number of whole cells across a list of this width (at least 1).
int columnsFor(int listWidth);

} // namespace gf::card
