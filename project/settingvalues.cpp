/*
 * Gets and sets one field of a Scene or ShowOptions as a QVariant by walking the schema rows and
 * acting on the row whose key matches. Scene lookups compare SceneKey ids. Show options compare
 * the key as a C string and convert std::string fields to and from QString.
 */
#include "project/settingvalues.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace gf
{

QVariant sceneSetting(const Scene& scene, SceneKey key)
{
    // An unknown key leaves this invalid, and setSceneSetting then changes nothing.
    QVariant value;
    forEachSceneField(scene, [&](const SceneKeyInfo& row, const auto& field) {
        if (row.id == key)
            value = QVariant::fromValue(field);
    });
    return value;
}

void setSceneSetting(Scene& scene, SceneKey key, const QVariant& value)
{
    forEachSceneField(scene, [&](const SceneKeyInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if (row.id == key)
            field = value.value<T>();
    });
}

QVariant showOption(const ShowOptions& options, const char* key)
{
    QVariant value;
    bool found = false;
    forEachShowOption(options, [&](const ShowOptionInfo& row, const auto& field) {
        // Rows of other keys are skipped; the walk still visits every row.
        if (std::strcmp(row.key, key) != 0)
            return;
        found = true;
        using T = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
        if constexpr (std::is_same_v<T, std::string>)
            value = QString::fromStdString(field);
        else
            value = QVariant::fromValue(field);
    });
    // An unknown show option is an error here, unlike a scene key, which reads as an empty
    // variant.
    if (!found)
        throw std::logic_error(std::string("no global setting ") + key);
    return value;
}

void setShowOption(ShowOptions& options, const char* key, const QVariant& value)
{
    bool found = false;
    forEachShowOption(options, [&](const ShowOptionInfo& row, auto& field) {
        if (std::strcmp(row.key, key) != 0)
            return;
        found = true;
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>)
            field = value.toString().toStdString();
        else
            field = value.value<T>();
    });
    if (!found)
        throw std::logic_error(std::string("no global setting ") + key);
}

} // namespace gf
