// Caption fields filled from a photo's facts: dates in the locale's form or one given, values
// that are missing leave neither text nor a stray separator.
#include "project/captionfields.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

// A photo with every fact set, taken Sunday 14 July 2019 at 18:30:05, scene 3 of 12. It is
// returned by value, so a case that clears a fact changes only its own copy.
CaptionFacts harbour()
{
    CaptionFacts f;
    f.taken = QDateTime(QDate(2019, 7, 14), QTime(18, 30, 5));
    f.description = QStringLiteral("Harbour at dusk");
    f.title = QStringLiteral("Quay");
    f.fileName = QStringLiteral("IMG_0042");
    f.scene = 3;
    f.count = 12;
    return f;
}

TEST(CaptionFields, FieldsAreFilledFromThePhotoAndItsPlace)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        const char* text;
        const char* filled;
    };
    // The cases show that {time} drops the seconds (18:30, though taken holds :05), that a format
    // after the colon takes specifiers such as %e, %a and %b, with %% for a literal percent, and
    // that an unknown field is left as written.
    const Case cases[] = {
        {"{date} — {description}", "14 July 2019 — Harbour at dusk"},
        {"{time}", "18:30"},
        {"{date:%d %B %Y}", "14 July 2019"},
        {"{date:%e/%m/%y %H:%M:%S %a %b %%}", "14/07/19 18:30:05 Sun Jul %"},
        {"{title} ({filename}), {scene} of {count}", "Quay (IMG_0042), 3 of 12"},
        {"No fields", "No fields"},
        {"{unknown} stays", "{unknown} stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillCaptionFields(QString::fromUtf8(c.text), harbour(), british),
                  QString::fromUtf8(c.filled))
            << c.text;
    EXPECT_TRUE(hasCaptionFields(QStringLiteral("a {date:%Y} b")));
    // Only a known field name counts, with a format or without one; "{unknown}" is plain text.
    EXPECT_FALSE(hasCaptionFields(QStringLiteral("a {unknown} b")));
    // In American English the month comes first.
    EXPECT_EQ(fillCaptionFields(QStringLiteral("{date}"), harbour(),
                                QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("July 14, 2019"));
}

TEST(CaptionFields, AMissingValueLeavesNoStraySeparator)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    CaptionFacts bare = harbour();
    bare.description.clear();
    bare.title.clear();
    struct Case {
        const char* text;
        const char* filled;
    };
    // With description and title empty, a separator next to an empty value goes with it. "{date} —
    // {description} — {scene}" keeps one "—" between the two values left, brackets around an empty
    // value vanish, the doubled space in "Seen  today" closes up, and a text of empty fields only
    // fills to "".
    const Case cases[] = {
        {"{date} — {description}", "14 July 2019"},
        {"{description} — {date}", "14 July 2019"},
        {"{date} — {description} — {scene}", "14 July 2019 — 3"},
        {"{date} — {description} | {title}", "14 July 2019"},
        {"{description}", ""},
        {"{title}: {description}", ""},
        {"Seen {description} today", "Seen today"},
        {"({description}) {date}", "14 July 2019"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillCaptionFields(QString::fromUtf8(c.text), bare, british),
                  QString::fromUtf8(c.filled))
            << c.text;
    CaptionFacts undated = harbour();
    // A null date counts as missing, like an empty text, so only the description is left.
    undated.taken = QDateTime();
    EXPECT_EQ(fillCaptionFields(QStringLiteral("{date} — {description}"), undated, british),
              QStringLiteral("Harbour at dusk"));
}

} // namespace
} // namespace gf
