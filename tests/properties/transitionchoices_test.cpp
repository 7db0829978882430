/*
 * Checks the transition choice table: its size, sample rows with their text and style number, that
 * transitionChoiceRow maps each number back to its row, and that numbers no row carries map to -1.
 */
#include "properties/transitionchoices.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gf;

TEST(TransitionChoices, OneRowPerOfferedStyleBesideNoneAndRandom)
{
    const QList<TransitionChoice>& rows = transitionChoices();
    ASSERT_EQ(rows.size(), 125);
    struct Row {
        int row;
        const char* text;
        int number;
    };
    for (const Row& r :
         {Row{0, "[None]", -2}, Row{1, "[Random of All Available]", -1},
          Row{2, "Reveal from left", 5}, Row{34, "Slide in from right", 3},
          Row{109, "Uneven shred from top and right',", 101}, Row{122, "Triangle", 117},
          Row{123, "Fade", 118}, Row{124, "Dissolve", 127}}) {
        EXPECT_EQ(rows[r.row].text, QString::fromUtf8(r.text)) << r.row;
        EXPECT_EQ(rows[r.row].number, r.number) << r.row;
    }
    // Every row and its number find each other, and no number is offered twice.
    QSet<int> numbers;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(transitionChoiceRow(rows[i].number), i);
        numbers.insert(rows[i].number);
    }
    // Together with each row finding itself above, a set of 125 means no number is offered twice.
    EXPECT_EQ(numbers.size(), 125);
}

TEST(TransitionChoices, NumbersNoRowCarriesSelectNothing)
{
    for (int number : {0, 119, 120, 121, 122, 128, 500, -3, -100})
        EXPECT_EQ(transitionChoiceRow(number), -1) << number;
}
