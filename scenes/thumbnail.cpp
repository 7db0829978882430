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

namespace
{

std::thread startThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

} // namespace

std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress)
{
    return loadThumbnails(paths, progress, QThread::idealThreadCount(), startThread);
}

void loadThumbnailsInOrder(const QStringList& paths, const ThumbnailTaker& take)
{
    loadThumbnailsInOrder(paths, take, QThread::idealThreadCount(), startThread);
}

std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress,
                                            int threads, const ThreadStarter& start)
{
    std::vector<ThumbnailResult> results(static_cast<std::size_t>(paths.size()));
    loadThumbnailsInOrder(
        paths,
        [&](int index, ThumbnailResult& result) {
            results[static_cast<std::size_t>(index)] = std::move(result);
            if (progress)
                progress(index + 1);
        },
        threads, start);
    return results;
}

void loadThumbnailsInOrder(const QStringList& paths, const ThumbnailTaker& take, int threads,
                           const ThreadStarter& start)
{
    const int count = static_cast<int>(paths.size());
    if (count == 0)
        return;
    // Drawn here, on the calling thread, and then only shared.
    const QImage notFound = fileNotFoundThumbnail();
    const QImage cannotOpen = cannotOpenThumbnail();
    const QColor background = sceneListBackground();

    // Workers take the next path in turn and leave the result in its slot; the calling thread
    // hands the results over in the order of the paths as soon as each one and all before it
    // are done, emptying each slot as it goes. A worker does not run more than `window` paths
    // ahead of what was handed over, so that the cards waiting for the caller stay few when
    // decoding is faster than the caller takes them (many small pictures).
    const int workerCount = std::clamp(threads, 1, count);
    const int window = 4 * workerCount + 8;
    std::mutex mutex;
    std::condition_variable finished;
    std::condition_variable handedOver;
    int handed = 0;
    bool stopping = false;
    std::vector<ThumbnailResult> waiting(static_cast<std::size_t>(count));
    std::vector<char> ready(static_cast<std::size_t>(count), 0);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                handedOver.wait(lock, [&] { return stopping || i < handed + window; });
                if (stopping)
                    return;
            }
            ThumbnailResult result = thumbnailOf(paths[i], notFound, cannotOpen, background);
            std::lock_guard<std::mutex> lock(mutex);
            waiting[static_cast<std::size_t>(i)] = std::move(result);
            ready[static_cast<std::size_t>(i)] = 1;
            finished.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(workerCount));
    // Ends the work early: no more paths are handed out and waiting workers give up.
    auto stopAll = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        next = count;
        handedOver.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        for (int w = 0; w < workerCount; ++w)
            workers.push_back(start(work)); // reserved: only the start can throw
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked for: the started ones take every path.
    } catch (...) {
        stopAll();
        throw;
    }

    if (workers.empty()) {
        // Not one thread: the work is done here, handed over as it goes.
        for (int i = 0; i < count; ++i) {
            ThumbnailResult result = thumbnailOf(paths[i], notFound, cannotOpen, background);
            take(i, result);
        }
        return;
    }

    try {
        for (int done = 0; done < count; ++done) {
            ThumbnailResult result;
            {
                std::unique_lock<std::mutex> lock(mutex);
                finished.wait(lock, [&] { return ready[static_cast<std::size_t>(done)] != 0; });
                result = std::move(waiting[static_cast<std::size_t>(done)]);
                handed = done + 1;
            }
            handedOver.notify_all();
            take(done, result);
        }
    } catch (...) {
        // The caller gave up (its callback threw): hand out no more paths.
        stopAll();
        throw;
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace gf
