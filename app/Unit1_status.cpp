/*
 * Fills three status-bar panels from the project store. Panel 0 shows the scene count and panel 1
 * the music count. Panel 2 says whether a splash image is set and whether the background is in
 * colour or image mode.
 */
#include "app/Unit1.h"

#include "project/projectkeys.h"

namespace gf
{

using namespace gf::ini;

void TForm1::setScenesPanel(int count)
{
    setStatusPanel(0, QString::number(count) + QStringLiteral(" Scenes"));
}

void TForm1::RefreshStatusBar()
{
    setScenesPanel(sceneCount());
    setStatusPanel(1, QString::number(store().readInteger(section::Music, key::MusicCount, 0)) +
                          QStringLiteral(" Musics"));
    const bool splash = !store().readString(section::Splash, key::SplashScreenImage).isEmpty();
    // A missing BackgroundMod reads as 1, so shows "Color Mode Background"; any other value reads
    // as image mode.
    const bool colour = store().readInteger(section::Background, key::BackgroundMod, 1) == 1;
    setStatusPanel(
        2, QString::fromLatin1(splash ? "One Splash Screen" : "No Splash Screen") +
               QStringLiteral(", ") +
               QString::fromLatin1(colour ? "Color Mode Background" : "Image Mode Background"));
}

} // namespace gf
