/*
 * Fills the known brace fields of a caption from a CaptionFacts and then removes the separator
 * text that an empty field would leave stranded. fieldPattern() finds the fields, and valueOf()
 * turns each one into text, using formatted() for an explicit strftime-style form.
 * fillCaptionFields() splits the caption into literal pieces and field values and marks the fields
 * that came out empty. For each empty field it drops at most two neighbouring separator pieces,
 * then joins what is left, collapses runs of spaces and trims the result.
 */
#include "project/captionfields.h"

#include <QRegularExpression>
#include <vector>

namespace gf
{

namespace
{

const QRegularExpression& fieldPattern()
{
    // Group 1 is the field name and group 2 the optional form after a colon, which cannot contain
    // braces. An unknown name such as {foo} never matches, so it stays in the text as written.
    static const QRegularExpression pattern(
        QStringLiteral("\\{(date|time|description|title|filename|scene|count)(?::([^{}]*))?\\}"));
    return pattern;
}

// The locale's long date without the day of the week: "d MMMM yyyy", "MMMM d, yyyy".
QString longDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Only the full weekday name "dddd" is removed, together with a following comma or period and
    // blanks, so "dddd, d MMMM yyyy" becomes "d MMMM yyyy".
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*"));
    format.remove(weekday);
    return format.trimmed();
}

// A strftime form written with the locale's names.
QString formatted(const QDateTime& when, const QString& form, const QLocale& locale)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QString out;
    for (int i = 0; i < form.size(); ++i) {
        // A '%' at the very end has no conversion letter and is copied as it is.
        if (form[i] != QLatin1Char('%') || i + 1 >= form.size()) {
            out += form[i];
            continue;
        }
        const QChar c = form[++i];
        switch (c.unicode()) {
        case 'd':
            // This pads to two digits, so day 5 gives "05", while %e gives "5".
            out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            break;
        case 'e':
            out += QString::number(d.day());
            break;
        case 'm':
            out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            break;
        case 'B':
            out += locale.standaloneMonthName(d.month(), QLocale::LongFormat);
            break;
        case 'b':
            out += locale.standaloneMonthName(d.month(), QLocale::ShortFormat);
            break;
        case 'A':
            out += locale.standaloneDayName(d.dayOfWeek(), QLocale::LongFormat);
            break;
        case 'a':
            out += locale.standaloneDayName(d.dayOfWeek(), QLocale::ShortFormat);
            break;
        case 'Y':
            out += QString::number(d.year());
            break;
        case 'y':
            // The year is reduced modulo 100 and padded, so 2019 gives "19" and 2005 gives "05".
            out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            break;
        case 'H':
            out += QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            break;
        case 'M':
            out += QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            break;
        case 'S':
            out += QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        // An unknown conversion is kept with its percent sign, so "%q" stays "%q".
        default:
            out += QLatin1Char('%');
            out += c;
            break;
        }
    }
    return out;
}

QString valueOf(const QString& field, const QString& form, const CaptionFacts& facts,
                const QLocale& locale)
{
    if (field == QLatin1String("date") || field == QLatin1String("time")) {
        // When the date is unknown, both {date} and {time} are empty and so become gaps.
        if (!facts.taken.isValid())
            return QString();
        // A form applies to {time} as well as {date}, and either one can print any conversion.
        if (!form.isEmpty())
            return formatted(facts.taken, form, locale);
        if (field == QLatin1String("time"))
            return locale.toString(facts.taken.time(), QLocale::ShortFormat);
        return locale.toString(facts.taken.date(), longDateFormat(locale));
    }
    if (field == QLatin1String("description"))
        return facts.description.trimmed();
    if (field == QLatin1String("title"))
        return facts.title.trimmed();
    if (field == QLatin1String("filename"))
        return facts.fileName;
    // A scene or count of zero or below means unknown, and it leaves a gap.
    if (field == QLatin1String("scene"))
        return facts.scene > 0 ? QString::number(facts.scene) : QString();
    if (field == QLatin1String("count"))
        return facts.count > 0 ? QString::number(facts.count) : QString();
    return QString();
}

// Text that only separates: no letter and no digit.
bool separatesOnly(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

// One stretch of the caption: either literal text or the value of one field.
struct Piece {
    QString text;
    bool field = false; // a filled field
};

} // namespace

bool hasCaptionFields(const QString& text)
{
    return fieldPattern().match(text).hasMatch();
}

QString fillCaptionFields(const QString& text, const CaptionFacts& facts, const QLocale& locale)
{
    // The text as literal pieces and filled fields; an empty field leaves a gap.
    std::vector<Piece> pieces;
    int at = 0;
    bool any = false;
    QRegularExpressionMatchIterator it = fieldPattern().globalMatch(text);
    std::vector<bool> gaps; // per piece: an empty field stood here
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        any = true;
        // Literal text becomes a piece only when it is non-empty, so two adjacent fields have no
        // empty piece between them.
        if (m.capturedStart() > at) {
            pieces.push_back({text.mid(at, m.capturedStart() - at), false});
            gaps.push_back(false);
        }
        const QString value = valueOf(m.captured(1), m.captured(2), facts, locale);
        pieces.push_back({value, true});
        gaps.push_back(value.isEmpty());
        at = int(m.capturedEnd());
    }
    // With no field matched, the text comes back unchanged and is not even trimmed.
    if (!any)
        return text;
    if (at < text.size()) {
        pieces.push_back({text.mid(at), false});
        gaps.push_back(false);
    }
    // Each gap takes a separator beside it along: the one after it when there is one before it
    // as well, or when it starts the text; the one before it when it ends the text.
    std::vector<bool> keep(pieces.size(), true);
    // A piece counts as visible only while it is kept and holds text, so an empty piece cannot
    // count as a neighbour.
    const auto shown = [&](std::size_t k) { return keep[k] && !pieces[k].text.isEmpty(); };
    const auto separator = [&](std::size_t k) {
        return !pieces[k].field && separatesOnly(pieces[k].text);
    };
    const std::size_t none = pieces.size();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!gaps[i])
            continue;
        keep[i] = false;
        // The nearest pieces still shown on either side.
        std::size_t before = none, after = none;
        // The loop counts down from i - 1 to 0, testing before it decrements, so the unsigned
        // index never wraps.
        for (std::size_t k = i; k-- > 0;)
            if (shown(k)) {
                before = k;
                break;
            }
        for (std::size_t k = i + 1; k < pieces.size(); ++k)
            if (shown(k)) {
                after = k;
                break;
            }
        // Whether words or values are shown between `from` and `to`.
        const auto wordsIn = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k)
                if (shown(k) && (pieces[k].field || !separatesOnly(pieces[k].text)))
                    return true;
            return false;
        };
        const bool sepBefore = before != none && separator(before);
        const bool sepAfter = after != none && separator(after);
        // Brackets around a gap go together: "({description}) ".
        static const QString opening = QStringLiteral("([{\u00ab\u201c\u2018\"'");
        const QString left = sepBefore ? pieces[before].text.trimmed() : QString();
        // An opening bracket before the gap takes both sides with it: in "{title} ({description})
        // x", an empty description drops " (" and ") ".
        if (sepAfter && !left.isEmpty() && opening.contains(left.back())) {
            keep[before] = false;
            keep[after] = false;
        } else if (sepAfter && (sepBefore || !wordsIn(0, i)))
            keep[after] = false;
        else if (sepBefore && !wordsIn(i + 1, pieces.size()))
            keep[before] = false;
    }
    QString out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (keep[i])
            out += pieces[i].text;
    static const QRegularExpression doubleSpaces(QStringLiteral(" {2,}"));
    // Runs of spaces left where the pieces join collapse to one space, and the final trim removes
    // the spaces at the edges.
    out.replace(doubleSpaces, QStringLiteral(" "));
    return out.trimmed();
}

} // namespace gf
