/*
 * Drives a page's load and save: first the bound controls through the binding table, then the
 * page's own loadOwn or saveOwn. bind() finds each control by object name, so it must be called
 * after the controls exist and carry their names.
 */
#include "options/optionspage.h"

#include "dialogkit/controlbinding.h"
#include "project/settingvalues.h"

namespace gf
{

void OptionsPage::load(const ShowOptions& options)
{
    for (const auto& [control, key] : m_bound)
        setControlValue(control, showOption(options, key));
    loadOwn(options);
}

void OptionsPage::save(ShowOptions& options) const
{
    for (const auto& [control, key] : m_bound)
        setShowOption(options, key, controlValue(control));
    saveOwn(options);
}

void OptionsPage::bind(std::initializer_list<Binding> table)
{
    for (const Binding& b : table)
        m_bound.emplace_back(namedControl(this, b.objectName), b.key);
}

} // namespace gf
