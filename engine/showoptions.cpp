/*
 * Fills a show's global settings from the rows of kShowOptionRows. The constructor sets each field
 * from its row's default, reading goes through the templated reader, and showOptionRow finds a row
 * by its key.
 */
#include "engine/showoptions.h"

#include "engine/profileini.h"

#include <cstring>
#include <stdexcept>

namespace gf
{

ShowOptions::ShowOptions()
{
    forEachShowOption(*this, [](const ShowOptionInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            field = sceneNumber(row.def);
        else if constexpr (std::is_same_v<T, bool>)
            field = sceneNumber(row.def) != 0;
        else
            field = T(row.def);
    });
    // Styles 1 to 127 take the transition set's default; style 0, the cut, stays false from the
    // array's zero-initialisation.
    const bool on = sceneNumber(kTransitionSetRow.def) != 0;
    for (std::size_t style = 1; style < transitions.size(); ++style)
        transitions[style] = on;
}

ShowOptions readShowOptions(const ProfileIni& ini)
{
    return readShowOptionsFrom(ini);
}

const ShowOptionInfo& showOptionRow(const char* key)
{
    for (const ShowOptionInfo& row : kShowOptionRows) {
        if (std::strcmp(row.key, key) == 0)
            return row;
    }
    throw std::logic_error(std::string("no global setting ") + key);
}

} // namespace gf
