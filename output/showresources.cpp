/*
 * Builds the Windows resources for a built show: a version resource, one string table block
 * holding the show's name, and a set of PNG icons with the group directory that lists them.
 * Numbers are written little-endian and text as UTF-16 units, and version blocks nest with each
 * child aligned to four bytes. The build time supplies both the version numbers and the version
 * text, and a show without a picture gets a drawn night-sky picture instead.
 */
#include "output/showresources.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <utility>

namespace gf
{

namespace
{

// Low byte first, and only the low 16 bits, so 0x1234 is written as 0x34 then 0x12.
void appendWord(QByteArray& b, std::uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8 & 0xff));
}

void appendDword(QByteArray& b, std::uint32_t v)
{
    appendWord(b, v & 0xffff);
    appendWord(b, v >> 16);
}

void appendText(QByteArray& b, const QString& text, bool zero)
{
    for (QChar c : text)
        appendWord(b, c.unicode());
    if (zero)
        appendWord(b, 0);
}

void padTo4(QByteArray& b)
{
    // Alignment is counted from the start of b, which is the start of the block being built.
    while (b.size() % 4 != 0)
        b.append('\0');
}

// One block of a version resource: its length, the length of its value (in words for text),
// whether the value is text, its key, its value and its children, each on a 32-bit boundary.
QByteArray versionBlock(const QString& key, const QByteArray& value, std::uint32_t valueLength,
                        bool text, const std::vector<QByteArray>& children)
{
    QByteArray b;
    // The 16-bit length is patched in at the end; it counts the padding between parts but not any
    // after the last part, which the parent adds before its next child.
    appendWord(b, 0); // the length, known at the end
    appendWord(b, valueLength);
    appendWord(b, text ? 1 : 0);
    appendText(b, key, true);
    padTo4(b);
    b += value;
    for (const QByteArray& child : children) {
        padTo4(b);
        b += child;
    }
    b[0] = char(b.size() & 0xff);
    b[1] = char(b.size() >> 8 & 0xff);
    return b;
}

QByteArray versionString(const QString& key, const QString& value)
{
    QByteArray v;
    appendText(v, value, true);
    // For text, the value length counts UTF-16 units with the terminator, so "1.0" gives 4.
    return versionBlock(key, v, std::uint32_t(value.size() + 1), true, {});
}

QByteArray versionResource(const ShowIdentity& id)
{
    const QDate d = id.built.date();
    const QTime t = id.built.time();
    // The version numbers carry the build time: a build at 14:35 on day 9 gives low = 9 << 16 |
    // 1435, and high holds the year and month the same way.
    const std::uint32_t high = std::uint32_t(d.year()) << 16 | std::uint32_t(d.month());
    const std::uint32_t low =
        std::uint32_t(d.day()) << 16 | std::uint32_t(t.hour() * 100 + t.minute());
    QByteArray fixed;
    appendDword(fixed, 0xfeef04bd); // signature
    appendDword(fixed, 0x00010000); // structure version
    appendDword(fixed, high);       // file version
    appendDword(fixed, low);
    appendDword(fixed, high); // product version
    appendDword(fixed, low);
    appendDword(fixed, 0x3f);    // flags that are valid
    appendDword(fixed, 0);       // flags: none
    appendDword(fixed, 0x40004); // for Windows NT
    appendDword(fixed, 1);       // an application
    appendDword(fixed, 0);
    appendDword(fixed, 0); // date
    appendDword(fixed, 0);

    const QString version = buildVersionText(id.built);
    const QString holder = id.company.isEmpty() ? id.author : id.company;
    std::vector<std::pair<QString, QString>> strings = {
        {QStringLiteral("CompanyName"), id.company},
        {QStringLiteral("FileDescription"), id.description},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), id.name},
        {QStringLiteral("LegalCopyright"),
         holder.isEmpty() ? QString() : QStringLiteral("\u00a9 %1 %2").arg(d.year()).arg(holder)},
        {QStringLiteral("OriginalFilename"), id.fileName},
        {QStringLiteral("ProductName"), id.name},
        {QStringLiteral("ProductVersion"), version},
    };
    std::vector<QByteArray> table;
    for (const auto& [key, value] : strings) {
        // Empty values are left out of the table, not written as empty strings.
        if (!value.isEmpty())
            table.push_back(versionString(key, value));
    }
    // English (United States), Unicode.
    const QByteArray stringTable = versionBlock(QStringLiteral("040904B0"), {}, 0, true, table);
    const QByteArray stringInfo =
        versionBlock(QStringLiteral("StringFileInfo"), {}, 0, true, {stringTable});
    QByteArray translation;
    appendWord(translation, kResourceLanguage);
    appendWord(translation, 1200);
    // The translation value is two words, given as 4 bytes because it is not text.
    const QByteArray var = versionBlock(QStringLiteral("Translation"), translation, 4, false, {});
    const QByteArray varInfo = versionBlock(QStringLiteral("VarFileInfo"), {}, 0, true, {var});
    // The root block's value is the fixed part, 13 dwords or 52 bytes.
    return versionBlock(QStringLiteral("VS_VERSION_INFO"), fixed, std::uint32_t(fixed.size()),
                        false, {stringInfo, varInfo});
}

// Block 1 of the string table holds strings 0 to 15: each a length and its UTF-16 units.
QByteArray stringBlock(const QString& one)
{
    QByteArray b;
    for (int n = 0; n < 16; ++n) {
        // Only entry 1 holds text; the other fifteen are a zero length with no units, so a name
        // "Sky" adds the word 3 and three units among fifteen zero words.
        const QString s = n == 1 ? one : QString();
        appendWord(b, std::uint32_t(s.size()));
        appendText(b, s, false);
    }
    return b;
}

// A night sky with glints, as on the building wizard, for a show without a picture.
QImage drawnPicture()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    // The corners outside the rounded square stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0, QColor(16, 24, 72));
    sky.setColorAt(1, QColor(70, 110, 170));
    p.setBrush(sky);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
    for (const QPointF& g : {QPointF(70, 80), QPointF(176, 112), QPointF(112, 180)}) {
        p.setPen(QPen(QColor(255, 244, 200), 8));
        p.drawLine(g - QPointF(26, 0), g + QPointF(26, 0));
        p.drawLine(g - QPointF(0, 26), g + QPointF(0, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230));
        p.drawEllipse(g, 9, 9);
    }
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString buildVersionText(const QDateTime& built)
{
    // Parts are not zero-padded and the last is hour * 100 + minute, so 9:05 on day 3 of month 7
    // ends in "7.3.905".
    return QStringLiteral("%1.%2.%3.%4")
        .arg(built.date().year())
        .arg(built.date().month())
        .arg(built.date().day())
        .arg(built.time().hour() * 100 + built.time().minute());
}

std::vector<ProgramResource> showResources(const ShowIdentity& id)
{
    std::vector<ProgramResource> resources;
    resources.push_back({kResourceVersion, 1, kResourceLanguage, versionResource(id)});
    resources.push_back({kResourceStrings, 1, kResourceLanguage, stringBlock(id.name)});

    // The picture cut square about its middle.
    QImage source = id.picture.isNull() ? drawnPicture() : id.picture;
    const int side = std::min(source.width(), source.height());
    // A 640 x 480 picture gives side 480 and a crop from x 80, y 0; the ARGB32 conversion gives
    // every icon 32-bit pixels with alpha.
    source = source.copy((source.width() - side) / 2, (source.height() - side) / 2, side, side)
                 .convertToFormat(QImage::Format_ARGB32);
    QByteArray group;
    const int sizes[] = {256, 48, 32, 16};
    // Group header: a reserved zero word, type 1 for icons, then the entry count, here 4.
    appendWord(group, 0);
    appendWord(group, 1); // icons
    appendWord(group, std::size(sizes));
    std::uint16_t number = 1;
    for (int size : sizes) {
        const QByteArray image =
            png(source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The width and height fields hold one byte, so 256 is written as 0.
        group.append(char(size == 256 ? 0 : size)); // 0 stands for 256
        group.append(char(size == 256 ? 0 : size));
        group.append('\0'); // colours: all
        group.append('\0');
        appendWord(group, 1);  // planes
        appendWord(group, 32); // bits a pixel
        appendDword(group, std::uint32_t(image.size()));
        // Each entry names its icon by number, and the icon resource with that number is added in
        // the same pass, so entries and icons pair from 1 to 4.
        appendWord(group, number);
        resources.push_back({kResourceIcon, number, kResourceLanguage, image});
        ++number;
    }
    // The group goes in after its icons, under number 1.
    resources.push_back({kResourceIconGroup, 1, kResourceLanguage, group});
    return resources;
}

} // namespace gf
