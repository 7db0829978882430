#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <thread>
#include <vector>

namespace gf
{

// The scene list's background colour (the button-face colour), also the thumbnail's.
QColor sceneListBackground();

// The 120 x 120 thumbnail of a picture whose full size is fullSize (picture may be reduced).
QImage makeThumbnail(const QImage& picture, const QSize& fullSize);

// Loads the file and makes its thumbnail; throws gf::Error when it cannot be decoded.
QImage loadThumbnail(const QString& path);

// The file-not-found picture "filenotfoundbmp1" (scenes/filenotfound.h) as a 120 x 120
// thumbnail.
QImage fileNotFoundThumbnail();
// The cannot-open picture "cannotopenbmp1" as a 120 x 120 thumbnail: a picture that is there
// but cannot be decoded.
QImage cannotOpenThumbnail();

struct ThumbnailResult {
    enum Status { Ok, Missing, Undecodable } status = Ok;
    QImage thumbnail; // the file-not-found thumbnail for Missing, cannot-open for Undecodable
    QString error;    // the decoder's message for Undecodable
};

// Thumbnails for many files, decoded on all cores, results in the order of paths. A path that
// is not an existing regular file is Missing (folders included). progress(done) is called on
// the calling thread as results complete, in order.
std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress = {});

// Hands each result to take(index, result) on the calling thread, in the order of paths, as
// soon as it and all before it are done, and keeps none of them: a long list of pictures holds
// only the results that wait for the caller, not one full card per picture. No worker starts
// on a path more than 4 x threads + 8 places after the first result not yet handed over.
using ThumbnailTaker = std::function<void(int index, ThumbnailResult& result)>;
void loadThumbnailsInOrder(const QStringList& paths, const ThumbnailTaker& take);

// Starts a thread that runs `work`; throws std::system_error when the system gives no more
// threads, as the std::thread constructor does.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

// loadThumbnails on at most `threads` workers, each started by `start`. When a worker cannot be
// started the work goes on with the workers that did start, or on the calling thread when none
// did. Any other failure to start one ends the started workers and reaches the caller.
std::vector<ThumbnailResult> loadThumbnails(const QStringList& paths,
                                            const std::function<void(int done)>& progress,
                                            int threads, const ThreadStarter& start);

// loadThumbnailsInOrder on at most `threads` workers, as loadThumbnails above.
void loadThumbnailsInOrder(const QStringList& paths, const ThumbnailTaker& take, int threads,
                           const ThreadStarter& start);

} // namespace gf
