#pragma once

#include "project/scene.h"

#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gf
{

// One page of the properties dialog: it shows a scene's settings and hands every change the
// user makes to the dialog, which writes it into the shown scene at once. Its plain controls
// (see dialogkit/controlbinding.h) are bound to their scene key by one table.
class ScenePage : public QWidget
{
public:
    using Settings = std::vector<std::pair<SceneKey, QVariant>>;

    explicit ScenePage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Shows the scene's settings; showing writes nothing.
    void load(const Scene& scene);

    // Set by the dialog: writes settings of the shown scene, together, and marks the project
    // changed. May throw gf::Error; the page's slots run through the command guard.
    std::function<void(const Settings&)> writeSettings;

protected:
    struct Binding {
        const char* objectName;
        SceneKey key;
    };
    // Binds plain controls, made before, to their keys: each shows its key on load() and writes
    // it when the user changes it.
    void bind(std::initializer_list<Binding> table);

    // The page's own controls, shown before the plain ones.
    virtual void loadOwn(const Scene& scene) = 0;
    // After a setting of the page was written.
    virtual void written(SceneKey key) { (void)key; }

    // Writes settings unless the page is filling its controls.
    void write(const Settings& settings);
    bool filling() const { return m_filling; }
    // The scene as shown, with the changes written since.
    const Scene& scene() const { return m_scene; }

    // Holds writes back while controls are filled.
    class Filling
    {
    public:
        explicit Filling(ScenePage& page) : m_page(page), m_was(page.m_filling)
        {
            page.m_filling = true;
        }
        ~Filling() { m_page.m_filling = m_was; }

    private:
        ScenePage& m_page;
        bool m_was;
    };

private:
    std::vector<std::pair<QWidget*, SceneKey>> m_bound;
    Scene m_scene;
    bool m_filling = false;
};

} // namespace gf
