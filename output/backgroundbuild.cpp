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
    SignalProgress(BackgroundBuild& build, QStringList& warnings)
        : m_build(build), m_warnings(warnings)
    {
    }
    void setMaximum(int maximum) override { emit m_build.maximumChanged(maximum); }
    void setPosition(int position) override { emit m_build.positionChanged(position); }
    // Kept for the end of the build: a box in the middle of it would stand over a progress
    // bar that goes on.
    void warning(const QString& text) override { m_warnings.append(text); }

private:
    BackgroundBuild& m_build;
    QStringList& m_warnings;
};

class SignalVideoProgress : public VideoProgress
{
public:
    SignalVideoProgress(BackgroundBuild& build, std::shared_ptr<std::atomic<bool>> cancel)
        : m_build(build), m_cancel(std::move(cancel))
    {
    }
    void setMaximum(int maximum) override { emit m_build.maximumChanged(maximum); }
    void setPosition(int position) override
    {
        // A signal every frame would flood the window; every tenth of a second of video will do.
        if (position % 3 == 0)
            emit m_build.positionChanged(position);
    }
    bool cancelled() override { return m_cancel->load(); }

private:
    BackgroundBuild& m_build;
    std::shared_ptr<std::atomic<bool>> m_cancel;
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
    run(
        [this, request](Outcome& outcome) {
            SignalProgress progress(*this, outcome.warnings);
            return buildOutput(request, progress);
        },
        request.outputPath);
}

void BackgroundBuild::startVideo(const VideoRequest& request)
{
    if (m_thread)
        return;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    run(
        [this, request, cancel = m_cancel](Outcome& outcome) {
            SignalVideoProgress progress(*this, cancel);
            outcome.cancelled = !makeShowVideo(request, progress);
            return request.outputPath;
        },
        request.outputPath);
}

void BackgroundBuild::startWebPage(const WebPageRequest& request)
{
    if (m_thread)
        return;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    run(
        [this, request, cancel = m_cancel](Outcome& outcome) {
            SignalProgress progress(*this, outcome.warnings);
            WebPageRequest r = request;
            r.stop = [cancel] { return cancel->load(); };
            const QString written = buildWebPage(r, progress);
            outcome.cancelled = written.isEmpty();
            return written;
        },
        request.outputPath);
}

void BackgroundBuild::run(const std::function<QString(Outcome&)>& work, const QString& outputPath)
{
    if (m_thread)
        return;
    auto outcome = std::make_shared<Outcome>();
    m_outcome = outcome;
    m_thread = QThread::create([work, outputPath, outcome] {
        // Nothing may leave the thread: every failure becomes the message the user reads.
        try {
            outcome->text = work(*outcome);
            outcome->ok = true;
        } catch (const Error& e) {
            outcome->text = e.text();
        } catch (const std::exception& e) {
            outcome->text = QStringLiteral("The build of %1 failed: %2")
                                .arg(outputPath, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            outcome->text = QStringLiteral("The build of %1 failed.").arg(outputPath);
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
    for (const QString& text : outcome->warnings)
        emit warned(text);
    if (outcome->ok && outcome->cancelled)
        emit cancelled();
    else if (outcome->ok)
        emit succeeded(outcome->text);
    else
        emit failed(outcome->text);
}

} // namespace gf
