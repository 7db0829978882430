#include "player/showsettings.h"

#include "engine/randomsource.h"
#include "engine/transitionstyles.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/projectkeys.h"
#include "project/scene.h"

#include <algorithm>

namespace gf
{

using namespace gf::ini;

ShowSettings readShowSettings(const IniStore& ini)
{
    ShowSettings s;
    const int count =
        std::clamp(ini.readInteger(section::Picture, key::ImageCount, 0), 0, kMaxEntries);
    for (int n = 0; n < count; ++n) {
        SceneSettings c;
        c.index = n;
        const Scene scene = Scene::read(ini, n);
        c.size = scene.size;
        c.duration = std::clamp(scene.duration, 0, 24 * 3600);
        c.showCaption = scene.showCaption;
        c.captionShadow = scene.captionShadow;
        c.caption = scene.caption;
        QFont font(scene.captionFontName);
        font.setPointSize(std::clamp(scene.captionFontSize, 1, 500));
        font.setBold(scene.bold);
        font.setItalic(scene.italic);
        font.setUnderline(scene.underline);
        font.setStrikeOut(scene.strikeOut);
        c.font = font;
        c.fontColor = colorFromColorRef(scene.fontColor);
        c.captionPosition = scene.captionPosition;
        c.captionX = scene.captionX;
        c.captionY = scene.captionY;
        c.transitionMode = scene.transitionMode;
        s.scenes.push_back(c);
    }
    s.random = ini.readBool(section::Picture, key::ShowImageRandomly, true);
    s.clearOldImage = ini.readBool(section::Picture, key::ClearOldImage, false);
    s.speed = ini.readInteger(section::Transition, key::TransitionStep, 2);
    // Style 0, the cut, is not offered in the tool's lists, so it is never drawn at random.
    for (int style = 1; style < kTransitionStyleCount; ++style) {
        if (ini.readBool(section::Transition, QString::number(style), true))
            s.transitionSet.push_back(style);
    }
    s.backgroundMode = ini.readInteger(section::Background, key::BackgroundMod, 1);
    s.backgroundColor =
        colorFromColorRef(ini.readInteger(section::Background, key::BackgroundColor, 0));
    s.backgroundImageMode = ini.readInteger(section::Background, key::BackgroundImageMode, 1);
    s.exitOnMouseMove = ini.readBool(section::ExitOption, key::ExitOnMouseMove, true);
    s.exitOnMouseClick = ini.readBool(section::ExitOption, key::ExitOnMouseClick, true);
    s.exitOnKeyPress = ini.readBool(section::ExitOption, key::ExitOnKeyPress, true);
    s.splash.fullScreen = ini.readInteger(section::Splash, key::SplashFullScreen, 0) == 1;
    s.splash.seconds = std::clamp(ini.readInteger(section::Splash, key::SplashInterval, 3), 1, 10);
    s.splash.fade = ini.readBool(section::Splash, key::SplashFadeOut, true);
    s.music = readMusicPlaying(ini);
    return s;
}

int stepForSpeed(int speed)
{
    // Speed 2, the default, gives the control's own step of 4: a transition of 25 frames.
    return 2 * std::clamp(speed, 1, 10);
}

int transitionStyleFor(int transitionMode, const std::vector<int>& set, RandomSource& random)
{
    if (transitionMode == -1) {
        if (set.empty())
            return 0;
        return set[std::size_t(random.below(int(set.size())))];
    }
    if (transitionMode >= 0 && transitionMode < kTransitionStyleCount)
        return transitionMode;
    return 0;
}

std::vector<int> showOrder(int count, bool shuffled, RandomSource& random, int previous)
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    if (shuffled) {
        for (int i = count - 1; i > 0; --i)
            std::swap(order[std::size_t(i)], order[std::size_t(random.below(i + 1))]);
        // The last picture of the round before does not open this one: it changes places
        // with one drawn from the rest of the round.
        if (count > 1 && order[0] == previous)
            std::swap(order[0], order[std::size_t(1 + random.below(count - 1))]);
    }
    return order;
}

QRect splashRect(QSize picture, QSize screen, bool fullScreen)
{
    if (picture.isEmpty() || screen.isEmpty())
        return QRect();
    QSize size = picture;
    if (fullScreen || picture.width() > screen.width() || picture.height() > screen.height())
        size = picture.scaled(screen, Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1));
    return QRect(QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
                 size);
}

double splashOpacity(qint64 elapsed, qint64 total, bool fade)
{
    if (!fade)
        return 1.0;
    const double ramp = double(std::clamp<qint64>(total / 3, 1, 1000));
    const double in = double(elapsed) / ramp;
    const double out = double(total - elapsed) / ramp;
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

int captionPixels(int percent, int extent)
{
    return int(std::int64_t(std::clamp(percent, 0, 100)) * extent / 100);
}

} // namespace gf
