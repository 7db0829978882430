/*
 * Tests gf::loadThumbnails, which decodes picture paths on worker threads and returns one
 * ThumbnailResult per path in list order, calling a progress callback on the caller's thread. It
 * also tests gf::loadThumbnailsInOrder, which hands each result to a taker in path order. The
 * tests cover status and placeholder thumbnails for missing and undecodable files, order when
 * workers finish out of order, how far workers run ahead of a slow taker, and exceptions from the
 * callbacks and the thread starter. A last test covers the shared PictureBudget that bounds how
 * much decoding may hold at once.
 */
#include "codecs/pictureloader.h"
#include "engine/picturebudget.h"
#include "scenes/thumbnail.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using gf::ThumbnailResult;

class LoadThumbnails : public gf::test::FoldersTest
{
protected:
    // A picture of one colour; the thumbnail's centre shows that colour.
    QString picture(const QString& name, const QColor& colour, const char* format)
    {
        // Solid 80 x 60 pictures encoded by Qt itself, so any format Qt writes can be fed to the
        // loader.
        return dirs.writeFile(name,
                              gf::test::encodeWithQt(gf::test::solid(80, 60, colour), format));
    }
};

QColor centreOf(const QImage& thumbnail)
{
    return thumbnail.pixelColor(60, 56);
}

TEST_F(LoadThumbnails, KeepsTheOrderAndTellsMissingAndUndecodableApart)
{
    QDir(dirs.root()).mkdir("folder");
    // A folder counts as Missing like an absent file; bytes that do not decode, and PNG content
    // under a .bmp name, count as Undecodable.
    const QStringList paths = {
        picture("red.jpg", QColor(220, 20, 20), "jpg"),
        dirs.root() + "missing.jpg",
        dirs.root() + "folder",
        dirs.writeFile("corrupt.jpg", "\xFF\xD8\xFF\xC0 this is not a frame"),
        picture("blue.bmp", QColor(20, 20, 220), "bmp"),
        dirs.writeFile("png.bmp", gf::test::encodeWithQt(gf::test::solid(8, 8, Qt::green), "png")),
    };
    std::vector<int> reported;
    const Qt::HANDLE caller = QThread::currentThreadId();
    // Set to false if any progress call arrives on another thread.
    bool onCaller = true;
    const std::vector<ThumbnailResult> results = gf::loadThumbnails(paths, [&](int done) {
        reported.push_back(done);
        onCaller = onCaller && QThread::currentThreadId() == caller;
    });

    ASSERT_EQ(results.size(), 6u);
    const ThumbnailResult::Status expected[] = {
        ThumbnailResult::Ok,          ThumbnailResult::Missing, ThumbnailResult::Missing,
        ThumbnailResult::Undecodable, ThumbnailResult::Ok,      ThumbnailResult::Undecodable};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(results[i].status, expected[i]) << i;

    // JPEG is lossy, so its red is compared within 8; the BMP colour must match exactly.
    EXPECT_NEAR(centreOf(results[0].thumbnail).red(), 220, 8);
    EXPECT_EQ(centreOf(results[4].thumbnail), QColor(20, 20, 220));
    // Loading in a batch gives the same image as loading that one path alone.
    EXPECT_EQ(results[0].thumbnail, gf::loadThumbnail(paths[0]));
    for (int i : {1, 2})
        EXPECT_EQ(results[i].thumbnail, gf::fileNotFoundThumbnail()) << i;
    for (int i : {3, 5})
        EXPECT_EQ(results[i].thumbnail, gf::cannotOpenThumbnail()) << i;
    // A missing file carries no error text, while an undecodable one names its path and, for the
    // broken JPEG, the decoder's message.
    EXPECT_TRUE(results[1].error.isEmpty());
    EXPECT_TRUE(results[3].error.contains(paths[3])) << results[3].error.toStdString();
    EXPECT_TRUE(results[3].error.contains("Bogus marker length")) << results[3].error.toStdString();
    EXPECT_TRUE(results[5].error.contains(paths[5])) << results[5].error.toStdString();

    // One progress call per path, counting completed paths from 1 up to 6.
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(onCaller);
}

TEST_F(LoadThumbnails, ManyPicturesComeBackInTheirOrder)
{
    QStringList paths;
    for (int i = 0; i < 24; ++i) {
        // Every third one is larger, so workers finish out of order.
        const int size = i % 3 == 0 ? 1200 : 40;
        paths << dirs.writeFile(
            QStringLiteral("p%1.bmp").arg(i),
            gf::test::encodeWithQt(gf::test::solid(size, size * 3 / 4, QColor(i * 10, 0, 0)),
                                   "bmp"));
    }
    int calls = 0;
    const std::vector<ThumbnailResult> results = gf::loadThumbnails(paths, [&](int) { ++calls; });
    ASSERT_EQ(results.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(results[i].status, ThumbnailResult::Ok);
        EXPECT_EQ(centreOf(results[i].thumbnail), QColor(i * 10, 0, 0)) << i;
    }
    EXPECT_EQ(calls, 24);
}

// The workers stay a few paths ahead of a caller that takes the results more slowly than they
// come: each file is written only when the caller has taken the result far enough before it,
// so a worker that ran further ahead would find it missing.
TEST_F(LoadThumbnails, InOrderWorkersStayAFewPathsAheadOfTheCaller)
{
    // ahead is 4 * 2 + 8 = 16, and files p0 to p16 exist at the start. Taking result i writes p(i
    // + 17), so a worker that read p(i + 17) before result i was taken would get Missing and fail
    // the status check.
    const int threads = 2, ahead = 4 * threads + 8, count = 60;
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << dirs.root() + QStringLiteral("p%1.bmp").arg(i);
    const QByteArray bytes = gf::test::encodeWithQt(gf::test::solid(80, 60, Qt::red), "bmp");
    for (int i = 0; i <= ahead; ++i)
        dirs.writeFile(QStringLiteral("p%1.bmp").arg(i), bytes);
    std::vector<int> taken;
    gf::loadThumbnailsInOrder(
        paths,
        [&](int i, ThumbnailResult& r) {
            taken.push_back(i);
            EXPECT_EQ(r.status, ThumbnailResult::Ok) << i;
            if (i + ahead + 1 < count)
                dirs.writeFile(QStringLiteral("p%1.bmp").arg(i + ahead + 1), bytes);
        },
        threads, [](std::function<void()> work) { return std::thread(std::move(work)); });
    ASSERT_EQ(int(taken.size()), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(taken[std::size_t(i)], i);
}

// A caller that gives up while workers wait for it ends the batch instead of hanging.
TEST_F(LoadThumbnails, InOrderTakerThatThrowsReleasesTheWaitingWorkers)
{
    QStringList paths;
    const QString one = picture("one.bmp", Qt::blue, "bmp");
    for (int i = 0; i < 200; ++i)
        paths << one;
    int calls = 0;
    // All 200 paths name the same file, and the taker throws on its first result. The exception
    // must leave loadThumbnailsInOrder rather than the call waiting on workers with results still
    // to hand over.
    EXPECT_THROW(gf::loadThumbnailsInOrder(
                     paths,
                     [&](int, ThumbnailResult&) {
                         ++calls;
                         throw std::runtime_error("stop");
                     },
                     2, [](std::function<void()> work) { return std::thread(std::move(work)); }),
                 std::runtime_error);
    // One call shows that no later result reached the taker after it threw.
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadThumbnails, NoPathsNoWork)
{
    bool called = false;
    EXPECT_TRUE(gf::loadThumbnails({}, [&](int) { called = true; }).empty());
    EXPECT_FALSE(called);
}

TEST_F(LoadThumbnails, AProgressThatThrowsStopsTheBatchCleanly)
{
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << picture(QStringLiteral("p%1.jpg").arg(i), Qt::gray, "jpg");
    EXPECT_THROW(gf::loadThumbnails(paths,
                                    [](int done) {
                                        if (done == 2)
                                            throw std::runtime_error("cancelled");
                                    }),
                 std::runtime_error);
}

TEST_F(LoadThumbnails, FewerThreadsThanAskedForStillDoAllTheWork)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << picture(QStringLiteral("p%1.bmp").arg(i), QColor(i * 30, 0, 0), "bmp");
    const std::system_error noThread =
        std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    struct Case {
        int asked;
        int started; // the start after these throws
    } cases[] = {{4, 2}, {4, 1}, {3, 0}};
    for (const Case& c : cases) {
        int starts = 0;
        // Once `started` threads are running, the starter throws a system_error with
        // resource_unavailable_try_again. In the {3, 0} case no worker starts at all, yet the
        // batch must still load all six pictures with progress on the caller's thread.
        const gf::ThreadStarter start = [&](std::function<void()> work) {
            if (starts == c.started)
                throw noThread;
            ++starts;
            return std::thread(std::move(work));
        };
        std::vector<int> reported;
        const Qt::HANDLE caller = QThread::currentThreadId();
        bool onCaller = true;
        const std::vector<ThumbnailResult> results = gf::loadThumbnails(
            paths,
            [&](int done) {
                reported.push_back(done);
                onCaller = onCaller && QThread::currentThreadId() == caller;
            },
            c.asked, start);
        ASSERT_EQ(results.size(), 6u) << c.asked << " " << c.started;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(results[i].status, ThumbnailResult::Ok) << c.started << ": " << i;
            EXPECT_EQ(centreOf(results[i].thumbnail), QColor(i * 30, 0, 0)) << c.started;
        }
        EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.started;
        EXPECT_TRUE(onCaller) << c.started;
    }
}

TEST_F(LoadThumbnails, AnotherFailureToStartAThreadReachesTheCaller)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << picture(QStringLiteral("p%1.jpg").arg(i), Qt::gray, "jpg");
    int starts = 0;
    // Unlike the resource error above, bad_alloc from the third start is not absorbed: it leaves
    // loadThumbnails, and no progress call is made before it does.
    const gf::ThreadStarter start = [&](std::function<void()> work) {
        if (starts == 2)
            throw std::bad_alloc();
        ++starts;
        return std::thread(std::move(work));
    };
    bool called = false;
    // The two started workers are finished before the error leaves.
    EXPECT_THROW(gf::loadThumbnails(
                     paths, [&](int) { called = true; }, 4, start),
                 std::bad_alloc);
    EXPECT_FALSE(called);
}

} // namespace

namespace
{

TEST_F(LoadThumbnails, ParallelDecodingStaysWithinTheSharedBudget)
{
    // Room for two of these pictures at once, whatever the number of workers.
    const QSize size(1200, 900);
    // one is the cost of a single 1200 x 900 RGB32 picture. A total of 2.5 times that admits two
    // at once, so the peak must lie between one and two pictures even with four workers.
    const qint64 one = gf::pictureCost(size, QImage::Format_RGB32);
    gf::PictureBudget& budget = gf::PictureBudget::shared();
    const qint64 previous = budget.total();
    budget.setTotal(one * 2 + one / 2);
    budget.resetPeak();
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << dirs.writeFile(
            QStringLiteral("p%1.bmp").arg(i),
            gf::test::encodeWithQt(
                gf::test::solid(size.width(), size.height(), QColor(i * 20, 0, 0)), "bmp"));
    const std::vector<ThumbnailResult> results = gf::loadThumbnails(
        paths, nullptr, 4, [](std::function<void()> work) { return std::thread(std::move(work)); });
    // The shared budget is restored before the checks, so later tests see the old total.
    budget.setTotal(previous);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(centreOf(results[i].thumbnail), QColor(i * 20, 0, 0)) << i;
    EXPECT_GE(budget.peak(), one);
    EXPECT_LE(budget.peak(), one * 2);
    // Every decode's share is handed back by the time the batch returns.
    EXPECT_EQ(budget.inUse(), 0);
}

} // namespace
