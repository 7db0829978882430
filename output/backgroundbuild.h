#pragma once

#include "output/buildroutine.h"

#include <QObject>
#include <QString>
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
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void maximumChanged(int maximum);
    void positionChanged(int position);
    // The build wrote `path`.
    void succeeded(const QString& path);
    // The build stopped; `message` names the file and the cause. It removed what it wrote.
    void failed(const QString& message);

private:
    void threadEnded();

    QThread* m_thread = nullptr;
    // Written by the build's thread before it ends, read here once it has.
    struct Outcome {
        bool ok = false;
        QString text;
    };
    std::shared_ptr<Outcome> m_outcome;
};

} // namespace gf
