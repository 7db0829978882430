#pragma once

#include "engine/showoptions.h"
#include "project/inistore.h"

#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

namespace gf
{

// The store read as the engine's settings table reads an INI text: the tool's thin adapter to
// ShowOptions.
struct ShowOptionsStoreReader {
    const IniStore& ini;
    static QString q(const char* text) { return QString::fromUtf8(text); }
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    template <typename Key> int readInteger(const char* section, const Key& key, int def) const
    {
        return ini.readInteger(q(section), q(key), def);
    }
    template <typename Key> bool readBool(const char* section, const Key& key, bool def) const
    {
        return ini.readBool(q(section), q(key), def);
    }
    template <typename Key>
    std::string readString(const char* section, const Key& key, const std::string& def) const
    {
        return ini.readString(q(section), q(key), q(def)).toStdString();
    }
};

// The project's global settings, each by its row of the engine's table.
inline ShowOptions readShowOptions(const IniStore& ini)
{
    return readShowOptionsFrom(ShowOptionsStoreReader{ini});
}

// Writes the settings of the given sections, section by section in the order given and each
// by its row of the engine's table, in the row's type.
void writeShowOptions(IniStore& ini, const ShowOptions& options,
                      std::initializer_list<const char*> sections);

// Writes the transition set's keys "N" of [Transition] for the given styles, in that order.
void writeTransitionSet(IniStore& ini, const ShowOptions& options, const std::vector<int>& styles);

} // namespace gf
