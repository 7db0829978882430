/*
 * Fills a page's controls from a scene and turns user edits into writes. load() holds a Filling
 * guard so the change signals fired by filling write nothing. bind() connects each control to
 * write() for its key. write() hands the settings to the dialog first, then updates the page's
 * copy of the scene and calls written() for each key.
 */
#include "properties/scenepage.h"

#include "dialogkit/controlbinding.h"
#include "project/settingvalues.h"

namespace gf
{

void ScenePage::load(const Scene& scene)
{
    const Filling filling(*this);
    m_scene = scene;
    loadOwn(scene);
    for (const auto& [control, key] : m_bound)
        setControlValue(control, sceneSetting(scene, key));
}

void ScenePage::bind(std::initializer_list<Binding> table)
{
    for (const Binding& b : table) {
        QWidget* control = namedControl(this, b.objectName);
        const SceneKey key = b.key;
        m_bound.emplace_back(control, key);
        onControlChanged(control, this, [this, control, key] {
            if (filling())
                return;
            write({{key, controlValue(control)}});
        });
    }
}

void ScenePage::write(const Settings& settings)
{
    if (m_filling || !writeSettings)
        return;
    // If this throws, the lines below never run, so the page's scene copy keeps its old values.
    writeSettings(settings);
    for (const auto& [key, value] : settings)
        setSceneSetting(m_scene, key, value);
    for (const auto& [key, value] : settings)
        written(key);
}

} // namespace gf
