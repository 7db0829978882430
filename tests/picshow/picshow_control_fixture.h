#pragma once

#include "picshow/PicShow.h"

#include <QImage>
#include <QSignalSpy>
#include <QString>
#include <memory>
#include <vector>

namespace gf::test
{

inline QImage solidImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// True when every pixel of `rect` in `image` is `color`.
inline bool allPixels(const QImage& image, const QRect& rect, QRgb color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != color)
                return false;
    return true;
}

inline bool allPixels(const QImage& image, QRgb color)
{
    return allPixels(image, image.rect(), color);
}

// The events of a control in the order they came, e.g. "start", "progress 4", "complete".
struct EventLog {
    std::vector<QString> events;

    void attach(TCustomPicShow& control)
    {
        QObject::connect(&control, &TCustomPicShow::OnStart,
                         [this](TCustomPicShow*) { events.push_back(QStringLiteral("start")); });
        QObject::connect(&control, &TCustomPicShow::OnProgress, [this](TCustomPicShow* sender) {
            events.push_back(QStringLiteral("progress %1").arg(sender->Progress()));
        });
        QObject::connect(&control, &TCustomPicShow::OnComplete,
                         [this](TCustomPicShow*) { events.push_back(QStringLiteral("complete")); });
    }
    int count(const QString& event) const
    {
        int n = 0;
        for (const QString& e : events)
            n += e == event;
        return n;
    }
    std::vector<int> progressValues() const
    {
        std::vector<int> values;
        for (const QString& e : events)
            if (e.startsWith(QStringLiteral("progress ")))
                values.push_back(e.mid(9).toInt());
        return values;
    }
};

// A small control that steps without waiting: 64 x 48, Delay 0, red colour.
inline std::unique_ptr<TPicShow> smallControl()
{
    auto control = std::make_unique<TPicShow>();
    control->resize(64, 48);
    control->setDelay(0);
    control->setColor(Qt::red);
    return control;
}

// Runs a transition to completion, threaded or not; false if it did not complete in time.
inline bool runToCompletion(TPicShow& control)
{
    QSignalSpy completed(&control, &TCustomPicShow::OnComplete);
    control.Execute();
    if (completed.count() == 0 && control.Busy())
        completed.wait(20000);
    return completed.count() == 1 && !control.Busy();
}

} // namespace gf::test
