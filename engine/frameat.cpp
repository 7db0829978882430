/*
 * Draws a show on an evenly stepped clock, so that the frame at a given moment is the same on
 * every run. The seed hashes only the project's numbers and switches. The stepped show takes the
 * worker out of the setup and advances step by step. frameAt() checks its input, runs one stepped
 * show to the wanted step and copies its frame out.
 */
#include "engine/frameat.h"

#include "engine/error.h"
#include "engine/sceneschema.h"

#include <cstdio>
#include <type_traits>

namespace gf
{

namespace
{

// FNV-1a over 32-bit words, byte by byte from the lowest: the same on every system.
class SeedHash
{
public:
    void add(std::uint32_t word)
    {
        // Each byte goes in lowest first, so the hash does not depend on the system's byte order.
        for (int shift = 0; shift < 32; shift += 8) {
            m_hash ^= (word >> shift) & 0xffu;
            m_hash *= 16777619u;
        }
    }
    std::uint32_t value() const { return m_hash; }

private:
    std::uint32_t m_hash = 2166136261u;
};

} // namespace

std::uint32_t showSeed(const ShowSetup& setup)
{
    SeedHash hash;
    const ShowOptions& o = setup.options;
    hash.add(std::uint32_t(setup.scenes.size()));
    hash.add(o.random ? 1u : 0u);
    hash.add(o.clearOldImage ? 1u : 0u);
    hash.add(std::uint32_t(o.speed));
    for (const bool on : o.transitions)
        hash.add(on ? 1u : 0u);
    for (const EngineScene& scene : setup.scenes) {
        // Only int and bool fields are hashed; fields of any other type, such as texts and paths,
        // are left out.
        forEachSceneField(scene, [&hash](const SceneKeyInfo&, const auto& field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>)
                hash.add(std::uint32_t(field));
            else if constexpr (std::is_same_v<T, bool>)
                hash.add(field ? 1u : 0u);
        });
    }
    return hash.value();
}

namespace
{

// The setup as a stepped show plays it: every picture made ready inside the step that wants it.
ShowSetup withoutWorker(ShowSetup setup)
{
    // Each picture is then made ready inside the step that wants it, whatever a worker's timing
    // would be.
    setup.decodeOnWorker = false;
    setup.sceneReady = nullptr;
    return setup;
}

} // namespace

SteppedShow::SteppedShow(ShowSetup setup, Size size, int rate, ShowPictures& pictures,
                         GlyphSource& glyphs, ShowEvents* events)
    : m_rate(rate > 0 ? rate : kFrameAtRate), m_random(showSeed(setup)),
      m_show(withoutWorker(std::move(setup)), Picture(size.width, size.height), pictures, glyphs,
             m_random, events)
{
    m_show.start(0);
}

void SteppedShow::runTo(std::int64_t step)
{
    // From -1, the first pass draws step 0 at 0 ms; runTo(2) at rate 25 advances to 0, 40 and 80
    // ms.
    while (m_step < step && !m_show.over()) {
        ++m_step;
        m_show.advance(msOfStep(m_step));
    }
}

std::int64_t SteppedShow::stepAt(std::int64_t ms) const
{
    // Integer division floors: at rate 25, 99 ms gives 2475 / 1000 = 2, the step at 80 ms.
    return ms < 0 ? -1 : ms * m_rate / 1000;
}

Picture frameAt(ShowSetup setup, Size size, std::int64_t ms, ShowPictures& pictures,
                GlyphSource& glyphs, ShowEvents* events)
{
    if (size.width < 1 || size.height < 1 || size.width > kFrameAtMaxSide ||
        size.height > kFrameAtMaxSide)
        throw EngineError("A frame is drawn at 1 x 1 to " + std::to_string(kFrameAtMaxSide) +
                          " x " + std::to_string(kFrameAtMaxSide) + " pixels, not " +
                          std::to_string(size.width) + " x " + std::to_string(size.height) + ".");
    if (setup.scenes.empty())
        throw EngineError("The show has no scenes to draw a frame of.");
    SteppedShow stepped(std::move(setup), size, kFrameAtRate, pictures, glyphs, events);
    if (stepped.frame().isNull())
        throw EngineError("There is not enough memory for a frame of " +
                          std::to_string(size.width) + " x " + std::to_string(size.height) +
                          " pixels.");
    stepped.runTo(stepped.stepAt(ms < 0 ? 0 : ms));
    // A show that is over with a nonzero exit code had no picture it could show.
    if (stepped.show().over() && stepped.show().exitCode() != 0)
        throw EngineError(kNoPictureCanBeShown);
    // The frame belongs to the stepped show, which ends with this call, so a copy is returned.
    return stepped.frame().copy();
}

void ReportedOnStandardError::report(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed at once, so each line appears as soon as its picture is left out.
    std::fflush(stderr);
}

} // namespace gf
