// When the player draws frames and which inputs end its show: pure rules, from tables.
#include "player/exitrules.h"
#include "player/framepacer.h"

#include <limits>

#include <gtest/gtest.h>

namespace gf
{
namespace
{

TEST(FramePacerTest, FramesFallOnAGridOfASixtiethOfASecondAndALateOneSkipsItsTicks)
{
    const double t = kFrameIntervalMs;
    EXPECT_NEAR(t, 16.6667, 1e-4); // not 16: Xvfb and many drivers give no rate to follow
    struct Step {
        double drawnAt;
        bool moving;
        double due; // the next frame's time; infinity while still
    };
    const double still = std::numeric_limits<double>::infinity();
    const Step steps[] = {
        {100, true, 100 + t},               // movement starts: the grid starts here
        {100 + t + 0.4, true, 100 + 2 * t}, // a frame drawn a little late keeps the grid
        {100 + 2 * t, true, 100 + 3 * t},
        {100 + 5.5 * t, true, 100 + 6 * t}, // a slow frame: the missed ticks are skipped
        {100 + 6 * t, true, 100 + 7 * t},
        {100 + 7 * t, false, still},      // still: the show says when it wakes
        {500, true, 500 + t},             // the next movement starts a grid of its own
        {500 + 3 * t, true, 500 + 4 * t}, // exactly on a tick: the next one
    };
    FramePacer pacer;
    for (const Step& s : steps) {
        const double due = pacer.frameDrawn(s.drawnAt, s.moving);
        if (s.due == still)
            EXPECT_EQ(due, still) << s.drawnAt;
        else
            EXPECT_NEAR(due, s.due, 1e-6) << s.drawnAt;
    }
}

TEST(ExitRulesTest, EscapeAlwaysAndOtherInputsAsTheProjectSays)
{
    struct Case {
        bool onKey, onClick, onMove;
        bool escapeEnds, keyEnds, clickEnds, jitterEnds, moveEnds;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, false, true},
        {false, false, false, true, false, false, false, false},
        {false, true, false, true, false, true, false, false},
        {false, false, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        ShowOptions o;
        o.exitOnKeyPress = c.onKey;
        o.exitOnMouseClick = c.onClick;
        o.exitOnMouseMove = c.onMove;
        ExitRules rules(o);
        rules.pointerAt({100, 100});
        EXPECT_EQ(rules.keyEnds(true), c.escapeEnds);
        EXPECT_EQ(rules.keyEnds(false), c.keyEnds);
        EXPECT_EQ(rules.clickEnds(), c.clickEnds);
        // Eight pixels across and down together are a jitter; nine are a move.
        EXPECT_EQ(rules.moveEnds({105, 97}), c.jitterEnds);
        EXPECT_EQ(rules.moveEnds({104, 105}), c.moveEnds);
    }
}

TEST(ExitRulesTest, WithoutAKnownStartTheFirstMoveSetsIt)
{
    ShowOptions o;
    o.exitOnMouseMove = true;
    ExitRules rules(o);
    EXPECT_FALSE(rules.moveEnds({500, 500}));
    EXPECT_FALSE(rules.moveEnds({504, 504}));
    EXPECT_TRUE(rules.moveEnds({510, 500}));
}

} // namespace
} // namespace gf
