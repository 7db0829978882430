#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

namespace gf
{

// "About Glimmerfold": the banner, the version from the one version
// string, the platforms, the product's web page as a link opened by the desktop's browser,
// and Close. There is no close box; Escape closes it as Close does.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // "Glimmerfold Version 1.2".
    static QString versionText();
    // The 345 x 129 banner, drawn once.
    static QImage banner();

    // Label3's click: opens the web page through the shell.
    void openWebPage();
};

} // namespace gf
