/*
 * Turns a stored number into a MonitorChoice and lays out shows for the monitor areas: one on the
 * primary, one spanning all, or one for each distinct area, with each monitor pointing at its show
 * and offset.
 */
#include "engine/monitorplan.h"

namespace gf
{

MonitorChoice monitorChoice(int value)
{
    switch (value) {
    case 1:
        return MonitorChoice::SameShow;
    case 2:
        return MonitorChoice::OwnOrder;
    case 3:
        return MonitorChoice::AcrossAll;
    default:
        // Covers 0 and every unknown number.
        return MonitorChoice::PrimaryOnly;
    }
}

MonitorPlan planMonitors(const std::vector<Box>& areas, int primary, MonitorChoice choice)
{
    MonitorPlan plan;
    plan.monitors.resize(areas.size());
    if (areas.empty())
        return plan;
    // An out-of-range primary index falls back to the first area.
    if (primary < 0 || primary >= int(areas.size()))
        primary = 0;
    const Box& main = areas[std::size_t(primary)];
    switch (choice) {
    case MonitorChoice::PrimaryOnly:
        plan.shows.push_back(main);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            // Monitors that mirror the primary's area share show 0 from its top left; the others
            // keep show -1.
            if (areas[i] == main)
                plan.monitors[i].show = 0;
        }
        break;
    case MonitorChoice::AcrossAll: {
        Box all;
        for (const Box& a : areas)
            all = all.united(a);
        plan.shows.push_back(all);
        for (std::size_t i = 0; i < areas.size(); ++i)
            plan.monitors[i] = {0, Point{areas[i].l - all.l, areas[i].t - all.t}};
        break;
    }
    case MonitorChoice::SameShow:
    case MonitorChoice::OwnOrder: {
        // The primary monitor's show first, then one for each other area, in the order given.
        std::vector<std::size_t> order{std::size_t(primary)};
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (i != std::size_t(primary))
                order.push_back(i);
        }
        for (const std::size_t i : order) {
            int show = -1;
            for (std::size_t s = 0; s < plan.shows.size() && show < 0; ++s) {
                // An area equal to an earlier one reuses that one's show; from stays (0,0).
                if (plan.shows[s] == areas[i])
                    show = int(s);
            }
            if (show < 0) {
                show = int(plan.shows.size());
                plan.shows.push_back(areas[i]);
            }
            plan.monitors[i].show = show;
        }
        break;
    }
    }
    return plan;
}

} // namespace gf
