#pragma once

#include "engine/showoptions.h"

#include <QSize>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gf
{

// The preview boxes of the splash screen and background pages.
inline const QSize kOptionsPreviewBox(188, 141);

// One page of the options dialog: it shows the global settings it holds and puts them back
// into a ShowOptions when the dialog saves. Its plain controls (see
// dialogkit/controlbinding.h) are bound to their keys by one table.
class OptionsPage : public QWidget
{
public:
    explicit OptionsPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Shows the page's settings.
    void load(const ShowOptions& options);
    // Puts the page's settings into `options`.
    void save(ShowOptions& options) const;

protected:
    struct Binding {
        const char* objectName;
        const char* key; // a key of kShowOptionRows
    };
    // Binds plain controls, made before, to their keys.
    void bind(std::initializer_list<Binding> table);

    // The page's own controls: loaded after the plain ones, saved after them.
    virtual void loadOwn(const ShowOptions& options) = 0;
    virtual void saveOwn(ShowOptions& options) const = 0;

private:
    std::vector<std::pair<QWidget*, const char*>> m_bound;
};

} // namespace gf
