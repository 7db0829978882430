#pragma once

#include "engine/geometry.h"

#include <vector>

namespace gf
{

// What a desk with several monitors shows ([Picture] Monitors).
enum class MonitorChoice {
    PrimaryOnly = 0, // the show on the primary monitor, the others black
    SameShow = 1,    // every monitor the same scenes at the same moments
    OwnOrder = 2,    // every monitor its own scenes, never one that another shows at once
    AcrossAll = 3,   // one show over the box holding every monitor, each showing its part
};

// The choice a stored value stands for; an unknown value is the primary monitor only.
MonitorChoice monitorChoice(int value);

// Which shows are drawn for a desk of monitors, and where each monitor finds its pixels.
struct MonitorPlan {
    // Each show's place on the desktop; its frame is of that size. The first is the one on the
    // primary monitor (the one whose events a player hears).
    std::vector<Box> shows;
    // What a monitor shows: part of show `show` (-1: nothing, the monitor stays black), whose
    // frame holds the monitor's top left pixel at `from`.
    struct Part {
        int show = -1;
        Point from;
    };
    std::vector<Part> monitors; // one for each monitor, in the order given
};

// The plan for monitors at `areas` (desktop pixels, in any order; `primary` indexes the
// primary one). A monitor with the very area of one before it (a mirrored screen) shows the
// same part as that one.
MonitorPlan planMonitors(const std::vector<Box>& areas, int primary, MonitorChoice choice);

} // namespace gf
