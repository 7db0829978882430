/*
 * Writes ShowOptions back to the store by the engine's option rows, each call inside one IniBatch.
 * writeShowOptions() walks all rows once per requested section, so the keys come out grouped by
 * section in the caller's order. writeTransitionSet() writes one bool key per listed style.
 */
#include "project/showoptionsstore.h"

#include <cstring>
#include <type_traits>

namespace gf
{

void writeShowOptions(IniStore& ini, const ShowOptions& options,
                      std::initializer_list<const char*> sections)
{
    IniBatch batch;
    for (const char* section : sections) {
        forEachShowOption(options, [&](const ShowOptionInfo& row, const auto& field) {
            if (std::strcmp(row.section, section) != 0)
                return;
            // The section and key names come from the row, and its section name equals the
            // requested one.
            const QString s = QString::fromUtf8(row.section);
            const QString k = QString::fromUtf8(row.key);
            using T = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
            if constexpr (std::is_same_v<T, int>)
                ini.writeInteger(s, k, field);
            else if constexpr (std::is_same_v<T, bool>)
                ini.writeBool(s, k, field);
            else
                ini.writeString(s, k, QString::fromStdString(field));
        });
    }
    batch.commit();
}

void writeTransitionSet(IniStore& ini, const ShowOptions& options, const std::vector<int>& styles)
{
    IniBatch batch;
    const QString section = QString::fromUtf8(kTransitionSetRow.section);
    for (int style : styles) {
        // Styles of 0 or below, or past the transitions vector, are skipped; style 0 is never
        // written.
        if (style > 0 && style < int(options.transitions.size()))
            ini.writeBool(section, QString::number(style), options.transitions[std::size_t(style)]);
    }
    batch.commit();
}

} // namespace gf
