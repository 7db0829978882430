/*
 * Shows a tip-of-the-day dialog. Tips are read from a text file, one is drawn at random and shown
 * in a tooltip-coloured panel beside a painted bulb, and Next draws again. The "Show tips at
 * startup" box is read from Runs.ini when the form is built and written back in done(), which
 * QDialog's accept and reject both pass through. An empty or unreadable tips file leaves a single
 * placeholder tip, so m_tips is never empty and the random draw always has at least one tip to
 * pick.
 */
#include "misc/tipform.h"

#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace gf
{

namespace
{

// One tip a line; a line with nothing but spaces is no tip.
QStringList loadTips(const QString& path)
{
    // An unopenable file gives an empty list; the constructor then puts in the placeholder.
    QStringList tips;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tips;
    const QString text = QString::fromUtf8(file.readAll());
    // Each line is taken by value so that a trailing '\r' can be chopped. That handles both LF and
    // CRLF files: "a\r\n\r\n b \n" gives the tips "a" and "b".
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            tips << line.trimmed();
    }
    return tips;
}

// The small picture of the info panel: a lit bulb, 23 x 32.
QPixmap bulbPicture()
{
    // The image starts transparent, so the panel colour shows around the round bulb.
    QImage image(23, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(255, 221, 60));
    p.drawEllipse(QRectF(2.5, 1.5, 18, 18));
    QPainterPath neck;
    neck.moveTo(6.5, 15);
    neck.lineTo(16.5, 15);
    neck.lineTo(15.5, 22);
    neck.lineTo(7.5, 22);
    neck.closeSubpath();
    p.setPen(Qt::NoPen);
    p.drawPath(neck);
    p.setPen(QPen(QColor(255, 250, 210), 2));
    // Arc angles are in sixteenths of a degree: the arc starts at 90 degrees and spans 90, a
    // highlight on the bulb's upper-left quarter.
    p.drawArc(QRectF(6, 5, 8, 8), 90 * 16, 90 * 16);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(170, 170, 170));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(7.5, 22.5 + 2.5 * i, 8, 2.5), 1, 1);
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(9.5, 29.5, 4, 2));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// The generator is seeded from the current time in milliseconds, cut to 32 bits, so each new form
// draws its own sequence.
TipForm::TipForm(const QString& tipsFile, const QString& runsIni, QWidget* parent)
    : QDialog(parent), m_runsIni(runsIni),
      m_random(std::uint32_t(QDateTime::currentMSecsSinceEpoch()))
{
    setObjectName(QStringLiteral("TipForm"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // FormCreate: the tips, and the switch from Runs.ini.
    m_tips = loadTips(tipsFile);
    if (m_tips.isEmpty())
        m_tips << noTipsText();

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("InfoPanel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // Takes the palette's tooltip colours, so the panel follows the desktop theme.
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    panel->setPalette(pal);

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(bulbPicture());
    picture->setFixedSize(23, 32);
    auto* heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("Heading"));
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setStyleHint(QFont::SansSerif);
    headingFont.setPointSize(13);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("TipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text means a tip holding '<' or '&' is shown literally and is never read as markup.
    m_tipText->setTextFormat(Qt::PlainText);
    // The fixed size keeps the dialog from changing size as tips of different lengths are shown.
    m_tipText->setFixedSize(330, 110);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(heading, 1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->addLayout(top);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(m_tipText);

    m_showAtStart = new QCheckBox(QStringLiteral("Show tips at startup"), this);
    m_showAtStart->setObjectName(QStringLiteral("ShowAtStart"));
    // The third argument is the value used when Runs.ini has no such key, so a missing switch
    // reads as on.
    m_showAtStart->setChecked(
        IniStore(m_runsIni).readBool(ini::section::Tip, ini::key::ShowAtStart, true));
    m_next = new QPushButton(QStringLiteral("&Next >"), this);
    m_next->setObjectName(QStringLiteral("Next"));
    // Without auto-default, Enter goes to the default Close button and not to Next.
    m_next->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &TipForm::nextClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Showing: Next only with more than one tip, and a tip drawn at random.
    m_next->setEnabled(m_tips.size() > 1);
    // The tip count is at least 1 here because of the placeholder, so the draw always has a range.
    showTip(m_random.below(int(m_tips.size())));
}

QString TipForm::shownText() const
{
    return m_tipText->text();
}

void TipForm::showTip(int index)
{
    m_index = index;
    // value() returns an empty string for an index out of range instead of failing.
    m_tipText->setText(m_tips.value(index));
}

// Draws with the same rule as the first showing, so the tip on show may come up again.
void TipForm::nextClick()
{
    // Any tip may come again, the one on show too.
    showTip(m_random.below(int(m_tips.size())));
}

void TipForm::done(int result)
{
    // Any Error from writing is swallowed, so the base done() below still runs and the form
    // closes.
    try {
        IniStore(m_runsIni).writeBool(ini::section::Tip, ini::key::ShowAtStart,
                                      m_showAtStart->isChecked());
    } catch (const Error&) {
        // A Runs.ini that cannot be written keeps its old switch; the form still closes.
    }
    QDialog::done(result);
}

} // namespace gf
