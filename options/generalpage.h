#pragma once

#include "options/optionspage.h"

namespace gf
{

// The "General" page: what ends the screen saver, the order and clearing of the pictures, and
// what a desk with several monitors shows.
class GeneralPage : public OptionsPage
{
public:
    explicit GeneralPage(QWidget* parent = nullptr);

private:
    void loadOwn(const ShowOptions&) override {}
    void saveOwn(ShowOptions&) const override {}
};

} // namespace gf
