/*
 * Turns a project's working file into the show its screen saver would play, and draws that show's
 * frames with the tool's own decoders and caption fonts. projectShowSetup reads the INI text,
 * checks which splash and background files exist and fills each caption. ProjectPictures loads a
 * picture by scene index only when the engine asks for it. projectFrameAt draws one frame at a
 * given moment, while ShowFrames steps through one round frame by frame, using Appearances to see
 * when a scene comes a second time.
 */
#include "output/showframes.h"

#include "codecs/photofacts.h"
#include "codecs/pictureloader.h"
#include "engine/error.h"
#include "engine/profileini.h"
#include "engine/schedule.h"
#include "engine/truetypeglyphs.h"
#include "output/showvideo.h"
#include "picshow/captionfontfiles.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/wholefile.h"

#include <QFileInfo>
#include <cmath>
#include <set>

namespace gf
{

namespace
{

bool fileExists(const std::string& path)
{
    // An empty path is false without asking the file system, and a directory counts as missing,
    // since only regular files pass isFile.
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

Picture load(const std::string& file, const QString& what)
{
    // A picture with no file gives an empty Picture, not an error.
    if (file.empty())
        return Picture();
    try {
        return toPicture(loadShowablePicture(QString::fromStdString(file)));
    } catch (const Error& e) {
        // The message is prefixed with what failed, so a bad third scene reads "Scene 3
        // (beach.jpg): " followed by the decoder's text.
        throw EngineError((what + e.text()).toStdString());
    }
}

// Counts the scenes as they come in, and passes the show's notes on.
class Appearances : public ShowEvents
{
public:
    explicit Appearances(std::function<void(const QString&)> note) : m_note(std::move(note)) {}
    void sceneAppears(int scene) override
    {
        ++count;
        // std::set::insert reports false for a scene already seen, so scenes 0, 1, 2 then 0 again
        // set this on the fourth appearance, and it stays set.
        repeated = repeated || !seen.insert(scene).second;
    }
    void report(const std::string& line) override
    {
        if (m_note)
            m_note(QString::fromStdString(line));
    }
    int count = 0;
    bool repeated = false; // a scene came a second time: a new round began
    std::set<int> seen;

private:
    std::function<void(const QString&)> m_note;
};

// How long one round of the show lasts, for the progress: the splash, then each scene's
// transition and time on screen.
double roundMs(const ShowSetup& setup)
{
    double ms = setup.hasSplash ? setup.options.splashSeconds * 1000.0 : 0.0;
    for (const EngineScene& s : setup.scenes) {
        // A transition mode of -2 or 0 adds no transition time; any other mode adds
        // transitionLengthMs for the speed, then the scene's own seconds.
        const bool cut = s.transitionMode == -2 || s.transitionMode == 0;
        ms += (cut ? 0.0 : double(transitionLengthMs(setup.options.speed))) +
              sceneSeconds(s.duration) * 1000.0;
    }
    return ms;
}

} // namespace

ShowSetup projectShowSetup(const QString& workingProjectFile)
{
    ShowSetup setup = readShowSetup(ProfileIni(readWholeFile(workingProjectFile).toStdString()));
    setup.hasSplash = fileExists(setup.options.splashImage);
    // The background picture is used only in background mode 2, and only when its file is there.
    setup.hasBackground =
        setup.options.backgroundMode == 2 && fileExists(setup.options.backgroundImage);
    // The captions as a screen saver built now shows them, their fields filled.
    const int count = int(setup.scenes.size());
    for (int n = 0; n < count; ++n) {
        EngineScene& scene = setup.scenes[std::size_t(n)];
        scene.caption = filledCaption(QString::fromStdString(scene.caption),
                                      QString::fromStdString(scene.path), n, count)
                            .toStdString();
    }
    return setup;
}

ProjectPictures::ProjectPictures(const ShowSetup& setup)
    : m_splash(setup.options.splashImage), m_background(setup.options.backgroundImage)
{
    for (const EngineScene& scene : setup.scenes)
        m_scenes.push_back(scene.path);
}

Picture ProjectPictures::scenePicture(int scene, Size)
{
    const std::string& path = m_scenes[std::size_t(scene)];
    // The scene number shown is one-based, and only the file name is given, not its folder.
    return load(path, QStringLiteral("Scene %1 (%2): ")
                          .arg(scene + 1)
                          .arg(QFileInfo(QString::fromStdString(path)).fileName()));
}

Picture ProjectPictures::splashPicture(Size)
{
    return load(m_splash, QStringLiteral("The splash picture: "));
}

Picture ProjectPictures::backgroundPicture(Size)
{
    return load(m_background, QStringLiteral("The background picture: "));
}

QImage projectFrameAt(const QString& workingProjectFile, QSize size, std::int64_t ms,
                      const std::function<void(const QString&)>& note)
{
    ShowSetup setup = projectShowSetup(workingProjectFile);
    ProjectPictures pictures(setup);
    // The captions in the fonts a screen saver built now would carry, drawn as it draws them.
    TrueTypeGlyphs glyphs(desktopCaptionFonts(setup.scenes));
    Appearances events(note);
    try {
        // Engine failures are turned into gf::Error, the only error type showframes.h declares for
        // this call.
        return imageView(frameAt(std::move(setup), toSize(size), ms, pictures, glyphs, &events));
    } catch (const EngineError& e) {
        throw Error(QString::fromStdString(e.text()));
    }
}

// Members are built in declaration order, so pictures, glyphs and events exist before stepped is
// handed them, and pictures and glyphs read setup before it is moved into stepped; reordering the
// fields breaks both.
struct ShowFrames::Parts {
    Parts(ShowSetup setup, QSize size, int fps, VideoProgress* notes)
        : pictures(setup), glyphs(desktopCaptionFonts(setup.scenes)),
          events([notes](const QString& line) {
              if (notes)
                  notes->note(line);
          }),
          stepped(std::move(setup), toSize(size), fps, pictures, glyphs, &events)
    {
    }
    ProjectPictures pictures;
    TrueTypeGlyphs glyphs;
    Appearances events;
    SteppedShow stepped;
};

ShowFrames::ShowFrames(const QString& workingProjectFile, QSize size, int fps, VideoProgress* notes)
{
    ShowSetup setup = projectShowSetup(workingProjectFile);
    if (setup.scenes.empty())
        throw Error(QStringLiteral("The project has no scenes to make a video of."));
    // Rounds up: a round of 10510 ms at 30 fps is 315.3 frames and reports 316. This is only for
    // progress; next() ends on a repeat or on the show's end, not on this count.
    m_expected = int(std::ceil(roundMs(setup) * fps / 1000.0));
    m_parts = std::make_unique<Parts>(std::move(setup), size, fps, notes);
}

ShowFrames::~ShowFrames() = default;

bool ShowFrames::next()
{
    // m_count is the step to draw, so the first call draws step 0 and each true return moves on by
    // one.
    m_parts->stepped.runTo(m_count);
    const Show& show = m_parts->stepped.show();
    // A show that ended with no scene ever appearing had no picture it could show, which is an
    // error rather than an empty round.
    if (show.over() && m_parts->events.count == 0)
        throw Error(QString::fromUtf8(kNoPictureCanBeShown));
    // A repeated scene means a second round has begun; m_count is left unchanged and nothing new
    // counts as drawn.
    if (m_parts->events.repeated || show.over())
        return false;
    ++m_count;
    return true;
}

const Picture& ShowFrames::frame() const
{
    return m_parts->stepped.frame();
}

} // namespace gf
