#include "properties/previewgeometry.h"

#include <gtest/gtest.h>

using namespace gf;

TEST(PreviewGeometry, TheSmallPreviewPlacesThePictureByItsSizeCode)
{
    struct Case {
        int code;
        QSize picture;
        QSize screen;
        QRect expected;
    };
    const QSize box(260, 195);
    const Case cases[] = {
        // Actual size: the picture's share of the screen, centred.
        {1, {1024, 768}, {1024, 768}, {0, 0, 260, 195}},
        {1, {512, 384}, {1024, 768}, {65, 49, 130, 97}},
        // Larger than the screen: cut on both sides.
        {1, {2048, 1536}, {1024, 768}, {-130, -97, 520, 390}},
        // Stretched: the whole box.
        {2, {400, 800}, {1024, 768}, {0, 0, 260, 195}},
        // Fitted: taller than the box, one pixel wider than the quotient.
        {3, {400, 800}, {1024, 768}, {81, 0, 98, 195}},
        // Fitted: wider than the box.
        {3, {800, 200}, {1024, 768}, {0, 64, 260, 66}},
        // Exactly the box's ratio takes the second rule.
        {3, {800, 600}, {1024, 768}, {0, 0, 261, 195}},
        // Any other code fits too.
        {7, {400, 800}, {1024, 768}, {81, 0, 98, 195}},
        // An empty picture has no place.
        {3, {0, 0}, {1024, 768}, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smallPreviewRect(c.code, c.picture, box, c.screen), c.expected)
            << c.code << " " << c.picture.width() << "x" << c.picture.height();
}
