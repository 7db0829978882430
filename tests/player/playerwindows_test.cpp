// The preview monitor's picture of the player, made from a built screen saver: the project's
// own preview picture, or its first scene fitted into the monitor over the background. (The
// splash is the engine's Show's, tested with it; the settings window is the player's settings
// view's.)
#include "engine/previewmonitor.h"
#include "engine/showoptions.h"
#include "player/containerpictures.h"
#include "player/screensaverfile.h"
#include "project/projectkeys.h"
#include "tests/output/buildfixture.h"

#include <QImage>

namespace gf::test
{
namespace
{

using namespace gf::ini;

class PlayerWindowsTest : public BuildFixture
{
protected:
    QString picture(const QString& name, const QColor& color, QSize size = QSize(120, 90))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dirs.path("media/" + name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    void oneRedScene()
    {
        addScene(0, picture("red.bmp", Qt::red));
        IniStore p = project();
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::TransitionMode), -2);
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration), 0);
        p.writeBool(section::Pictures, sceneKey(0, SceneKey::ShowCaption), false);
    }
    Picture monitorPicture(const QString& scr)
    {
        ScreenSaverFile file(scr.toStdString(), std::string());
        ContainerPictures pictures(file);
        std::string report;
        Picture shown = previewMonitorPicture(
            [&](PieceRole role, int index, Size box) { return pictures.decode(role, index, box); },
            readShowOptions(file.ini()), [&](const std::string& line) { report += line; });
        EXPECT_EQ(report, "");
        return shown;
    }
};

Pixel pixelOf(const QColor& c)
{
    return rgb(c.red(), c.green(), c.blue());
}

TEST_F(PlayerWindowsTest, PreviewMonitorShowsThePreviewPictureOrTheFirstScene)
{
    oneRedScene();
    project().writeInteger(section::Background, key::BackgroundColor, 0x00ff00);
    {
        const Picture first =
            monitorPicture(buildOutput(request(dirs.path("out/plain.scr")), progress));
        ASSERT_EQ(Size({first.width(), first.height()}), kPreviewMonitorSize);
        EXPECT_EQ(first.pixel(76, 56), pixelOf(Qt::red));
        EXPECT_EQ(first.pixel(0, 56), pixelOf(Qt::green)); // 4:3 fitted into 152 x 112
    }
    project().writeString(section::CustomizePreviewDlg, key::PreviewImage,
                          picture("monitor.bmp", Qt::magenta));
    const Picture own = monitorPicture(buildOutput(request(dirs.path("out/own.scr")), progress));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own.pixel(10, 10), pixelOf(Qt::magenta));
}

} // namespace
} // namespace gf::test
