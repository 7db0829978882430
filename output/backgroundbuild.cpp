#include "output/backgroundbuild.h"

#include "platform/error.h"

#include <QThread>
#include <exception>

namespace gf
{

namespace
{
// Hands the build's progress on as signals; they cross to the window's thread queued.
class SignalProgress : public BuildProgress
{
public:
    explicit SignalProgress(BackgroundBuild& build) : m_build(build) {}
    void setMaximum(int maximum) override { emit m_build.maximumChanged(maximum); }
    void setPosition(int position) override { emit m_build.positionChanged(position); }

private:
    BackgroundBuild& m_build;
};
} // namespace

BackgroundBuild::BackgroundBuild(QObject* parent) : QObject(parent) {}

BackgroundBuild::~BackgroundBuild()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundBuild::start(const BuildRequest& request)
{
    if (m_thread)
        return;
    auto outcome = std::make_shared<Outcome>();
    m_outcome = outcome;
    m_thread = QThread::create([this, request, outcome] {
        // Nothing may leave the thread: every failure becomes the message the user reads.
        try {
            SignalProgress progress(*this);
            outcome->text = buildOutput(request, progress);
            outcome->ok = true;
        } catch (const Error& e) {
            outcome->text = e.text();
        } catch (const std::exception& e) {
            outcome->text = QStringLiteral("The build of %1 failed: %2")
                                .arg(request.outputPath, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            outcome->text = QStringLiteral("The build of %1 failed.").arg(request.outputPath);
        }
    });
    // finished() is emitted on the build's thread after its last progress signal; queued, it
    // arrives here after them.
    connect(m_thread, &QThread::finished, this, &BackgroundBuild::threadEnded,
            Qt::QueuedConnection);
    m_thread->start();
}

void BackgroundBuild::threadEnded()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
    if (outcome->ok)
        emit succeeded(outcome->text);
    else
        emit failed(outcome->text);
}

} // namespace gf
