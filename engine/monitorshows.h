#pragma once

#include "engine/monitorplan.h"
#include "engine/show.h"

#include <memory>
#include <vector>

namespace gf
{

class MonitorSceneOrder;
class SharedPictures;

// The shows of a desk's monitors as its plan has them (planMonitors()), played as one: the same
// scenes beginning together on every monitor, or each monitor its own scenes, or one show for
// all. Each show draws into a frame of its own size; their pictures are decoded once for all.
// A player calls it as it would call one Show, and puts each show's changed box on the monitors
// that show it.
class MonitorShows
{
public:
    // `frames[i]` is where show i of the plan is drawn, of its size. Only the first show (the
    // primary monitor's) tells `events` when scenes appear and the splash ends; the others only
    // report what they cannot show, when they show other scenes. Pictures, glyphs, random
    // source and events must outlive this.
    MonitorShows(const ShowSetup& setup, MonitorChoice choice, std::vector<Picture> frames,
                 ShowPictures& pictures, GlyphSource& glyphs, RandomSource& random,
                 ShowEvents* events);
    ~MonitorShows();
    MonitorShows(const MonitorShows&) = delete;
    MonitorShows& operator=(const MonitorShows&) = delete;

    int count() const { return int(m_shows.size()); }
    Show& show(int i) { return *m_shows.at(std::size_t(i)); }
    const Show& show(int i) const { return *m_shows.at(std::size_t(i)); }

    void start(double nowMs);
    // Takes every show to `nowMs`; the box of each show's frame that changed, by show.
    const std::vector<Box>& advance(double nowMs);
    bool animating() const;
    double wakeAtMs() const;
    void finish(double nowMs);
    // Over when one of the shows is (none of its pictures can be shown, or it was finished).
    bool over() const;
    int exitCode() const;
    // What the primary monitor's show measured.
    const ShowStats& stats() const { return show(0).stats(); }
    // How many pictures were decoded for more than one show (0 with one show).
    int sharedDecodes() const;

private:
    class ReportsOnly;

    MonitorChoice m_choice;
    std::unique_ptr<SharedPictures> m_shared;
    std::unique_ptr<MonitorSceneOrder> m_order;
    std::vector<std::unique_ptr<ShowEvents>> m_quiet;
    std::vector<Box> m_changed;
    // Last: their workers use the members above, and stop first.
    std::vector<std::unique_ptr<Show>> m_shows;
};

} // namespace gf
