#include "engine/showcheck.h"

#include "engine/show.h"

namespace gf
{

const char kNoScenesText[] = "This screen saver has no scenes to show.";

std::string whyNothingToShow(int sceneCount, const std::function<std::string(int scene)>& tryScene)
{
    if (sceneCount <= 0)
        return kNoScenesText;
    // A few of the errors say enough; a long project would fill the screen.
    constexpr int kErrorsShown = 5;
    std::string errors;
    int failed = 0;
    for (int scene = 0; scene < sceneCount; ++scene) {
        const std::string why = tryScene(scene);
        if (why.empty())
            return std::string();
        if (++failed <= kErrorsShown)
            errors += "\n" + why;
    }
    if (failed > kErrorsShown)
        errors += "\n... and " + std::to_string(failed - kErrorsShown) + " more.";
    return kNoPictureCanBeShown + errors;
}

} // namespace gf
