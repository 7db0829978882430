#include "scenes/thumbnail.h"

#include "codecs/pictureloader.h"
#include "engine/picturebudget.h"
#include "platform/error.h"
#include "scenes/thumbnailgeometry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace gf
{

QColor sceneListBackground()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(240, 240, 240);
}

namespace
{

QImage drawThumbnail(const QImage& picture, const QSize& fullSize, const QColor& background)
{
    QImage work(thumbnail::kSize, thumbnail::kSize, QImage::Format_RGB32);
    work.fill(background);
    QPainter painter(&work);
    const PixelRect& box = thumbnail::kPictureBox;
    painter.fillRect(box.left, box.top, box.width(), box.height(), Qt::black);
    const QColor shadow(thumbnail::kShadowGrey, thumbnail::kShadowGrey, thumbnail::kShadowGrey);
    for (const BevelStroke& stroke : thumbnailBevelStrokes()) {
        const PixelRect& p = stroke.pixels;
        painter.fillRect(p.left, p.top, p.width(), p.height(),
                         stroke.tone == BevelStroke::Shadow ? shadow : QColor(Qt::white));
    }
    painter.end();

    const QSize size = fullSize.isValid() && !fullSize.isEmpty() ? fullSize : picture.size();
    const PixelRect target = thumbnailPictureRect(size.width(), size.height());
    if (picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return work;
    // Area-averaged reduction, then a plain copy into place.
    const QImage scaled = picture.scaled(target.width(), target.height(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    QPainter placer(&work);
    placer.setCompositionMode(QPainter::CompositionMode_Source);
    placer.drawImage(target.left, target.top, scaled);
    return work;
}

QImage loadThumbnailOn(const QString& path, const QColor& background)
{
    const PixelRect& box = thumbnail::kPictureBox;
    QSize fullSize;
    const QImage picture = loadPictureForBox(path, box.width(), box.height(), &fullSize);
    return drawThumbnail(picture, fullSize, background);
}

} // namespace

QImage makeThumbnail(const QImage& picture, const QSize& fullSize)
{
    return drawThumbnail(picture, fullSize, sceneListBackground());
}

QImage loadThumbnail(const QString& path)
{
    return loadThumbnailOn(path, sceneListBackground());
}

namespace
{

// Runs on a worker thread: everything shared is drawn or read before the workers start.
ThumbnailResult thumbnailOf(const QString& path, const QImage& notFound, const QImage& cannotOpen,
                            const QColor& background)
{
    ThumbnailResult result;
    if (!QFileInfo(path).isFile()) {
        result.status = ThumbnailResult::Missing;
        result.thumbnail = notFound;
        return result;
    }
    try {
        // The decoded picture counts against the memory all decodings may take until its
        // thumbnail is drawn.
        PictureHold hold;
        result.thumbnail = loadThumbnailOn(path, background);
        return result;
    } catch (const Error& e) {
        result.error = e.text();
    } catch (const std::bad_alloc&) {
        result.error = QStringLiteral("Not enough memory to decode %1").arg(path);
    } catch (const std::exception& e) {
        result.error =
            QStringLiteral("Cannot decode %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
    }
    result.status = ThumbnailResult::Undecodable;
    result.thumbnail = cannotOpen;
    return result;
}

} // namespace

std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress)
{
    return loadThumbnails(paths, progress, QThread::idealThreadCount(),
                          [](std::function<void()> work) { return std::thread(std::move(work)); });
}

std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress,
                                            int threads, const ThreadStarter& start)
{
    const int count = static_cast<int>(paths.size());
    std::vector<ThumbnailResult> results(static_cast<std::size_t>(count));
    if (count == 0)
        return results;
    // Drawn here, on the calling thread, and then only shared.
    const QImage notFound = fileNotFoundThumbnail();
    const QImage cannotOpen = cannotOpenThumbnail();
    const QColor background = sceneListBackground();

    // Workers take the next path in turn; the calling thread reports completed results in
    // the order of the paths as soon as each one and all before it are done.
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<char> ready(static_cast<std::size_t>(count), 0);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            ThumbnailResult result = thumbnailOf(paths[i], notFound, cannotOpen, background);
            std::lock_guard<std::mutex> lock(mutex);
            results[static_cast<std::size_t>(i)] = std::move(result);
            ready[static_cast<std::size_t>(i)] = 1;
            finished.notify_one();
        }
    };
    const int workerCount = std::clamp(threads, 1, count);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(workerCount));
    auto joinAll = [&] {
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        for (int w = 0; w < workerCount; ++w)
            workers.push_back(start(work)); // reserved: only the start can throw
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked for: the started ones take every path.
    } catch (...) {
        next = count;
        joinAll();
        throw;
    }

    if (workers.empty()) {
        // Not one thread: the work is done here, reported as it goes.
        for (int i = 0; i < count; ++i) {
            results[static_cast<std::size_t>(i)] =
                thumbnailOf(paths[i], notFound, cannotOpen, background);
            if (progress)
                progress(i + 1);
        }
        return results;
    }

    try {
        for (int done = 0; done < count; ++done) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                finished.wait(lock, [&] { return ready[static_cast<std::size_t>(done)] != 0; });
            }
            if (progress)
                progress(done + 1);
        }
    } catch (...) {
        // The caller gave up (its progress callback threw): hand out no more paths.
        next = count;
        joinAll();
        throw;
    }
    joinAll();
    return results;
}

} // namespace gf
