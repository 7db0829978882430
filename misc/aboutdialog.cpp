/*
 * Builds the About dialog: a banner painted in code, a version line, a platform line, a home-page
 * link and a Close button. The banner comes from drawBanner through the static banner(), which
 * keeps the first image for every later call, so each dialog shows the same pixels. The link is
 * not opened by QLabel itself. Its activation goes to openWebPage, which hands the home-page
 * address to the shell. The dialog takes the size of its contents, and both Close and Escape end
 * in reject.
 */
#include "misc/aboutdialog.h"

#include "glimmerfold/version.h"
#include "misc/webaddresses.h"
#include "platform/shell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QUrl>
#include <QVBoxLayout>

namespace gf
{

namespace
{

// Sets a sans-serif style hint next to the Arial family, so a desktop without Arial still falls
// back to a sans-serif face.
QFont arial(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Paints in a fixed order, each layer over the last: the gradient fills every pixel first, so the
// alpha-less RGB32 format never shows uninitialised memory, then stars, cards, the shadowed name
// and the subtitle.
QImage drawBanner()
{
    const int w = 345, h = 129;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A dusk sky.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(18, 24, 64));
    sky.setColorAt(0.65, QColor(70, 52, 120));
    sky.setColorAt(1, QColor(214, 120, 96));
    p.fillRect(image.rect(), sky);
    // Glimmers: small stars with a soft halo.
    const QPointF stars[] = {{22, 18},  {64, 40},  {101, 14}, {150, 30}, {197, 12}, {236, 44},
                             {281, 20}, {322, 36}, {40, 62},  {300, 66}, {128, 56}, {262, 8}};
    for (int i = 0; i < int(std::size(stars)); ++i) {
        // Star sizes cycle with the index: i % 3 gives 0, 1 or 2, so r is 1.2, 2.0 or 2.8, and the
        // halo spans four times that, e.g. 8 pixels for i = 1.
        const double r = 1.2 + (i % 3) * 0.8;
        // The halo fades to full transparency at its rim, and the solid core drawn after it sits
        // in the middle of the glow.
        QRadialGradient halo(stars[i], r * 4);
        halo.setColorAt(0, QColor(255, 248, 200, 200));
        halo.setColorAt(1, QColor(255, 248, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(stars[i], r * 4, r * 4);
        p.setBrush(QColor(255, 255, 235));
        p.drawEllipse(stars[i], r, r);
    }
    // Three picture cards folded like a fan, as slides changing.
    const QColor cards[] = {QColor(90, 160, 220), QColor(240, 190, 80), QColor(230, 110, 110)};
    for (int i = 0; i < 3; ++i) {
        // save and restore around each card keep translate and rotate from piling up across the
        // loop.
        p.save();
        p.translate(298, 120);
        // Every card pivots on the same point; the angles are -28, -8 and 12 degrees for i = 0, 1
        // and 2, which spreads them as a fan.
        p.rotate(-28 + 20 * i);
        // Given in the rotated coordinates, so the card stands above the pivot, from y = -70 to y
        // = -20.
        const QRectF card(-19, -70, 38, 50);
        p.setPen(QPen(QColor(255, 255, 255), 3));
        p.setBrush(cards[i]);
        p.drawRoundedRect(card, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        // A translucent hill on each card: a quadratic curve from the bottom left, bent toward a
        // point 24 pixels below the top, to the bottom right, closed along the bottom edge.
        QPainterPath hill;
        hill.moveTo(card.left() + 2, card.bottom() - 2);
        hill.quadTo(card.center().x(), card.top() + 24, card.right() - 2, card.bottom() - 2);
        hill.closeSubpath();
        p.drawPath(hill);
        p.restore();
    }
    // The name.
    QFont title = arial(30, true);
    // setPixelSize replaces the point size given to arial, so the title is 32 pixels tall whatever
    // the screen's DPI.
    title.setPixelSize(32);
    p.setFont(title);
    // The translucent black copy is drawn first, 2 pixels right and down of the light copy that
    // follows, and shows as a drop shadow.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QRect(20, 62, 220, 46), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(kApplicationName));
    p.setPen(QColor(255, 244, 214));
    p.drawText(QRect(18, 60, 220, 46), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(kApplicationName));
    QFont sub = arial(9, false);
    sub.setPixelSize(11);
    p.setFont(sub);
    p.setPen(QColor(240, 230, 255));
    p.drawText(QRect(20, 102, 240, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Slide-show screen savers from your pictures"));
    // Ends painting before the image is handed out.
    p.end();
    return image;
}

} // namespace

QString AboutDialog::versionText()
{
    return QStringLiteral("%1 Version %2")
        .arg(QString::fromLatin1(kApplicationName), QString::fromLatin1(kVersion));
}

QImage AboutDialog::banner()
{
    // A function-local static is built once, on the first call; every later call returns that same
    // image without redrawing.
    static const QImage image = drawBanner();
    return image;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(kApplicationName)));
    // A fixed dialog border, no system menu and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The banner sits in a sunken panel with 2-pixel margins. The label is fixed to the banner's
    // size so the layout cannot stretch the picture.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::Panel);
    panel1->setFrameShadow(QFrame::Sunken);
    panel1->setLineWidth(2);
    auto* image1 = new QLabel(panel1);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(QPixmap::fromImage(banner()));
    image1->setFixedSize(banner().size());
    auto* panel1Layout = new QVBoxLayout(panel1);
    panel1Layout->setContentsMargins(2, 2, 2, 2);
    panel1Layout->addWidget(image1);

    auto* panel2 = new QLabel(versionText(), this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFont(arial(11, true));
    panel2->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the silver Window colour set below would not be painted behind
    // the label.
    panel2->setAutoFillBackground(true);
    QPalette silver = panel2->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    panel2->setPalette(silver);
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Raised);
    panel2->setMinimumHeight(28);

    auto* label1 = new QLabel(QStringLiteral("For Linux and other desktops with Qt 6"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(arial(9, true));
    label1->setAlignment(Qt::AlignCenter);

    const QString page = QString::fromLatin1(kHomePage);
    auto* label3 = new QLabel(this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setTextFormat(Qt::RichText);
    // The label is rich text, so the address is HTML-escaped. Both %1 markers take the same
    // escaped address, as link target and as visible text.
    label3->setText(
        QStringLiteral("<a href=\"%1\" style=\"color:#0000ff;\">%1</a>").arg(page.toHtmlEscaped()));
    label3->setFont(arial(9, false));
    label3->setAlignment(Qt::AlignCenter);
    label3->setCursor(Qt::PointingHandCursor);
    label3->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, a click only emits linkActivated. The handler ignores the href it
    // receives and always opens kHomePage through openWebPage.
    label3->setOpenExternalLinks(false);
    connect(label3, &QLabel::linkActivated, this, [this](const QString&) { openWebPage(); });

    auto* button2 = new QPushButton(QStringLiteral("Close"), this);
    button2->setObjectName(QStringLiteral("Button2"));
    button2->setDefault(true);
    // Close calls reject, the same slot Escape triggers, so the two ways of closing behave alike.
    connect(button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button2);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel1, 0, Qt::AlignHCenter);
    layout->addWidget(panel2);
    layout->addWidget(label1);
    layout->addWidget(label3);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds the URL from kHomePage itself, not from the label's text.
void AboutDialog::openWebPage()
{
    // What the shell answers is not examined: without a browser nothing further happens.
    shell().openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

} // namespace gf
