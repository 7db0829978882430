/*
 * Finds why a show would have nothing to show: either it has no scenes, or no scene's picture
 * loads through the project. Scenes are tried in order, and the search ends at the first picture
 * that loads.
 */
#include "player/showcheck.h"

#include "platform/error.h"
#include "player/playerproject.h"
#include "player/showsettings.h"

#include <QStringList>

namespace gf
{

QString whyNothingToShow(PlayerProject& project, const ShowSettings& settings)
{
    if (settings.scenes.empty())
        return QString::fromLatin1(kNoScenesText);
    // A few of the errors say enough; a long project would fill the screen.
    constexpr int kErrorsShown = 5;
    QStringList errors;
    int failed = 0;
    for (const SceneSettings& scene : settings.scenes) {
        try {
            project.loadPicture(PieceRole::ScenePicture, scene.index);
            // The first picture that loads ends the search with an empty text, so later scenes are
            // never tried.
            return QString();
        } catch (const Error& e) {
            // Every failure is counted, but only the first five texts are kept. For example, eight
            // failures keep five texts and then add "... and 3 more.".
            if (++failed <= kErrorsShown)
                errors << e.text();
        }
    }
    if (failed > kErrorsShown)
        errors << QStringLiteral("... and %1 more.").arg(failed - kErrorsShown);
    return QString::fromLatin1(kNoPictureText) + QLatin1Char('\n') + errors.join(QLatin1Char('\n'));
}

} // namespace gf
