// The style table: numbers, names, list rows and families.

#include "engine/transitionstyles.h"

#include <gtest/gtest.h>
#include <set>

namespace gf
{
namespace
{

struct NameCase {
    const char* name;
    int style;
};

TEST(TransitionStyles, LookupByNameIgnoresCase)
{
    const NameCase cases[] = {
        {"fade", 118},
        {"FADE", 118},
        {"Swap", 0},
        {"Expand from right", 1},
        {"random squares appear", 127},
        {"Unven shred from bottom", 76},
        {"Uneven shred from bottom", -1}, // only a list name
        {"Dissolve", -1},
        {"", -1},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(transitionStyleByName(c.name), c.style) << c.name;
}

TEST(TransitionStyles, RowsNamesAndListRows)
{
    std::set<int> rows;
    for (int n = 0; n < kTransitionStyleCount; ++n) {
        const TransitionStyle& s = transitionStyle(n);
        EXPECT_EQ(s.number, n);
        EXPECT_NE(s.step, nullptr);
        const bool offered = !(n == 0 || (n >= 119 && n <= 122));
        EXPECT_EQ(s.listName != nullptr, offered) << n;
        if (offered)
            EXPECT_TRUE(rows.insert(s.listRow).second) << "row " << s.listRow << " twice";
        else
            EXPECT_EQ(s.listRow, -1);
        const StyleFamily family = n == 0                 ? StyleFamily::Swap
                                   : n <= 57              ? StyleFamily::RectCopy
                                   : n >= 118 && n <= 122 ? StyleFamily::Pixel
                                                          : StyleFamily::ClipShape;
        EXPECT_EQ(s.family, family) << n;
    }
    // The options dialog's list: rows 0 to 122, each once.
    EXPECT_EQ(rows.size(), 123u);
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), 122);
    EXPECT_STREQ(transitionStyle(127).listName, "Dissolve");
    EXPECT_EQ(transitionStyle(127).listRow, 122);
    EXPECT_STREQ(transitionStyle(7).listName, "Appear and Contract to left");
    EXPECT_STREQ(transitionStyle(101).listName, "Uneven shred from top and right',");
    EXPECT_STREQ(transitionStyle(5).name, "Reveal from left");
    EXPECT_EQ(transitionStyle(5).listRow, 0);
}

} // namespace
} // namespace gf
