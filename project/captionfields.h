#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace gf
{

// What a caption's fields are filled from: the photo's own facts and its place in the show.
struct CaptionFacts {
    QDateTime taken;     // when the photo was taken (else the file's date); invalid when unknown
    QString description; // its description; empty when it has none
    QString title;       // its title; empty when it has none
    QString fileName;    // its file name without folder and extension
    int scene = 0;       // counted from 1
    int count = 0;       // scenes in the show
};

// Whether a caption holds a field the build fills.
bool hasCaptionFields(const QString& text);

// The caption with its fields filled: {date} (the date taken in the locale's long form without
// the day of the week: "14 July 2019" in British English), {time} (the locale's short time),
// {date:FORMAT} (FORMAT with %d %e %m %B %b %A %a %Y %y %H %M %S %% as strftime knows them, names
// in the locale's language), {description}, {title}, {filename}, {scene} and {count}. A field
// without a value leaves nothing, and no separator it leaves alone: the text between it and its
// neighbour goes along when it holds no letter or digit ("{date} — {description}" without a
// description is the date alone). Anything else in braces stays as written.
QString fillCaptionFields(const QString& text, const CaptionFacts& facts,
                          const QLocale& locale = QLocale());

} // namespace gf
