#pragma once

#include <string>
#include <vector>

namespace gf
{

// What a show measured, for --stats: every interval between two frames the screen saw while
// the picture moved (a transition, the splash's fade), counting from the moment a transition
// was due to its first frame, and how long each scene stood on screen after its transition.
// The scene on screen when the show ends counts until that moment. Times in milliseconds.
struct ShowStats {
    int frames = 0;
    // Frames drawn in their time that left the screen as it was, where a transition's style did
    // not reach a new pixel since the frame before: the screen reports no change for them.
    int unchangedFrames = 0;
    std::vector<double> frameIntervalsMs;
    struct Scene {
        int scene = 0;
        int setSeconds = 0; // its duration in the project
        double heldMs = 0;  // from its transition's end to the start of the next transition
        double transitionMs = 0;
        int unchangedFrames = 0; // frames of its transition that changed nothing on screen
        bool ended = false;      // the show ended while it was on screen or coming in
    };
    std::vector<Scene> scenes;
    double firstSceneMs = -1; // from the show's start to the first scene's first frame
};

// The lines --stats prints: frames shown (and how many of them changed nothing), median and
// worst frame interval, when the first scene came, and each scene's times.
std::string statsReport(const ShowStats& stats);

} // namespace gf
