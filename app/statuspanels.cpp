/*
 * Fills the main window's status panels from the project's stored settings: the scene count, panel
 * 1 with the music count, and panel 2 with whether a splash screen is set and which background
 * mode is chosen.
 */
#include "app/mainwindow.h"

#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"

namespace gf
{

using namespace gf::ini;

void MainWindow::refreshStatusBar()
{
    const IniStore& store = m_project.store();
    setScenesPanel(scenes().count());
    setStatusPanel(1, QString::number(store.readInteger(section::Music, key::MusicCount, 0)) +
                          QStringLiteral(" Musics"));
    const bool splash = !store.readString(section::Splash, key::SplashScreenImage).isEmpty();
    // A missing BackgroundMod reads as 1, so a project that never set it shows Color Mode.
    const bool colour = store.readInteger(section::Background, key::BackgroundMod, 1) == 1;
    setStatusPanel(
        2, QString::fromLatin1(splash ? "One Splash Screen" : "No Splash Screen") +
               QStringLiteral(", ") +
               QString::fromLatin1(colour ? "Color Mode Background" : "Image Mode Background"));
}

} // namespace gf
