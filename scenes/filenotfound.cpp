/*
 * Draws the pictures shown for a scene whose file is missing or cannot be decoded, each in a 102 x
 * 77 and a 260 x 195 size, plus a thumbnail made from the smaller one. Each public function draws
 * its image once, on first call, into a function-local static and returns it afterwards.
 * fileNotFoundResource maps four resource names onto those images. drawCard fills the whole bitmap
 * with diagonal stripes and lays a grey card over all but the border. It then centres a bold title
 * above a word-wrapped body.
 */
#include "scenes/filenotfound.h"

#include "scenes/thumbnail.h"

#include <QFont>
#include <QPainter>

#include <cstring>

namespace gf
{

namespace
{

// Pixel sizes of one card image; the sizes used are 102 x 77 and 260 x 195.
struct CardStyle {
    int width, height;
    int border;      // width of the striped border
    int stripe;      // width of one stripe along the border
    int titlePixels; // letter heights
    int textPixels;
};

// What a card says and the colours of its border.
struct CardText {
    QString title;
    QString body;
    QColor stripe;
};

CardText notFoundText()
{
    return {QStringLiteral("File not found"),
            QStringLiteral("Open the scene settings to locate the file manually."),
            QColor(255, 204, 0)};
}

// A picture that is there but cannot be decoded: red and black, repaired the same way.
CardText cannotOpenText()
{
    return {QStringLiteral("Cannot open picture"),
            QStringLiteral("Use Change Image File to pick one that can be shown."),
            QColor(230, 60, 40)};
}

QFont cardFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage drawCard(const CardStyle& style, const CardText& words)
{
    QImage image(style.width, style.height, QImage::Format_RGB888);
    // Despite its name, `yellow` holds the text's stripe colour, which is red for the cannot-open
    // card.
    const QColor yellow = words.stripe, black(Qt::black), grey(192, 192, 192);

    // Diagonal yellow and black stripes everywhere, then the grey card inside them.
    for (int y = 0; y < style.height; ++y) {
        for (int x = 0; x < style.width; ++x)
            image.setPixelColor(x, y, ((x + y) / style.stripe) % 2 == 0 ? yellow : black);
    }
    QPainter painter(&image);
    // A border of 5 on 102 x 77 leaves a grey card of 92 x 67 at (5, 5), framed by 5 pixels of
    // stripes.
    const QRect card(style.border, style.border, style.width - 2 * style.border,
                     style.height - 2 * style.border);
    painter.fillRect(card, grey);

    painter.setPen(black);
    const QRect text = card.adjusted(2, 2, -2, -2);
    const QFont title = cardFont(style.titlePixels, true);
    const QFont body = cardFont(style.textPixels, false);
    const QString& titleText = words.title;
    const QString& bodyText = words.body;
    const int titleHeight = QFontMetrics(title).height();
    // The body is measured in the area below the title, with the same flags used to draw it, so
    // its wrapped height is known first. The next line centres the title and body together
    // vertically in the text area.
    const QRect bodyBounds = QFontMetrics(body).boundingRect(
        text.adjusted(0, titleHeight, 0, 0), Qt::AlignHCenter | Qt::TextWordWrap, bodyText);
    const int top = text.top() + (text.height() - titleHeight - bodyBounds.height()) / 2;
    painter.setFont(title);
    painter.drawText(QRect(text.left(), top, text.width(), titleHeight), Qt::AlignCenter,
                     titleText);
    painter.setFont(body);
    painter.drawText(QRect(text.left(), top + titleHeight, text.width(), bodyBounds.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, bodyText);
    // Painting is ended before the image is returned, so every stroke is in the copy.
    painter.end();
    return image;
}

} // namespace

QImage fileNotFoundBitmap1()
{
    static const QImage image = drawCard({102, 77, 5, 6, 11, 9}, notFoundText());
    return image;
}

QImage fileNotFoundBitmap2()
{
    static const QImage image = drawCard({260, 195, 12, 12, 22, 16}, notFoundText());
    return image;
}

QImage fileNotFoundThumbnail()
{
    // Made from the small not-found card at that card's own size.
    static const QImage image = makeThumbnail(fileNotFoundBitmap1(), fileNotFoundBitmap1().size());
    return image;
}

QImage cannotOpenBitmap1()
{
    static const QImage image = drawCard({102, 77, 5, 6, 11, 9}, cannotOpenText());
    return image;
}

QImage cannotOpenBitmap2()
{
    static const QImage image = drawCard({260, 195, 12, 12, 22, 16}, cannotOpenText());
    return image;
}

QImage cannotOpenThumbnail()
{
    static const QImage image = makeThumbnail(cannotOpenBitmap1(), cannotOpenBitmap1().size());
    return image;
}

QImage fileNotFoundResource(const char* name)
{
    if (std::strcmp(name, "filenotfoundbmp1") == 0)
        return fileNotFoundBitmap1();
    if (std::strcmp(name, "filenotfoundbmp2") == 0)
        return fileNotFoundBitmap2();
    if (std::strcmp(name, "cannotopenbmp1") == 0)
        return cannotOpenBitmap1();
    if (std::strcmp(name, "cannotopenbmp2") == 0)
        return cannotOpenBitmap2();
    // Any other name gives a null image.
    return {};
}

} // namespace gf
