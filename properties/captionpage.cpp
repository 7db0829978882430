/*
 * Builds the caption page and keeps its controls in step with the current scene. bind() ties the
 * named check boxes, the text field, the position combo and the X and Y fields to scene keys.
 * loadOwn() and written() refresh the parts those bindings do not cover: the font sample, which X
 * and Y controls are enabled, and the filled-in caption preview. The photo facts behind that
 * preview are read once per photo path and cached. setPlace() records the scene's number and
 * clears that cache, so it must be called before the next scene is loaded for the numbers to be
 * right. chooseFont() asks for a font and then a colour, and writes every font key in one write().
 */
#include "properties/captionpage.h"

#include "codecs/photofacts.h"
#include "dialogkit/namedcontrols.h"
#include "platform/commandguard.h"
#include "platform/prompts.h"
#include "project/colorref.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace gf
{

namespace
{

// The length a caption can be typed to; loadOwn raises the limit when a stored caption is longer.
const int kCaptionTypedLength = 30;

// A percent field that takes any number typed into it and bounds it when the field is left:
// typing 150 shows 150 until then and 100 after, instead of dropping the last digit silently.
class BoundedOnLeaveSpinBox : public QSpinBox
{
public:
    explicit BoundedOnLeaveSpinBox(QWidget* parent) : QSpinBox(parent)
    {
        // With this mode, text left Intermediate is corrected to a value in range when the field
        // is left, rather than falling back to the previous value.
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

protected:
    QValidator::State validate(QString& text, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        // An all-digit text the base class refuses, such as 150 in a range of 0..100, is accepted
        // as Intermediate so that the keystroke stays in the field.
        if (state == QValidator::Invalid && typedNumber(text))
            return QValidator::Intermediate;
        return state;
    }
    void fixup(QString& text) const override
    {
        qlonglong n = 0;
        // For example, 150 is clamped to 100 in a 0..100 range; a minus sign is not a digit, so
        // this path never sees a value below 0.
        if (typedNumber(text, &n))
            text = textFromValue(int(std::clamp<qlonglong>(n, minimum(), maximum())));
        else
            QSpinBox::fixup(text);
    }

private:
    // Digits only, as many as an int holds.
    static bool typedNumber(const QString& text, qlonglong* value = nullptr)
    {
        const QString t = text.trimmed();
        // Nine digits at most: 999999999 still fits an int, and the clamp on the qlonglong brings
        // it into range before the cast.
        if (t.isEmpty() || t.size() > 9 ||
            !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            return false;
        if (value)
            *value = t.toLongLong();
        return true;
    }
};

} // namespace

CaptionPage::CaptionPage(QWidget* parent) : ScenePage(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* checks = new QHBoxLayout;
    checks->addWidget(
        namedCheckBox("ShowCaptionCheckBox", QStringLiteral("Show Scene's Caption"), this));
    checks->addWidget(namedCheckBox("ShowShadowCheckBox", QStringLiteral("Show Shadow"), this));
    layout->addLayout(checks);
    // Beside the shadow, what keeps a caption legible on a bright or busy picture.
    auto* legible = new QHBoxLayout;
    legible->addWidget(namedCheckBox("CaptionOutlineCheckBox", QStringLiteral("Outline"), this));
    legible->addWidget(
        namedCheckBox("CaptionBandCheckBox", QStringLiteral("Band behind text"), this));
    legible->addStretch(1);
    layout->addLayout(legible);

    auto* grid = new QGridLayout;
    // The label has no object name of its own; it names the edit below as its buddy, so its
    // mnemonic moves focus there.
    QLabel* textLabel = namedLabel(nullptr, QStringLiteral("Text"), this);
    grid->addWidget(textLabel, 0, 0);
    m_caption = named(new QLineEdit(this), "CaptionEdit");
    m_caption->setMaxLength(kCaptionTypedLength);
    textLabel->setBuddy(m_caption);
    m_caption->setAccessibleName(QStringLiteral("Caption text"));
    grid->addWidget(m_caption, 0, 1, 1, 2);
    // The caption as the screen saver shows it, its fields filled from the photo.
    m_filled = namedLabel("CaptionFilledLabel", QString(), this);
    m_filled->setTextFormat(Qt::PlainText);
    m_filled->setAccessibleName(QStringLiteral("Caption as shown"));
    grid->addWidget(m_filled, 1, 1, 1, 2);
    grid->addWidget(namedLabel(nullptr, QStringLiteral("Font"), this), 2, 0);
    m_fontPanel = namedLabel("CaptionFontPanel", QStringLiteral("Sample"), this);
    m_fontPanel->setAlignment(Qt::AlignCenter);
    m_fontPanel->setAutoFillBackground(true);
    m_fontPanel->setMinimumHeight(40);
    grid->addWidget(m_fontPanel, 2, 1);
    QPushButton* fontButton = namedButton("Button9", QStringLiteral("Font..."), this);
    grid->addWidget(fontButton, 2, 2, Qt::AlignTop);
    layout->addLayout(grid);

    auto* positionGroup =
        named(new QGroupBox(QStringLiteral("Caption Position"), this), "CaptionPositionGroupBox");
    auto* positionLayout = new QHBoxLayout(positionGroup);
    m_position = named(new QComboBox(positionGroup), "CaptionPositionComboBox");
    m_position->addItems({QStringLiteral("Left Up"), QStringLiteral("Middle Up"),
                          QStringLiteral("Right Up"), QStringLiteral("Left Bottom"),
                          QStringLiteral("Middle Bottom"), QStringLiteral("Right Bottom"),
                          QStringLiteral("Customize...")});
    positionLayout->addWidget(m_position);
    m_xLabel = namedLabel("XLabel", QStringLiteral("X:"), positionGroup);
    m_yLabel = namedLabel("YLabel", QStringLiteral("Y:"), positionGroup);
    // X and Y are built the same way: each tuple gives the member pointers to fill, the object
    // name, the label and the spoken name.
    for (auto [spin, name, lbl, percent, spoken] :
         {std::tuple{&m_x, "XEdit", m_xLabel, &m_xPercent, "Caption X position (%)"},
          std::tuple{&m_y, "YEdit", m_yLabel, &m_yPercent, "Caption Y position (%)"}}) {
        *spin = named<QSpinBox>(new BoundedOnLeaveSpinBox(positionGroup), name);
        (*spin)->setRange(0, 100);
        (*spin)->setAccessibleName(QString::fromLatin1(spoken));
        lbl->setBuddy(*spin);
        *percent = namedLabel(nullptr, QStringLiteral("%"), positionGroup);
        positionLayout->addWidget(lbl);
        positionLayout->addWidget(*spin);
        positionLayout->addWidget(*percent);
    }
    layout->addWidget(positionGroup);
    layout->addStretch(1);

    // Each name here is an object name given to a control above; the font keys are not bound but
    // are written by chooseFont.
    bind({{"ShowCaptionCheckBox", SceneKey::ShowCaption},
          {"ShowShadowCheckBox", SceneKey::CaptionShadow},
          {"CaptionOutlineCheckBox", SceneKey::CaptionOutline},
          {"CaptionBandCheckBox", SceneKey::CaptionBand},
          {"CaptionEdit", SceneKey::Caption},
          {"CaptionPositionComboBox", SceneKey::CaptionPosition},
          {"XEdit", SceneKey::CaptionX},
          {"YEdit", SceneKey::CaptionY}});
    connect(fontButton, &QPushButton::clicked, this, guarded([this] { chooseFont(); }));
}

void CaptionPage::loadOwn(const Scene& scene)
{
    // The typing limit must not cut a longer caption stored by other means.
    m_caption->setMaxLength(std::max(kCaptionTypedLength, int(scene.caption.size())));
    // Font, then position, then the filled preview; the preview uses the place last given by
    // setPlace.
    showFont(scene);
    showPosition(scene);
    showFilled(scene);
}

void CaptionPage::setPlace(int scene, int count)
{
    // Stored 1-based for the facts: scene 0 of 12 becomes 1 of 12.
    m_sceneNumber = scene + 1;
    m_sceneCount = count;
    m_factsPath.clear(); // read again: the facts say where the scene stands
}

void CaptionPage::showFilled(const Scene& scene)
{
    // A caption without fields reads no photo facts at all; the label is emptied and hidden.
    if (!hasCaptionFields(scene.caption)) {
        m_filled->clear();
        m_filled->hide();
        return;
    }
    // An empty path is never treated as cached, because a cleared cache holds an empty path as
    // well; such a scene reads its facts each time.
    if (m_factsPath != scene.path || m_factsPath.isEmpty()) {
        m_facts = photoFacts(scene.path, m_sceneNumber, m_sceneCount);
        m_factsPath = scene.path;
    }
    m_filled->setText(QStringLiteral("Shows: ") + fillCaptionFields(scene.caption, m_facts));
    m_filled->show();
}

void CaptionPage::written(SceneKey key)
{
    // Each edit of the caption text refreshes the preview.
    if (key == SceneKey::Caption)
        showFilled(scene());
    if (key == SceneKey::CaptionPosition) {
        // After a position change, X and Y are re-shown from the scene and enabled only for
        // Customize; this runs while a Filling of this page exists.
        const Filling filling(*this);
        showPosition(scene());
    }
}

void CaptionPage::showFont(const Scene& scene)
{
    QFont font(scene.captionFontName);
    // A stored size of 0 or below becomes 1, and one above 500 becomes 500, since QFont rejects a
    // point size of 0 or less.
    font.setPointSize(std::clamp(scene.captionFontSize, 1, 500));
    font.setBold(scene.bold);
    font.setItalic(scene.italic);
    font.setUnderline(scene.underline);
    font.setStrikeOut(scene.strikeOut);
    m_font = font;
    m_color = colorFromColorRef(scene.fontColor);
    m_fontPanel->setFont(font);
    QPalette pal = m_fontPanel->palette();
    // The sample is drawn in the caption's colour on black.
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, m_color);
    m_fontPanel->setPalette(pal);
}

void CaptionPage::showPosition(const Scene& scene)
{
    const int position = scene.captionPosition;
    // Index 6 is the last item, "Customize..."; any other stored number shows no item at all
    // (index -1).
    m_position->setCurrentIndex(position >= 0 && position <= 6 ? position : -1);
    m_x->setValue(scene.captionX);
    m_y->setValue(scene.captionY);
    const bool custom = position == 6;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_x, m_y, m_xLabel, m_yLabel, m_xPercent, m_yPercent})
        w->setEnabled(custom);
}

void CaptionPage::chooseFont()
{
    // Qt's font dialog has no colour: the font comes first, then its colour.
    const std::optional<QFont> font = prompts().chooseFont(m_font);
    // Cancelling the font dialog writes nothing, so the colour dialog never opens.
    if (!font)
        return;
    // Cancelling only the colour keeps the current colour, but the new font is still written.
    const QColor color = prompts().chooseColor(m_color).value_or(m_color);
    // QFont::pointSize() gives -1 for a font sized in pixels, so the size written is at least 1.
    write({{SceneKey::CaptionFontName, font->family()},
           {SceneKey::CaptionFontSize, std::max(1, font->pointSize())},
           {SceneKey::FontColor, colorRefFromColor(color)},
           {SceneKey::FfsBold, font->bold()},
           {SceneKey::FfsItalic, font->italic()},
           {SceneKey::FfsUnderline, font->underline()},
           {SceneKey::FfsStrikeOut, font->strikeOut()}});
    // The sample is rebuilt from the scene as written, not from the dialog's font.
    showFont(scene());
}

} // namespace gf
