#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

#include <cstdint>
#include <string>

namespace gf
{

// What a player lends the show engine of its system. The engine never calls the system
// itself: each player (the tool's Qt preview, the Linux player, the Windows player) implements
// these once, and tests implement them with fixed answers. Files come in through
// ReadableFile (engine/files.h). Texts are UTF-8.

// A clock for pacing frames and holding scenes.
class ShowClock
{
public:
    virtual ~ShowClock() = default;
    // Milliseconds from an origin of the clock's choosing. Never goes back, also when the
    // user sets the system's time; safe to call from any thread.
    virtual std::int64_t milliseconds() const = 0;
};

// A caption's font as the project names it; the system picks the face that fits best (a
// metric-compatible face where the named one is missing).
struct CaptionFont {
    std::string family = "Arial";
    int pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // How much larger than its points say the text is drawn: a caption is sized as on a screen
    // of 1080 lines and drawn at the frame's height over 1080 (a third in a 640 x 360 preview
    // window, twice on a 4K screen).
    double scale = 1.0;
};

// The size of a font's em in pixels: its points at 96 dots an inch, scaled.
double emPixels(const CaptionFont& font);

// The extent of one line of text in a font, in pixels of the screen it is drawn on.
struct TextExtent {
    int width = 0;  // the advance of the whole line
    int ascent = 0; // from the top of the text cell to the baseline
};

// Measures and draws caption text.
class GlyphSource
{
public:
    virtual ~GlyphSource() = default;
    // The extent of `text` on one line in `font`. An empty text is 0 wide.
    virtual TextExtent measure(const std::string& text, const CaptionFont& font) = 0;
    // Draws `text` on one line in `font` and `colour` (its alpha ignored) over what `target`
    // holds, with the top-left corner of the text cell at `origin`. What falls outside the
    // picture is cut off; nothing else of the picture changes.
    virtual void draw(Picture& target, Point origin, const std::string& text,
                      const CaptionFont& font, Pixel colour) = 0;
};

// Plays one sound at a time: a scene's sound or a piece of music.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // Starts playing the sound in the file at `path`, ending any sound this output plays.
    // Returns false when the sound cannot be played (no sound system on the desktop, a format
    // it does not know, a missing file): the show then goes on in silence.
    virtual bool play(const std::string& path) = 0;
    // Ends the sound; nothing when none plays.
    virtual void stop() = 0;
    // Whether the sound started last is still playing; false once it has ended by itself or
    // failed.
    virtual bool playing() const = 0;
    // Why the sound started last failed (at play(), or once it had started: a file that does
    // not decode, a desktop without a sound server), once; empty when it did not fail, when
    // the output cannot tell, or when the reason was taken already.
    virtual std::string takeFailure() { return {}; }
};

} // namespace gf
