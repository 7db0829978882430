/*
 * Ties the page's data to the engine's show: a PageFile feeds a ScreenSaverReader, which feeds
 * PagePictures, the glyphs and the settings texts. Either drawFrameAt renders one still frame, or
 * start builds a Show, and on the first start the sounds, that advance then moves on the page's
 * clock. resize and canvasPixels work on whichever frame start or drawFrameAt made. Reports from
 * the show gather until takeReports.
 */
#include "pageshow.h"

#include "engine/embeddedfonts.h"
#include "engine/error.h"
#include "engine/truetypeglyphs.h"

namespace gf
{

namespace
{

// The captions' glyphs: from the fonts the show carries (the build embeds a font for every
// caption family it can), else none.
std::unique_ptr<GlyphSource> pageGlyphs(ScreenSaverReader& reader)
{
    if (std::unique_ptr<GlyphSource> carried = carriedFontGlyphs(reader))
        return carried;
    return std::make_unique<TrueTypeGlyphs>(std::vector<EmbeddedFont>{});
}

} // namespace

PageShow::PageShow(std::int64_t dataSize, std::string name)
    : m_file(dataSize), m_reader(m_file, std::move(name)), m_pictures(m_reader)
{
    m_reader.requireProject();
    m_glyphs = pageGlyphs(m_reader);
    m_texts = m_reader.settingsTexts();
    m_hasSound = !m_reader.musicPieces().empty() || m_reader.hasSceneSounds();
}

PageShow::~PageShow()
{
    // The show goes before the sounds it tells of scenes.
    m_show.reset();
}

void PageShow::sceneAppears(int scene)
{
    if (m_sounds)
        m_sounds->sceneAppears(scene);
}

void PageShow::drawFrameAt(Size size, std::int64_t ms)
{
    // A still frame ends any playing show, so advance returns an empty box until start is called
    // again.
    m_show.reset();
    m_frame = frameAt(m_reader.showSetup(), size, ms, m_pictures, *m_glyphs, this);
}

void PageShow::start(Size size, double nowMs, std::uint32_t seed)
{
    ShowSetup setup = m_reader.showSetup();
    // No threads in a page: the page makes each scene ready between frames, while the scene
    // before holds still.
    setup.decodeOnWorker = false;
    setup.makeWhenAsked = true;
    m_random.seed(seed);
    m_frame = Picture(size.width, size.height, rgb(0, 0, 0));
    if (m_frame.isNull())
        throw EngineError("Not enough memory for a frame of " + std::to_string(size.width) + " x " +
                          std::to_string(size.height) + " pixels");
    // The sounds and both channels are made on the first start only; a later start keeps them,
    // with the options of that first setup.
    if (m_hasSound && !m_sounds) {
        std::vector<std::string> music;
        for (const int n : m_reader.musicPieces())
            music.push_back(PageSound::nameOf(true, n));
        m_musicOutput = std::make_unique<PageSound>(m_reader, 0);
        m_sceneOutput = std::make_unique<PageSound>(m_reader, 1);
        auto sceneSound = [this](int scene) {
            return m_reader.has(PieceRole::SceneSound, scene) ? PageSound::nameOf(false, scene)
                                                              : std::string();
        };
        m_sounds = std::make_unique<ShowSounds>(setup.options, std::move(music), sceneSound,
                                                m_random, *m_musicOutput, *m_sceneOutput,
                                                [this](const std::string& line) { report(line); });
    }
    // The show gets this object for its events, so its reports and scene appearances come back
    // through report and sceneAppears.
    m_show =
        std::make_unique<Show>(std::move(setup), m_frame, m_pictures, *m_glyphs, m_random, this);
    m_show->start(nowMs);
}

Box PageShow::advance(double nowMs)
{
    if (!m_show)
        return Box{};
    if (m_sounds)
        m_sounds->tick(std::int64_t(nowMs));
    return m_show->advance(nowMs);
}

void PageShow::resize(Size size)
{
    // A resize before start, or to the size already held, does nothing.
    if (!m_show || (size.width == m_frame.width() && size.height == m_frame.height()))
        return;
    Picture frame(size.width, size.height, rgb(0, 0, 0));
    if (frame.isNull())
        throw EngineError("Not enough memory for a frame of " + std::to_string(size.width) + " x " +
                          std::to_string(size.height) + " pixels");
    m_frame = frame;
    m_show->setFrame(m_frame);
}

const unsigned char* PageShow::canvasPixels(Box box)
{
    const int w = m_frame.width(), h = m_frame.height();
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    // The RGBA buffer is cleared only when the frame's size changes; otherwise bytes outside box
    // keep what earlier calls wrote.
    if (m_rgba.size() != bytes)
        m_rgba.assign(bytes, 0);
    const Box b = box.clipped(w, h);
    for (int y = b.t; y < b.b; ++y) {
        const Pixel* in = m_frame.row(y) + b.l;
        unsigned char* out = m_rgba.data() + (std::size_t(y) * std::size_t(w) + b.l) * 4;
        for (int x = b.l; x < b.r; ++x, ++in, out += 4) {
            const Pixel p = *in;
            // Red sits in bits 16-23, green in 8-15, blue in 0-7, and alpha is replaced by 255, so
            // 0x00FF8040 becomes bytes 255 128 64 255.
            out[0] = std::uint8_t(p >> 16);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p);
            out[3] = 255;
        }
    }
    return m_rgba.data();
}

std::vector<std::string> PageShow::takeReports()
{
    std::vector<std::string> lines;
    lines.swap(m_reports);
    return lines;
}

} // namespace gf
