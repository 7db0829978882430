// What the page's script calls: one show a page, read from the page's data, drawn at a time or
// played on the page's clock. Each call answers in numbers; texts (an error, the settings
// window's texts, what the show reported) are fetched after it with gf_text().
#include "engine/error.h"
#include "pageshow.h"

#include <emscripten.h>
#include <memory>
#include <string>

namespace
{

std::unique_ptr<gf::PageShow> g_show;
std::string g_text;
gf::Box g_changed;

// Runs `work`, keeping what went wrong as the text to fetch; false when it failed.
template <typename Work> bool guarded(Work work)
{
    try {
        work();
        return true;
    } catch (const gf::EngineError& e) {
        g_text = e.text();
    } catch (const std::exception& e) {
        g_text = std::string("The show stopped: ") + e.what();
    }
    return false;
}

} // namespace

extern "C" {

// Reads the show from the page's `dataSize` bytes; `name` is the page's file name. 1 when the
// page holds a show, 0 when not (gf_text(0) says why).
EMSCRIPTEN_KEEPALIVE int gf_open(double dataSize, const char* name)
{
    g_show.reset();
    return guarded([&] { g_show = std::make_unique<gf::PageShow>(std::int64_t(dataSize), name); });
}

// A text: 0 the last error, 1 the show's name, 2 its author, 3 its company, 4 its web site,
// 5 its read-me text, 6 the lines the show reported since the last call.
EMSCRIPTEN_KEEPALIVE const char* gf_text(int which)
{
    static std::string text;
    if (which == 0 || !g_show) {
        text = which == 0 ? g_text : std::string();
        return text.c_str();
    }
    const gf::SettingsTexts& t = g_show->texts();
    switch (which) {
    case 1:
        text = t.name;
        break;
    case 2:
        text = t.author;
        break;
    case 3:
        text = t.company;
        break;
    case 4:
        text = t.website;
        break;
    case 5:
        text = t.readme;
        break;
    default:
        text.clear();
        for (const std::string& line : g_show->takeReports())
            text += line + "\n";
    }
    return text.c_str();
}

// Draws the frame at `ms` of the show at width x height. 1 when drawn.
EMSCRIPTEN_KEEPALIVE int gf_frame_at(int width, int height, double ms)
{
    return g_show && guarded([&] {
               g_show->drawFrameAt(gf::Size{width, height}, std::int64_t(ms));
               const gf::Picture& f = g_show->frame();
               g_changed = gf::Box::fromSize(0, 0, f.width(), f.height());
           });
}

// Starts playing at `nowMs` into a frame of width x height, drawing at random from `seed`.
EMSCRIPTEN_KEEPALIVE int gf_start(int width, int height, double nowMs, unsigned seed)
{
    return g_show && guarded([&] { g_show->start(gf::Size{width, height}, nowMs, seed); });
}

// Takes the show to `nowMs`: 1 when the frame changed (gf_changed() says where), 0 when not,
// -1 when the show failed.
EMSCRIPTEN_KEEPALIVE int gf_advance(double nowMs)
{
    if (!g_show)
        return -1;
    gf::Box box;
    if (!guarded([&] { box = g_show->advance(nowMs); }))
        return -1;
    g_changed = box;
    return box.isEmpty() ? 0 : 1;
}

// The frame goes on at another size.
EMSCRIPTEN_KEEPALIVE int gf_resize(int width, int height)
{
    return g_show && guarded([&] {
               g_show->resize(gf::Size{width, height});
               const gf::Picture& f = g_show->frame();
               g_changed = gf::Box::fromSize(0, 0, f.width(), f.height());
           });
}

// The part of the frame that changed last, as 0 left, 1 top, 2 right, 3 bottom.
EMSCRIPTEN_KEEPALIVE int gf_changed(int edge)
{
    const int edges[] = {g_changed.l, g_changed.t, g_changed.r, g_changed.b};
    return edge >= 0 && edge < 4 ? edges[edge] : 0;
}

// The frame as the canvas takes it (RGBA, rows of 4 * width), its changed part brought up to
// date.
EMSCRIPTEN_KEEPALIVE const unsigned char* gf_pixels()
{
    return g_show ? g_show->canvasPixels(g_changed) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int gf_frame_width()
{
    return g_show ? g_show->frame().width() : 0;
}

EMSCRIPTEN_KEEPALIVE int gf_frame_height()
{
    return g_show ? g_show->frame().height() : 0;
}

// Whether frames change with every advance, and when the next one is due at the latest.
EMSCRIPTEN_KEEPALIVE int gf_animating()
{
    return g_show && g_show->show() && g_show->show()->animating();
}

EMSCRIPTEN_KEEPALIVE double gf_wake_at()
{
    return g_show && g_show->show() ? g_show->show()->wakeAtMs() : 0;
}

// The next scene, when it waits to be made ready (-1 when none does), and whether a transition
// runs (the page makes scenes ready between transitions).
EMSCRIPTEN_KEEPALIVE int gf_scene_asked()
{
    return g_show && g_show->show() ? g_show->show()->sceneAsked() : -1;
}

EMSCRIPTEN_KEEPALIVE int gf_in_transition()
{
    return g_show && g_show->show() && g_show->show()->inTransition();
}

// Makes the next scene ready: its picture decoded and laid out. 1 when made, 0 when none was
// asked for, -1 when the show failed.
EMSCRIPTEN_KEEPALIVE int gf_make_asked()
{
    if (!g_show || !g_show->show())
        return 0;
    bool made = false;
    if (!guarded([&] { made = g_show->show()->makeAskedScene(); }))
        return -1;
    return made ? 1 : 0;
}

// The viewer asks for the next scene (back 0) or the one before (back 1) at `nowMs`: 1 when
// the show takes it.
EMSCRIPTEN_KEEPALIVE int gf_skip(double nowMs, int back)
{
    return g_show && g_show->show() && g_show->show()->skip(nowMs, back != 0);
}

// Where a piece of the show lies in the page's data (`edge` 0) and how long it is (1); -1 when
// the show has no such piece. Roles as gf::PieceRole counts them: 0 a scene's sound, 1 its
// picture, 2 the splash, 3 the background, 4 music.
EMSCRIPTEN_KEEPALIVE double gf_piece(int role, int index, int edge)
{
    if (!g_show)
        return -1;
    const gf::EmbeddedPiece* piece = g_show->reader().find(gf::PieceRole(role), index);
    if (!piece)
        return -1;
    return edge == 0 ? double(piece->offset) : double(piece->size);
}

// The EXIF orientation of scene `scene`'s picture: 1 when the picture is stored upright.
EMSCRIPTEN_KEEPALIVE int gf_scene_orientation(int scene)
{
    return g_show ? g_show->pictures().orientation(scene) : 1;
}

// Scene `scene`'s picture as the browser decoded it, upright: width x height RGBA bytes. Making
// the scene ready then takes it instead of decoding the piece. 1 when taken.
EMSCRIPTEN_KEEPALIVE int gf_give_picture(int scene, const unsigned char* rgba, int width,
                                         int height)
{
    if (!g_show || !rgba)
        return 0;
    return guarded([&] {
        gf::Picture picture(width, height);
        if (picture.isNull())
            throw gf::EngineError("Not enough memory for the picture of scene " +
                                  std::to_string(scene + 1));
        for (int y = 0; y < height; ++y) {
            gf::Pixel* row = picture.row(y);
            for (int x = 0; x < width; ++x, rgba += 4)
                row[x] = (gf::Pixel(rgba[3]) << 24) | (gf::Pixel(rgba[0]) << 16) |
                         (gf::Pixel(rgba[1]) << 8) | rgba[2];
        }
        g_show->pictures().give(scene, std::move(picture));
    });
}

// Whether the show has music or scene sounds.
EMSCRIPTEN_KEEPALIVE int gf_has_sound()
{
    return g_show && g_show->hasSound();
}

// The scene on screen (-1 before the first), and whether the show is over.
EMSCRIPTEN_KEEPALIVE int gf_current_scene()
{
    return g_show && g_show->show() ? g_show->show()->currentScene() : -1;
}

EMSCRIPTEN_KEEPALIVE int gf_over()
{
    return !g_show || !g_show->show() || g_show->show()->over();
}

} // extern "C"
