#pragma once

#include "engine/frameat.h"
#include "engine/randomsource.h"
#include "engine/screensaverreader.h"
#include "engine/settingstexts.h"
#include "engine/show.h"
#include "engine/showsounds.h"
#include "pagefile.h"
#include "pagepictures.h"
#include "pagesound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

// The show a page carries, on the page's canvas: read from the page's data, drawn at a given
// time (#frame-at) or played on the page's clock. The frame goes to the canvas as RGBA bytes.
class PageShow : public ShowEvents
{
public:
    // Reads the show from the page's `dataSize` bytes; `name` is the page's file name, as
    // errors name it. Throws gf::EngineError when the data is damaged or holds no show.
    PageShow(std::int64_t dataSize, std::string name);
    ~PageShow() override;
    PageShow(const PageShow&) = delete;
    PageShow& operator=(const PageShow&) = delete;

    const SettingsTexts& texts() const { return m_texts; }
    ScreenSaverReader& reader() { return m_reader; }
    PagePictures& pictures() { return m_pictures; }

    // Draws the frame the show gives `ms` after it starts, at `size`, as every front end draws
    // it. Throws gf::EngineError as frameAt() does.
    void drawFrameAt(Size size, std::int64_t ms);

    // Whether the show has music or a scene with a sound of its own.
    bool hasSound() const { return m_hasSound; }

    // Starts playing at `nowMs` on the page's clock into a frame of `size`, with its sounds.
    void start(Size size, double nowMs, std::uint32_t seed);
    // Takes the show and its sounds to `nowMs`; returns the box of the frame that changed.
    Box advance(double nowMs);
    // The canvas changed size: the show goes on in a frame of the new size.
    void resize(Size size);
    // The playing show; null before start().
    Show* show() { return m_show.get(); }

    // The frame as the canvas takes it: RGBA bytes, rows of 4 * width, the box `box` brought up
    // to date from the frame.
    const unsigned char* canvasPixels(Box box);
    const Picture& frame() const { return m_frame; }

    // What the show said since the last call (pictures left out), one line each.
    std::vector<std::string> takeReports();

    void report(const std::string& line) override { m_reports.push_back(line); }
    void sceneAppears(int scene) override;

private:
    PageFile m_file;
    ScreenSaverReader m_reader;
    PagePictures m_pictures;
    std::unique_ptr<GlyphSource> m_glyphs;
    SettingsTexts m_texts;
    RandomSource m_random;
    bool m_hasSound = false;
    std::unique_ptr<PageSound> m_musicOutput;
    std::unique_ptr<PageSound> m_sceneOutput;
    std::unique_ptr<ShowSounds> m_sounds;
    std::unique_ptr<Show> m_show;
    Picture m_frame;
    std::vector<unsigned char> m_rgba;
    std::vector<std::string> m_reports;
};

} // namespace gf
