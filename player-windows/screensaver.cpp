// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "screensaver.h"

#include "engine/error.h"
#include "engine/exitrules.h"
#include "engine/framepacer.h"
#include "engine/monitorshows.h"
#include "engine/randomsource.h"
#include "engine/screensaverreader.h"
#include "engine/show.h"
#include "engine/showcheck.h"
#include "engine/showsounds.h"
#include "showglyphs.h"
#include "wicpictures.h"
#include "winfile.h"
#include "winsound.h"
#include "wintext.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mmsystem.h>
#include <vector>

namespace gf
{

namespace
{

// The class that every monitor window is registered under.
const wchar_t kWindowClass[] = L"GlimmerfoldScreenSaver";
// A named mutex in the session's namespace that marks a running show; a second runScreenSaver sees
// it and returns.
const wchar_t kSingleInstance[] = L"Local\\Glimmerfold.ScreenSaver.Showing";

// The player's clock: the performance counter, in ms since the show began.
class Clock
{
public:
    Clock()
    {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double nowMs() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // Ticks since the start, divided by ticks per second and multiplied by 1000; the double
        // keeps fractions of a millisecond.
        return double(now.QuadPart - m_start.QuadPart) * 1000.0 / double(m_frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

struct Monitor {
    RECT rect;
    bool primary;
};

// Callback for EnumDisplayMonitors: data is the vector<Monitor> to fill. A monitor whose info
// cannot be read is skipped, and returning TRUE keeps the enumeration going.
BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        auto* list = reinterpret_cast<std::vector<Monitor>*>(data);
        list->push_back({info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

// A monitor's window and what it shows: the part of a show's frame (a memory DC) whose top
// left pixel is `from`, or nothing (black) without a frame.
struct MonitorWindow {
    HWND window = nullptr;
    HDC screenDc = nullptr;
    HDC frameDc = nullptr;
    // An index into the plan's shows; -1 leaves the monitor black, with no DCs.
    int show = -1;
    // The top-left corner of this monitor's part within its show's frame.
    Point from;
    int width = 0;
    int height = 0;
};

// What the windows share: the exit rules, whether the show is to end, and what each shows.
struct InputState {
    ExitRules* rules = nullptr;
    bool ended = false;
    std::vector<MonitorWindow> windows;
};

// windowProc reaches the state only through this pointer; runScreenSaver sets it for the show's
// length, and messages handled outside that time find null.
InputState* g_state = nullptr;

void endShow()
{
    // Only the first call posts WM_QUIT; further input after that changes nothing.
    if (g_state && !g_state->ended) {
        g_state->ended = true;
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    InputState* s = g_state;
    switch (message) {
    case WM_SETCURSOR:
        // A null cursor hides the pointer over every show window.
        SetCursor(nullptr);
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The rules are told whether the key was Escape and decide whether it ends the show.
        if (s && s->rules->keyEnds(w == VK_ESCAPE))
            endShow();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        if (s && s->rules->clickEnds())
            endShow();
        return 0;
    case WM_MOUSEMOVE:
        if (s) {
            POINT p;
            // GetCursorPos gives screen coordinates, like the start point given to rules in
            // runScreenSaver, so moves compare the same on every monitor.
            GetCursorPos(&p);
            if (s->rules->moveEnds({int(p.x), int(p.y)}))
                endShow();
        }
        return 0;
    case WM_SYSCOMMAND:
        // Windows' own screen saver and monitor power-off wait while the show is on.
        if ((w & 0xfff0) == SC_SCREENSAVE || (w & 0xfff0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
        endShow();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is handled; WM_PAINT covers the whole window with
        // the frame or black.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const MonitorWindow* shown = nullptr;
        // Looks for this window's entry; a monitor with no show has no frameDc and is painted
        // black.
        for (std::size_t i = 0; s && i < s->windows.size(); ++i) {
            if (s->windows[i].window == window && s->windows[i].frameDc)
                shown = &s->windows[i];
        }
        if (shown)
            BitBlt(dc, 0, 0, shown->width, shown->height, shown->frameDc, shown->from.x,
                   shown->from.y, SRCCOPY);
        else
            FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

void say(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The show's news: a scene's transition starts (its sounds take it from there), and lines for
// the user on stderr.
class PlayerEvents : public ShowEvents
{
public:
    explicit PlayerEvents(ShowSounds& sounds) : m_sounds(sounds) {}
    void sceneAppears(int scene) override { m_sounds.sceneAppears(scene); }
    void report(const std::string& line) override { say(line); }

private:
    ShowSounds& m_sounds;
};

// A private folder for the sound files MCI and PlaySound read, removed with its files at the
// end.
class SoundFolder
{
public:
    SoundFolder()
    {
        wchar_t temp[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
        // Zero means failure, and a result above MAX_PATH is the size the path would need, which
        // the buffer cannot hold; either way m_path stays empty.
        if (n == 0 || n > MAX_PATH)
            return;
        // Tries up to 100 names made from the process id and the attempt number. CreateDirectoryW
        // fails on one that exists, so the first new folder is kept; if all fail, put returns ""
        // for every piece.
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const std::wstring path = std::wstring(temp) + L"glimmerfold-" +
                                      std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(attempt);
            if (CreateDirectoryW(path.c_str(), nullptr))
                m_path = path;
        }
    }
    ~SoundFolder()
    {
        for (const std::wstring& f : m_files)
            DeleteFileW(f.c_str());
        if (!m_path.empty())
            RemoveDirectoryW(m_path.c_str());
    }
    // Writes the piece into the folder; its UTF-8 path, or "" when that fails.
    std::string put(ScreenSaverReader& project, PieceRole role, int index)
    {
        const EmbeddedPiece* piece = project.find(role, index);
        if (!piece || m_path.empty())
            return std::string();
        // The file keeps the piece's own name, so MCI and PlaySound can tell its type from it.
        const std::wstring path = m_path + L"\\" + widen(pieceFileNameText(*piece));
        try {
            writeWholeFile(path, project.bytes(role, index));
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.text().c_str());
            return std::string();
        }
        // Only files that were written are listed for deletion in the destructor.
        m_files.push_back(path);
        return narrow(path);
    }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_files;
};

std::string statsText(const ShowStats& stats)
{
    return statsReport(stats);
}

} // namespace

int runScreenSaver(ScreenSaverReader& project, bool stats)
{
    // Ownership is requested at creation; if the mutex existed already, another instance is
    // showing and this one returns 0. A null handle lets the show go on without the check.
    HANDLE single = CreateMutexW(nullptr, TRUE, kSingleInstance);
    if (single && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(single);
        return 0; // the screen saver shows already
    }
    // Releases and closes the mutex on every way out, exceptions included.
    struct Release {
        HANDLE h;
        ~Release()
        {
            if (h) {
                ReleaseMutex(h);
                CloseHandle(h);
            }
        }
    } releaseSingle{single};

    ShowSetup setup = project.showSetup();
    if (setup.scenes.empty())
        throw EngineError(kNoScenesText);
    // Once the first scene is on the screen, the next pictures decode in the time the frames
    // leave.
    setup.workerAhead = [] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); };

    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        // Without any monitor reported, the primary screen's size at the origin stands in as the
        // one monitor.
        monitors.push_back(
            {{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, true});
    }
    int primary = 0;
    std::vector<Box> areas;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& r = monitors[i].rect;
        // The last monitor flagged as primary is used; if none is flagged, it is the first.
        if (monitors[i].primary)
            primary = int(i);
        areas.push_back(Box{int(r.left), int(r.top), int(r.right), int(r.bottom)});
    }
    const MonitorChoice choice = monitorChoice(setup.options.monitors);
    const MonitorPlan plan = planMonitors(areas, primary, choice);

    ExitRules rules(setup.options);
    POINT start{};
    // The pointer's starting place is given to the rules so that later moves are measured from it;
    // if it cannot be read, none is given.
    if (GetCursorPos(&start))
        rules.pointerAt({int(start.x), int(start.y)});
    InputState state;
    state.rules = &rules;
    g_state = &state;
    // Forget is declared after state, so it is destroyed first and g_state is null before state
    // goes away.
    struct Forget {
        ~Forget() { g_state = nullptr; }
    } forget;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    // CS_OWNDC gives each window a private DC, so the screenDc taken once per window stays valid
    // for the whole show.
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = windowProc;
    cls.hInstance = instance;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    cls.lpszClassName = kWindowClass;
    RegisterClassExW(&cls);

    // Each show's frame: a DIB section the show draws into, shown with BitBlt.
    struct Frame {
        HBITMAP dib = nullptr;
        HDC dc = nullptr;
        HGDIOBJ oldBitmap = nullptr;
        Picture picture;
    };
    // There is one frame per show in the plan, not per monitor: monitors sharing a show read
    // different parts of the same frame.
    std::vector<Frame> frames(plan.shows.size());
    // Frees every frame made so far, even when a later CreateDIBSection throws.
    struct FreeFrames {
        std::vector<Frame>& frames;
        ~FreeFrames()
        {
            for (Frame& f : frames) {
                if (f.dc) {
                    SelectObject(f.dc, f.oldBitmap);
                    DeleteDC(f.dc);
                }
                if (f.dib)
                    DeleteObject(f.dib);
            }
        }
    } freeFrames{frames};
    std::vector<Picture> pictures;
    for (std::size_t s = 0; s < plan.shows.size(); ++s) {
        const int width = plan.shows[s].width();
        const int height = plan.shows[s].height();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first, as the engine's pictures
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        Frame& f = frames[s];
        f.dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!f.dib)
            throw EngineError("There is not enough memory for a frame of " + std::to_string(width) +
                              " x " + std::to_string(height) + " pixels.");
        f.dc = CreateCompatibleDC(nullptr);
        f.oldBitmap = SelectObject(f.dc, f.dib);
        // The Picture views the DIB's bits without owning them, so what the show draws is exactly
        // what BitBlt copies from frame.dc.
        f.picture =
            Picture::view(static_cast<Pixel*>(bits), width, height, std::ptrdiff_t(width) * 4);
        // Black until the first frame is drawn, so a WM_PAINT before then shows black.
        f.picture.fill(rgb(0, 0, 0));
        // The copies in pictures view the same bits and are handed to MonitorShows.
        pictures.push_back(f.picture);
    }

    // A window over every monitor, showing its part of a show or black.
    const std::wstring title = widen(project.settingsTexts().name);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Box& r = areas[i];
        MonitorWindow m;
        m.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, title.c_str(),
                                   WS_POPUP | WS_VISIBLE, r.l, r.t, r.width(), r.height(), nullptr,
                                   nullptr, instance, nullptr);
        m.width = r.width();
        m.height = r.height();
        m.show = plan.monitors[i].show;
        m.from = plan.monitors[i].from;
        // Only monitors with a show get a screen DC; the others are painted black through
        // WM_PAINT.
        if (m.show >= 0) {
            m.frameDc = frames[std::size_t(m.show)].dc;
            m.screenDc = GetDC(m.window);
        }
        state.windows.push_back(m);
    }
    // The primary monitor's window takes focus, so key presses reach windowProc.
    const HWND main = state.windows[std::size_t(primary)].window;
    SetForegroundWindow(main);
    SetFocus(main);

    // Sounds: each scene's own, and the music list.
    SoundFolder folder;
    std::vector<std::string> sceneSounds;
    bool withSound = false;
    for (std::size_t n = 0; n < setup.scenes.size(); ++n) {
        // There is one entry for each scene, "" where it has no sound or the file could not be
        // written, so scene numbers index sceneSounds directly.
        sceneSounds.push_back(folder.put(project, PieceRole::SceneSound, int(n)));
        withSound = withSound || !sceneSounds.back().empty();
    }
    std::vector<std::string> music;
    for (int n : project.musicPieces()) {
        std::string file = folder.put(project, PieceRole::Music, n);
        if (!file.empty())
            music.push_back(std::move(file));
    }
    // The warning is given only when there is something to play.
    if ((withSound || !music.empty()) && !WinSound::systemHasSound())
        say(kNoSoundText);

    RandomSource random{std::uint32_t(GetTickCount64() ^ GetCurrentProcessId())};
    // Music draws from its own generator with a different seed, apart from the scenes' one.
    RandomSource musicRandom{std::uint32_t(GetTickCount64() * 2654435761u)};
    WinSound sceneSound("glimmerfold_scene");
    WinSound musicSound("glimmerfold_music");
    ShowSounds sounds(
        setup.options, std::move(music),
        [&sceneSounds](int scene) {
            // Scene numbers outside the list get "", so no sound.
            return scene >= 0 && std::size_t(scene) < sceneSounds.size()
                       ? sceneSounds[std::size_t(scene)]
                       : std::string();
        },
        musicRandom, musicSound, sceneSound, say);
    PlayerEvents events(sounds);
    WicPictures decoder(project);
    const std::unique_ptr<GlyphSource> glyphs = showGlyphs(project);

    // A 1 ms timer resolution lets MsgWaitForMultipleObjects wake close to the asked time;
    // timeEndPeriod undoes it after the loop.
    timeBeginPeriod(1);
    const Clock clock;
    int code = 0;
    std::string failure;
    {
        // shows lives only in this block, so it is finished and destroyed before the timer
        // resolution is restored, the sounds stop and the windows are destroyed.
        MonitorShows shows(setup, choice, std::move(pictures), decoder, *glyphs, random, &events);
        shows.start(clock.nowMs());
        FramePacer pacer;
        MSG msg;
        while (!state.ended) {
            // Every waiting message is handled before a frame; WM_QUIT, posted by endShow, stops
            // the loop.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    state.ended = true;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (state.ended)
                break;
            const double now = clock.nowMs();
            // Holds one box per show, in that show's frame coordinates, for what changed since the
            // last call.
            const std::vector<Box>& changed = shows.advance(now);
            bool drawn = false;
            for (const MonitorWindow& m : state.windows) {
                if (m.show < 0)
                    continue;
                // Only the changed part inside this monitor's slice is copied, moved into window
                // coordinates: with from at (1920, 0), a box starting at x 2000 lands at window x
                // 80.
                const Box part = changed[std::size_t(m.show)].intersected(
                    Box::fromSize(m.from.x, m.from.y, m.width, m.height));
                if (part.isEmpty())
                    continue;
                BitBlt(m.screenDc, part.l - m.from.x, part.t - m.from.y, part.width(),
                       part.height(), m.frameDc, part.l, part.t, SRCCOPY);
                drawn = true;
            }
            // Makes the batched BitBlts reach the screen before the thread waits.
            if (drawn)
                GdiFlush();
            if (shows.over()) {
                code = shows.exitCode();
                // A nonzero exit code means no picture could be shown; the error is thrown after
                // cleanup.
                if (code != 0)
                    failure = project.name() + ": " + kNoPictureCanBeShown;
                break;
            }
            // The next wake is the pacer's time or the sounds' next due time, whichever is sooner;
            // a negative soundsAt means the sounds need no wake.
            double wake = pacer.frameDrawn(now, shows.animating(), shows.wakeAtMs());
            const std::int64_t soundsAt = sounds.tick(std::int64_t(now));
            if (soundsAt >= 0 && double(soundsAt) < wake)
                wake = double(soundsAt);
            const double wait = wake - clock.nowMs();
            if (wait > 0) {
                // Waits until the wake time or any message, whichever comes first; a wait over 1e9
                // ms means there is no timed wake.
                const DWORD ms = wait > 1e9 ? INFINITE : DWORD(std::ceil(wait));
                MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
            }
        }
        // The show is finished with the time it ended, before its stats are read.
        shows.finish(clock.nowMs());
        if (stats) {
            const std::string report = statsText(shows.stats());
            std::fwrite(report.data(), 1, report.size(), stdout);
            std::fflush(stdout);
        }
    }
    timeEndPeriod(1);
    // Sounds stop only after the show is gone, so no scene can start a new sound afterwards.
    sounds.stop();

    for (const MonitorWindow& m : state.windows) {
        if (m.screenDc)
            ReleaseDC(m.window, m.screenDc);
        DestroyWindow(m.window);
    }
    state.windows.clear();
    // The failure is thrown only after the windows are destroyed and the sounds have stopped.
    if (!failure.empty())
        throw EngineError(failure);
    return code;
}

} // namespace gf
