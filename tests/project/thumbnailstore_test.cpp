// The thumbnail store gives back every image exactly as it was stored, whatever its size and
// format, through appends, replacements, moves and removals, while a card that differs from the
// first one only in its picture box is kept as that box.
#include "project/thumbnailstore.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace
{

// A 120 x 120 card: the same grey frame, a picture box of its own colour and, for some, a
// gradient so that no two rows are alike.
QImage card(int seed, QImage::Format format = QImage::Format_RGB32, QSize size = {120, 120})
{
    QImage image(size, format);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.fillRect(10, 18, 100, 75, Qt::black);
    for (int y = 0; y < 75 && y < size.height() - 18; ++y)
        p.fillRect(12, 18 + y, 96, 1, QColor((seed * 37 + y) % 256, (seed * 91) % 256, y * 3));
    return image;
}

TEST(ThumbnailStore, GivesBackEveryImageExactlyThroughEveryChange)
{
    QImage clear(120, 120, QImage::Format_ARGB32);
    clear.fill(qRgba(10, 20, 30, 40));
    clear.setPixel(5, 5, qRgba(1, 2, 3, 4));
    QImage other = card(7, QImage::Format_RGB32, {64, 48});
    std::vector<QImage> images = {card(1),  card(2), card(1),
                                  QImage(), clear,   card(3, QImage::Format_ARGB32),
                                  other,    card(4), card(5)};
    // One that differs everywhere from the first card is kept as it is.
    QImage noise(120, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            noise.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    images.push_back(noise);

    gf::ThumbnailStore store;
    for (const QImage& image : images)
        store.append(image);
    ASSERT_EQ(store.size(), int(images.size()));
    for (int i = 0; i < store.size(); ++i) {
        EXPECT_EQ(store.at(i), images[std::size_t(i)]) << i;
        EXPECT_EQ(store.at(i).format(), images[std::size_t(i)].format()) << i;
    }
    EXPECT_TRUE(store.at(-1).isNull());
    EXPECT_TRUE(store.at(store.size()).isNull());

    store.move(0, 5);
    images.insert(images.begin() + 6, images[0]);
    images.erase(images.begin());
    store.removeAt(2);
    images.erase(images.begin() + 2);
    store.replace(1, card(9));
    images[1] = card(9);
    for (int i = 0; i < store.size(); ++i)
        EXPECT_EQ(store.at(i), images[std::size_t(i)]) << i;

    store.clear();
    EXPECT_TRUE(store.isEmpty());
    store.append(card(8));
    EXPECT_EQ(store.at(0), card(8));
}

TEST(ThumbnailStore, ACardUnlikeTheFirstOnlyInItsBoxKeepsOnlyTheBoxAtThreeBytesAPixel)
{
    gf::ThumbnailStore store;
    for (int i = 0; i < 1000; ++i)
        store.append(card(i));
    // The box is 100 x 75 at 3 bytes a pixel; a whole card is 120 x 120 at 4.
    const qint64 box = 100 * 75 * 3, whole = 120 * 120 * 4;
    EXPECT_LE(store.pixelBytes(), 999 * box + 2 * whole);
    EXPECT_EQ(store.at(500), card(500));
    // A fresh image each time: painting on it changes nothing stored.
    QImage painted = store.at(1);
    painted.fill(Qt::red);
    EXPECT_EQ(store.at(1), card(1));
}

} // namespace
