#include "app/Unit1.h"

// Commands whose windows and work are not built yet. Each moves to the file of its feature
// when that feature arrives.

namespace gf
{

void TForm1::NewScreenSaverProject1Click() {}
void TForm1::Load1Click() {}
void TForm1::SaveCurrentScreenSaverProject1Click() {}
void TForm1::SaveScreenSaverProjectAs1Click() {}
void TForm1::OpenProjectByPath(const QString&, bool) {}

void TForm1::AddNewImage1Click() {}
void TForm1::ChangeImageFile1Click() {}
void TForm1::DeleteSelectedImage1Click() {}
void TForm1::RemoveAll2Click() {}
void TForm1::MoveToTheNextPosition1Click() {}
void TForm1::MoveToThePreviousPosition1Click() {}
void TForm1::ReloadAllImages1Click() {}
void TForm1::PreviewImageInFullScreen1Click() {}
void TForm1::ListView1DblClick() {}

void TForm1::OptionsMenuClick() {}
void TForm1::General1Click() {}
void TForm1::SplashScreen1Click() {}
void TForm1::Background1Click() {}
void TForm1::Musics1Click() {}
void TForm1::ransitionEffects1Click() {}

void TForm1::PreviewScreenSaver1Click() {}
void TForm1::CustomizeSettingWindow1Click() {}
void TForm1::CustomizePreviewMonitor1Click() {}
void TForm1::ScreenSaverBuildingWizard1Click() {}

void TForm1::ipoftheDay1Click() {}
void TForm1::About1Click() {}

} // namespace gf
