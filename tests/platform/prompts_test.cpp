#include "platform/prompts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// The patterns of one line of a Qt filter ("Caption (*.a *.b)").
QStringList patternsOf(const QString& line)
{
    const int open = line.lastIndexOf(QLatin1Char('('));
    return line.mid(open + 1, line.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool accepts(const QString& line, const QString& name)
{
    for (const QString& p : patternsOf(line)) {
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                .match(name)
                .hasMatch())
            return true;
    }
    return false;
}

TEST(SoundFileFilter, AllFirstThenEveryKindThePlayersPlay)
{
    const QStringList lines = gf::toQtFilter(gf::soundFileFilter()).split(QStringLiteral(";;"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("All Sound Files")))
        << lines.first().toStdString();
    // A typed name of each kind is accepted by "All", and each kind has a line of its own.
    const QStringList names = {"a.mp3", "a.wav", "a.mid", "a.ogg", "a.flac", "a.opus"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(accepts(lines.first(), names[i])) << names[i].toStdString();
        EXPECT_TRUE(accepts(lines[i + 1], names[i])) << lines[i + 1].toStdString();
    }
    EXPECT_FALSE(accepts(lines.first(), QStringLiteral("a.txt")));
}

} // namespace
