/*
 * Runs one Show per planned frame and coordinates them as one. With several frames it wraps the
 * picture source in a SharedPictures sized to cover the largest frame, and gives each show a seat
 * in one MonitorSceneOrder, which works together unless each monitor has its own order. Each
 * advance first synchronises scene starts (outside OwnOrder), then advances every show and
 * collects its changed box. The other calls fan out to all shows or combine their answers.
 */
#include "engine/monitorshows.h"

#include "engine/monitorsceneorder.h"
#include "engine/sharedpictures.h"

#include <algorithm>
#include <limits>

namespace gf
{

// What a show on another monitor tells: only the pictures it cannot show.
class MonitorShows::ReportsOnly : public ShowEvents
{
public:
    explicit ReportsOnly(ShowEvents& events) : m_events(events) {}
    void report(const std::string& line) override { m_events.report(line); }

private:
    ShowEvents& m_events;
};

MonitorShows::MonitorShows(const ShowSetup& setup, MonitorChoice choice,
                           std::vector<Picture> frames, ShowPictures& pictures, GlyphSource& glyphs,
                           RandomSource& random, ShowEvents* events)
    : m_choice(choice)
{
    // With no frames one default frame is made, so there is always at least one show.
    const int n = std::max(int(frames.size()), 1);
    frames.resize(std::size_t(n));
    ShowPictures* source = &pictures;
    if (n > 1) {
        Size cover;
        for (const Picture& f : frames)
            cover = {std::max(cover.width, f.width()), std::max(cover.height, f.height())};
        const bool together = choice != MonitorChoice::OwnOrder;
        m_shared = std::make_unique<SharedPictures>(pictures, cover, together ? n : 1, n);
        source = m_shared.get();
        m_order = std::make_unique<MonitorSceneOrder>(
            n, together ? MonitorSceneOrder::Kind::Together : MonitorSceneOrder::Kind::Apart,
            setup.options.random, random);
    }
    m_changed.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ShowSetup own = setup;
        ShowEvents* told = events;
        if (i > 0) {
            // Only show 0 hears every event. In OwnOrder the others get a wrapper that passes on
            // only reports, and m_quiet owns it.
            told = nullptr;
            if (events && choice == MonitorChoice::OwnOrder) {
                m_quiet.push_back(std::make_unique<ReportsOnly>(*events));
                told = m_quiet.back().get();
            }
        }
        if (m_order)
            own.choices = &m_order->seat(i);
        m_shows.push_back(std::make_unique<Show>(std::move(own), std::move(frames[std::size_t(i)]),
                                                 *source, glyphs, random, told));
    }
}

MonitorShows::~MonitorShows()
{
    // The shows' workers stop before the pictures and choices they use go.
    m_shows.clear();
}

void MonitorShows::start(double nowMs)
{
    for (auto& s : m_shows)
        s->start(nowMs);
}

const std::vector<Box>& MonitorShows::advance(double nowMs)
{
    if (m_shows.size() > 1 && m_choice != MonitorChoice::OwnOrder) {
        // The same scene begins on every monitor at once, when every show has it ready.
        bool all = true;
        for (auto& s : m_shows)
            all = s->readyToBegin(nowMs) && all;
        for (auto& s : m_shows)
            s->holdScenes(!all);
    }
    for (std::size_t i = 0; i < m_shows.size(); ++i)
        m_changed[i] = m_shows[i]->advance(nowMs);
    return m_changed;
}

bool MonitorShows::animating() const
{
    return std::any_of(m_shows.begin(), m_shows.end(),
                       [](const auto& s) { return s->animating(); });
}

double MonitorShows::wakeAtMs() const
{
    double at = std::numeric_limits<double>::infinity();
    for (const auto& s : m_shows)
        at = std::min(at, s->wakeAtMs());
    return at;
}

void MonitorShows::finish(double nowMs)
{
    for (auto& s : m_shows)
        s->finish(nowMs);
}

bool MonitorShows::over() const
{
    return std::any_of(m_shows.begin(), m_shows.end(), [](const auto& s) { return s->over(); });
}

int MonitorShows::exitCode() const
{
    for (const auto& s : m_shows) {
        // The first over show with a nonzero code, in show order, decides.
        if (s->over() && s->exitCode() != 0)
            return s->exitCode();
    }
    return 0;
}

int MonitorShows::sharedDecodes() const
{
    return m_shared ? m_shared->decoded() : 0;
}

} // namespace gf
