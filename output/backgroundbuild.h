#pragma once

#include "output/buildroutine.h"
#include "output/showvideo.h"
#include "output/webpage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace gf
{

// Runs one build on a thread of its own, so the window that started it keeps painting and
// answering. Progress and the end arrive as signals on the thread that owns this object.
class BackgroundBuild : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundBuild(QObject* parent = nullptr);
    // Waits for a build still running: its files must not be left half written.
    ~BackgroundBuild() override;

    // Starts the build; does nothing while one runs.
    void start(const BuildRequest& request);
    // Starts making a video of the show instead; it can be cancelled.
    void startVideo(const VideoRequest& request);
    // Starts making a web page of the show instead; it can be cancelled.
    void startWebPage(const WebPageRequest& request);
    // Asks a running video or web page to stop: it ends with cancelled(), leaving no file.
    void cancel() { m_cancel->store(true); }
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void maximumChanged(int maximum);
    void positionChanged(int position);
    // Something the user should know about the build, such as a damaged picture it embedded
    // all the same: emitted once the build has ended, before succeeded() or failed().
    void warned(const QString& text);
    // The build wrote `path`.
    void succeeded(const QString& path);
    // The build stopped; `message` names the file and the cause. It removed what it wrote.
    void failed(const QString& message);
    // The video or web page was cancelled; nothing of it is left.
    void cancelled();

private:
    void threadEnded();

    QThread* m_thread = nullptr;
    // Written by the build's thread before it ends, read here once it has.
    struct Outcome {
        bool ok = false;
        bool cancelled = false;
        QString text;
        QStringList warnings;
    };
    void run(const std::function<QString(Outcome&)>& work, const QString& outputPath);
    std::shared_ptr<Outcome> m_outcome;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
};

} // namespace gf
