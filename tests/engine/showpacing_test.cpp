// When a player draws frames and which inputs end its show: pure rules, from tables.
#include "engine/exitrules.h"
#include "engine/framepacer.h"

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
        double due; // the next frame's time
    };
    const double wake = 2000; // the show's own wake time while it holds still
    const Step steps[] = {
        {100, true, 100 + t},               // movement starts: the grid starts here
        {100 + t + 0.4, true, 100 + 2 * t}, // a frame drawn a little late keeps the grid
        {100 + 2 * t, true, 100 + 3 * t},
        {100 + 5.5 * t, true, 100 + 6 * t}, // a slow frame: the missed ticks are skipped
        {100 + 6 * t, true, 100 + 7 * t},
        {100 + 7 * t, false, wake},       // still: the show says when it wakes
        {500, true, 500 + t},             // the next movement starts a grid of its own
        {500 + 3 * t, true, 500 + 4 * t}, // exactly on a tick: the next one
    };
    FramePacer pacer;
    for (const Step& s : steps)
        EXPECT_NEAR(pacer.frameDrawn(s.drawnAt, s.moving, wake), s.due, 1e-6) << s.drawnAt;
}

// A frame drawn late, by any part of an interval short of a whole one, is followed by the
// next frame at the grid's next tick: neither at once (catching up) nor a whole interval after
// the late frame (the grid sliding with every late frame).
TEST(FramePacerTest, AFrameLateByLessThanAnIntervalKeepsTheGrid)
{
    const double t = kFrameIntervalMs;
    for (const double late : {0.05, 0.25, 0.5, 0.75, 0.95}) {
        FramePacer pacer;
        EXPECT_NEAR(pacer.frameDrawn(1000, true, 0), 1000 + t, 1e-6);
        const double drawnAt = 1000 + t + late * t;
        const double due = pacer.frameDrawn(drawnAt, true, 0);
        EXPECT_NEAR(due, 1000 + 2 * t, 1e-6) << "late by " << late << " of an interval";
        EXPECT_GT(due, drawnAt) << "late by " << late << " of an interval";
        // And the grid holds on: the frame after is one interval later.
        EXPECT_NEAR(pacer.frameDrawn(due, true, 0), 1000 + 3 * t, 1e-6);
    }
}

TEST(ExitRulesTest, EscapeAlwaysAndOtherInputsAsTheProjectSays)
{
    struct Case {
        bool onKey, onClick, onMove;
        bool escapeEnds, keyEnds, clickEnds, moveEnds;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, true},
        {false, false, false, true, false, false, false},
        {false, true, false, true, false, true, false},
        {false, false, true, true, false, false, true},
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
        EXPECT_FALSE(rules.moveEnds({105, 97}));
        EXPECT_EQ(rules.moveEnds({100, 109}), c.moveEnds);
    }
}

// The mouse ends the show once it is further than eight pixels from where it was, measured in
// a straight line: the same distance in every direction, diagonals included.
TEST(ExitRulesTest, AMoveEndsTheShowBeyondEightPixelsInAnyDirection)
{
    struct Case {
        Point at; // from 100, 100
        bool ends;
    };
    const Case cases[] = {
        {{100, 100}, false},   {{108, 100}, false}, {{100, 92}, false},  {{109, 100}, true},
        {{91, 100}, true},     {{100, 109}, true},  {{105, 105}, false}, // 7.1 pixels along the
                                                                         // diagonal
        {{103, 107}, false}, // 7.6, though 10 across and down together
        {{106, 94}, true},   // 8.5
        {{107, 107}, true},  // 9.9, though no more than 7 along either axis
        {{108, 101}, true},  // 8.06
        {{-1000, 5000}, true},
    };
    for (const Case& c : cases) {
        ShowOptions o;
        o.exitOnMouseMove = true;
        ExitRules rules(o);
        rules.pointerAt({100, 100});
        EXPECT_EQ(rules.moveEnds(c.at), c.ends) << c.at.x << "," << c.at.y;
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
