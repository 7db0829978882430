#include "app/Unit1.h"

// Commands whose windows and work are not built yet. Each moves to the file of its feature
// when that feature arrives.

namespace gf
{

void TForm1::OptionsMenuClick() {}
void TForm1::General1Click() {}
void TForm1::SplashScreen1Click() {}
void TForm1::Background1Click() {}
void TForm1::Musics1Click() {}
void TForm1::ransitionEffects1Click() {}

void TForm1::CustomizeSettingWindow1Click() {}
void TForm1::CustomizePreviewMonitor1Click() {}
void TForm1::ScreenSaverBuildingWizard1Click() {}

void TForm1::ipoftheDay1Click() {}
void TForm1::About1Click() {}

} // namespace gf
