#pragma once

#include "engine/frameat.h"
#include "engine/picture.h"
#include "engine/show.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

class VideoProgress;

// The show a project plays, read from its working project file (plain INI text): the settings,
// the scenes, and whether its splash and background pictures are there to show. Throws
// gf::Error when the file cannot be read.
ShowSetup projectShowSetup(const QString& workingProjectFile);

// A project's pictures decoded with the tool's decoders, as they are in their files.
class ProjectPictures : public ShowPictures
{
public:
    explicit ProjectPictures(const ShowSetup& setup);
    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

private:
    std::vector<std::string> m_scenes;
    std::string m_splash;
    std::string m_background;
};

// The frame a project's show gives `ms` ms after it starts, at `size`, drawn as every front end
// draws it (engine/frameat.h) with the tool's decoders and fonts. `note` (may be empty) hears of
// pictures left out. Throws gf::Error when the project cannot be read, has no scenes, or none of
// its pictures can be shown.
QImage projectFrameAt(const QString& workingProjectFile, QSize size, std::int64_t ms,
                      const std::function<void(const QString&)>& note);

// The frames of one round of a project's show at a size and rate: the splash, every scene with
// its transition, caption and motion, on the background, as the screen saver plays them, until
// a scene would come a second time. Frame n is the stepped show's step n (engine/frameat.h), so
// at kFrameAtRate frames a second frame n is the frame at n * 1000 / kFrameAtRate ms.
class ShowFrames
{
public:
    // Throws gf::Error when the project cannot be read or has no scenes. `notes` (may be null)
    // hears of pictures left out.
    ShowFrames(const QString& workingProjectFile, QSize size, int fps, VideoProgress* notes);
    ~ShowFrames();

    // The frames one round is expected to take (for the progress).
    int expectedFrames() const { return m_expected; }
    // Draws the next frame; false when the round is over (nothing drawn). Throws gf::Error when
    // no picture of the show can be shown.
    bool next();
    const Picture& frame() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    int m_count = 0;
    int m_expected = 0;
};

} // namespace gf
