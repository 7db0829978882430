// The screen-saver player. A built screen saver is this program with the project's media, the
// project INI, its length and the trailer 1 appended; the tool's preview is this program with
// the trailer 0 alone, and then it shows the working project file. It draws through xcb and
// needs nothing of the desktop but an X server: everything else is linked in, and the sound
// libraries are loaded when there are any.
//
//   SCREENSAVER.scr /s      show the screen saver full screen (also "\s" and "-s")
//   SCREENSAVER.scr -root   the same, the way xscreensaver starts a hack; with
//                           XSCREENSAVER_WINDOW set it draws inside that window
//   SCREENSAVER.scr -window-id ID   show it inside the X11 window ID
//   SCREENSAVER.scr /c      the settings window (also with no argument at all)
//   SCREENSAVER.scr /p [ID] the preview monitor's picture, inside window ID or on its own
//   SCREENSAVER.scr --list  list what the file carries
//   SCREENSAVER.scr --extract DIR   write the project INI and every embedded file into DIR
//   --stats (with a show)   print the frames and the scenes' times when the show ends
//   SCREENSAVER.scr --frame-at MS --size WxH --out FILE.png   the show's frame at MS ms
// (The command line, the sound policy, the exit rules and the frames' pace are the engine's,
// shared with the Windows player; this program puts them on an X display.)
#include "engine/container.h"
#include "engine/error.h"
#include "engine/previewmonitor.h"
#include "engine/randomsource.h"
#include "engine/sceneschema.h"
#include "engine/screensavercommand.h"
#include "engine/show.h"
#include "engine/showcheck.h"
#include "engine/showoptions.h"
#include "engine/showsounds.h"
#include "engine/showsystem.h"
#include "player/containerlisting.h"
#include "player/containerpictures.h"
#include "player/elfimage.h"
#include "player/fallbackfont.h"
#include "player/frameataction.h"
#include "player/licences.h"
#include "player/monotonicclock.h"
#include "player/piecesoundoutput.h"
#include "player/posixfiles.h"
#include "player/previewpicture.h"
#include "player/screensaverfile.h"
#include "player/settingsview.h"
#include "player/showglyphs.h"
#include "player/showloop.h"
#include "player/soundlibrary.h"
#include "player/stopsignals.h"
#include "player/x11display.h"
#include "player/xcbdialog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

enum Exit { Ok = 0, Failed = 1, Usage = 2 };

void fail(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string programName(const char* argv0)
{
    return argv0 && *argv0 ? argv0 : "glimmerfold-player";
}

// What the show tells the player as it goes: a scene's transition starts (its sounds take it
// from there), and a picture the show skips is said on stderr.
class PlayerEvents : public gf::ShowEvents
{
public:
    explicit PlayerEvents(gf::ShowSounds* sounds) : m_sounds(sounds) {}
    void sceneAppears(int scene) override
    {
        if (m_sounds)
            m_sounds->sceneAppears(scene);
    }
    void report(const std::string& line) override { fail(line); }

private:
    gf::ShowSounds* m_sounds;
};

// The names of the music entries the screen saver has, in list order; each becomes a file
// only when it plays.
std::vector<std::string> musicNames(const gf::ScreenSaverFile& file)
{
    std::vector<std::string> names;
    for (const int n : file.reader().musicPieces())
        names.push_back(file.soundName(gf::PieceRole::Music, n));
    return names;
}

std::uint32_t seedFromClock()
{
    return std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
}

int runShow(const std::string& program, const std::string& own,
            const gf::ScreenSaverCommand& command)
{
    // From the start, so that a desktop that ends the show at once still gets a clean end.
    gf::catchStopSignals();
    try {
        gf::ScreenSaverFile file(own, gf::workingProjectFile());
        gf::ShowSetup setup = file.reader().showSetup();
        gf::X11Display display(program);
        if (setup.scenes.empty()) {
            fail(gf::kNoScenesText);
            return Failed;
        }
        gf::RandomSource random(seedFromClock());
        gf::ContainerPictures pictures(file.reader());
        const std::unique_ptr<gf::GlyphSource> glyphs = gf::showGlyphs(file.reader());

        // Sound only when the show has some: a silent show loads no sound library and says
        // nothing about sound. The desktop's GStreamer loads beside the first picture.
        const gf::ShowOptions& options = setup.options;
        std::vector<std::string> music = musicNames(file);
        const bool withSound = !music.empty() || file.reader().hasSceneSounds();
        std::unique_ptr<gf::SoundSystem> soundSystem;
        std::unique_ptr<gf::SoundOutput> musicDevice, sceneDevice;
        std::unique_ptr<gf::PieceSoundOutput> musicOutput, sceneOutput;
        std::unique_ptr<gf::ShowSounds> sounds;
        if (withSound) {
            soundSystem = std::make_unique<gf::SoundSystem>(fail);
            soundSystem->prepare();
            musicDevice = soundSystem->makeOutput();
            sceneDevice = soundSystem->makeOutput();
            musicOutput = std::make_unique<gf::PieceSoundOutput>(file, *musicDevice);
            sceneOutput = std::make_unique<gf::PieceSoundOutput>(file, *sceneDevice);
            auto sceneSound = [&file](int scene) {
                return file.soundName(gf::PieceRole::SceneSound, scene);
            };
            sounds = std::make_unique<gf::ShowSounds>(options, std::move(music), sceneSound, random,
                                                      *musicOutput, *sceneOutput, fail);
        }

        PlayerEvents events(sounds.get());
        gf::ShowLoop::Setup loopSetup;
        loopSetup.show = std::move(setup);
        loopSetup.pictures = &pictures;
        loopSetup.glyphs = glyphs.get();
        loopSetup.random = &random;
        loopSetup.events = &events;
        loopSetup.hostWindow = command.window;
        if (sounds)
            loopSetup.tick = [&sounds](std::int64_t nowMs) { return sounds->tick(nowMs); };
        gf::ShowLoop loop(display, std::move(loopSetup));
        const int code = loop.run();
        if (sounds)
            sounds->stop();
        if (command.stats)
            std::fputs(gf::statsReport(loop.stats()).c_str(), stdout);
        // The desktop wants its screen back now: the program ends here, without waiting for
        // the show's worker to finish a picture it may be decoding. The server takes the
        // windows and the shared memory away with the connection.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    } catch (const gf::NoDisplay& e) {
        fail(e.what());
        return Failed;
    } catch (const gf::EngineError& e) {
        fail(e.text());
        return Failed;
    }
}

int runPreview(const std::string& program, const std::string& own,
               const gf::ScreenSaverCommand& command)
{
    gf::catchStopSignals();
    try {
        gf::ScreenSaverFile file(own, gf::workingProjectFile());
        gf::X11Display display(program);
        const gf::ShowOptions options = gf::readShowOptions(file.reader().ini());
        gf::ContainerPictures pictures(file.reader());
        const gf::Picture shown = gf::previewMonitorPicture(
            [&pictures](gf::PieceRole role, int index, gf::Size box) {
                return pictures.decode(role, index, box);
            },
            options, fail);
        const std::string name = file.reader().settingsTexts().name;
        return gf::runPreviewWindow(display, shown, options, command.window, name + " - Preview");
    } catch (const gf::NoDisplay& e) {
        fail(e.what());
        return Failed;
    } catch (const gf::EngineError& e) {
        fail(e.text());
        return Failed;
    }
}

int runSettings(const std::string& program, const std::string& own)
{
    // The desktop ending the program closes the window, as the show ends on the same signals.
    gf::closeDialogsOn(gf::catchStopSignals());
    try {
        gf::ScreenSaverFile file(own, gf::workingProjectFile());
        gf::X11Display display(program);
        gf::ContainerPictures pictures(file.reader());
        gf::Picture banner;
        try {
            banner = pictures.decode(gf::PieceRole::Banner, 0, gf::Size{});
        } catch (const gf::EngineError& e) {
            fail(e.text()); // the window goes on without it
        }
        gf::TrueTypeGlyphs glyphs(gf::fallbackFonts());
        gf::SettingsContent content =
            gf::settingsContentFrom(file.reader().settingsTexts(), std::move(banner));
        content.licences = gf::licenceTexts();
        const gf::ShowOptions options = gf::readShowOptions(file.reader().ini());
        content.drawPreview = [&](gf::Picture& place) {
            gf::drawPreviewScreenInside(
                [&pictures](gf::PieceRole role, int index, gf::Size box) {
                    return pictures.decode(role, index, box);
                },
                options, fail, place);
        };
        return gf::runSettingsWindow(display.connection(), glyphs, content, [&own] {
            if (!gf::startDetachedProgram(own, {"/s"}))
                fail("Cannot start " + own);
        });
    } catch (const gf::NoDisplay& e) {
        fail(e.what());
        return Failed;
    } catch (const gf::EngineError& e) {
        fail(e.text());
        return Failed;
    }
}

int runText(const std::string& own, const gf::ScreenSaverCommand& command)
{
    try {
        if (command.mode == gf::ScreenSaverCommand::Mode::List) {
            // The preview player lists itself even when no project is open in the tool.
            gf::PosixFile probeFile(own);
            gf::Container probe(probeFile, own);
            if (!probe.hasProject()) {
                gf::checkPreviewPlayerLength(probeFile, own);
                gf::listBarePlayer(own, probe.playerLength({}), gf::workingProjectFile(), stdout);
                return Ok;
            }
        }
        gf::ScreenSaverFile file(own, gf::workingProjectFile());
        if (command.mode == gf::ScreenSaverCommand::Mode::List)
            gf::listScreenSaver(file, stdout);
        else
            gf::extractScreenSaver(file, command.folder, stdout);
        std::fflush(stdout);
        return Ok;
    } catch (const gf::EngineError& e) {
        std::fflush(stdout);
        fail(e.text());
        return Failed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures (a screen's worth is 8 to 33 MB) get pages of their own and give them back when
    // they go, instead of staying in the heap of the thread that decoded them: at 3840 x 2160
    // this lowers the show's peak from 199 to 164 MB.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);

    const std::string program = programName(argc > 0 ? argv[0] : nullptr);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const gf::ScreenSaverCommand command =
        gf::parseScreenSaverCommand(args, gf::environmentText("XSCREENSAVER_WINDOW"));
    const std::string own = gf::ownProgramPath(argc > 0 ? argv[0] : nullptr);

    using Mode = gf::ScreenSaverCommand::Mode;
    switch (command.mode) {
    case Mode::Show:
        return runShow(program, own, command);
    case Mode::List:
    case Mode::Extract:
        return runText(own, command);
    case Mode::Settings:
        return runSettings(program, own);
    case Mode::Preview:
        return runPreview(program, own, command);
    case Mode::FrameAt:
        return gf::runFrameAt(
            own, gf::FrameAtRequest{command.frameAtMs, command.frameSize, command.frameOut});
    case Mode::Help:
        std::fputs(gf::screenSaverUsage(program, true).c_str(), stdout);
        return Ok;
    case Mode::Licenses:
        std::fputs(gf::licenceTexts(), stdout);
        return Ok;
    case Mode::Invalid:
        break;
    }
    std::fprintf(stderr, "%s\n%s", command.problem.c_str(),
                 gf::screenSaverUsage(program, true).c_str());
    return Usage;
}
