// What the control repaints while a transition runs: the screen must always end up showing the
// frame, and a wipe repaints only the strip it moved on.

#include "tests/picshow/picshow_control_fixture.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace gf
{
namespace
{

using test::solidImage;

// The areas the control was asked to paint, frame by frame.
struct PaintLog : QObject {
    std::vector<QRegion> painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// A picture whose every pixel differs from its neighbours, so a stale pixel shows.
QImage patterned(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return image;
}

// What the screen shows of the control's window.
QImage onScreen(QWidget& window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(PicShowRepaint, TheScreenShowsEveryFrameWhateverTheStyle)
{
    // A wipe, a sliding style, a bars shape, a random shape and a fade, each frame by frame.
    for (int style : {5, 3, 60, 123, 118}) {
        auto control = test::smallControl();
        control->resize(160, 120);
        control->setManual(true);
        control->setStyle(style);
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
        control->setPicture(solidImage(QSize(160, 120), Qt::darkGreen));
        control->Execute();
        control->setProgress(100);
        control->Stop();
        control->setPicture(patterned(QSize(160, 120)));
        control->Execute();
        for (int p = 7; p <= 100; p += 7) {
            control->setProgress(p);
            ASSERT_EQ(onScreen(*control), control->frameBitmap())
                << "style " << style << " at p " << p;
        }
        control->Stop();
    }
}

TEST(PicShowRepaint, AWipeRepaintsOnlyTheStripItMovedOn)
{
    auto control = test::smallControl();
    control->resize(400, 100);
    control->setManual(true);
    control->setStyle(5); // reveal from the left
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    control->setPicture(patterned(QSize(400, 100)));
    control->Execute();
    control->setProgress(50);
    PaintLog log;
    control->installEventFilter(&log);
    control->setProgress(60);
    ASSERT_EQ(log.painted.size(), 1u);
    // From 200 to 240 pixels revealed: a 40-pixel strip, not the 240 pixels on show.
    const QRect strip = log.painted.front().boundingRect();
    EXPECT_EQ(strip, QRect(200, 0, 40, 100));
    control->Stop();
}

} // namespace
} // namespace gf
