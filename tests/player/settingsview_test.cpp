// The settings window without Qt: what it reads from the project, which addresses it opens,
// and the window itself on a private X server, clicked and scrolled as a person would.
#include "player/settingsview.h"

#include "engine/profileini.h"
#include "player/fontglyphs.h"
#include "tests/support/privatedisplay.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace gf::test
{
namespace
{

TEST(SettingsView, ReadsTheProjectsKeysWithTheToolsDefaults)
{
    // The ini holds only the settings dialog section. The website key is lowercase here, unlike
    // the others.
    const ProfileIni ini("[CustomizeSettingDlg]\n"
                         "ScreensaverName=Harbour Lights\nAuthor=Ann\nCompany=Quay & Co\n"
                         "website=https://harbour.example.org/\nUsingBannerLink=1\n"
                         "BannerLink=file:///etc/passwd\n");
    // A readme in Latin-1 (not valid UTF-8).
    const SettingsContent c = settingsContentFrom(readSettingsTexts(ini, "Caf\xe9 au lait\n"),
                                                  Picture(4, 4, rgb(0, 255, 255)));
    EXPECT_EQ(c.name, "Harbour Lights");
    EXPECT_EQ(c.author, "Ann");
    EXPECT_EQ(c.company, "Quay & Co");
    EXPECT_EQ(c.website, "https://harbour.example.org/");
    // The banner link is kept as written even though it is a file address. Whether a click opens
    // it is decided later, when it is clicked.
    EXPECT_EQ(c.bannerLink, "file:///etc/passwd");
    // The byte 0xE9, which is not valid UTF-8, comes back as the two-byte UTF-8 é, so the readme
    // is converted from Latin-1.
    EXPECT_EQ(c.readme, "Caf\xc3\xa9 au lait\n");
    // A 4 by 4 picture is enough for a banner that is not null.
    EXPECT_FALSE(c.banner.isNull());

    // With only UsingBannerLink=0 set, every text falls back to its default and the link is
    // dropped. The readme starts with a UTF-8 byte order mark, which is removed.
    const SettingsContent d = settingsContentFrom(
        readSettingsTexts(ProfileIni("[CustomizeSettingDlg]\nUsingBannerLink=0\n"),
                          "\xef\xbb\xbfHi"),
        Picture());
    EXPECT_EQ(d.name, "Untitled Screen Saver");
    EXPECT_EQ(d.author, "NONAME USER");
    EXPECT_EQ(d.company, "NONAME COMPANY");
    EXPECT_EQ(d.website, "https://glimmerfold.example.org/");
    EXPECT_EQ(d.bannerLink, "");
    EXPECT_EQ(d.readme, "Hi");
}

// Addresses follow the engine's rule (tests/engine/screensaverreader_test.cpp): anything else
// never reaches xdg-open.
TEST(SettingsView, OnlyWebPagesAreOpened)
{
    // Each of these is refused: a file or script scheme, no scheme, a space in the host, or
    // nothing at all. openWebAddress returns false without passing the text on.
    for (const char* text : {"file:///etc/passwd", "javascript:alert(1)", "www.example.org",
                             "https://exa mple.org/", ""})
        EXPECT_FALSE(openWebAddress(text)) << text;
}

// A button press and release at `at` inside the window, sent by the server as a person's.
void click(xcb_connection_t* c, xcb_window_t window, Point at, int button = 1)
{
    // Sends the press and then the release. detail carries the X button number, where 1 is the
    // left button and 5 is the wheel turning down.
    for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = std::uint8_t(button);
        e.event = window;
        e.same_screen = 1;
        e.event_x = std::int16_t(at.x);
        e.event_y = std::int16_t(at.y);
        // With propagate 0 and this mask, the event goes to the window's clients that asked for
        // button events, as a real click would.
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&e));
    }
    // Without the flush the events could wait in the connection's buffer while the test polls for
    // their effect.
    xcb_flush(c);
}

// Integer midpoint of a box, rounded down.
Point centre(const Box& b)
{
    return Point{(b.l + b.r) / 2, (b.t + b.b) / 2};
}

// State shared between a test and the window's thread. opened is guarded by lock, previews and
// done are atomics, and code is written by the thread and read only after join().
struct Running {
    // A std::thread destroyed while still joinable calls std::terminate, so it is always joined
    // here. First, any windows still open are destroyed so runSettingsWindow can return.
    ~Running()
    {
        // A test that stopped half-way closes the window itself, so its thread ends.
        if (thread.joinable()) {
            // display stays null when start() was never called. done means the window has already
            // returned.
            if (!done && display) {
                for (const xcb_window_t w : display->viewableTopLevels())
                    xcb_destroy_window(display->connection(), w);
                xcb_flush(display->connection());
            }
            thread.join();
        }
    }
    PrivateDisplay* display = nullptr;
    std::thread thread;
    std::mutex lock;
    std::vector<std::string> opened;
    std::atomic<int> previews{0};
    std::atomic<bool> done{false};
    // Stays -1 until runSettingsWindow returns.
    int code = -1;
};

class SettingsWindowTest : public ::testing::Test
{
protected:
    SettingsContent content()
    {
        SettingsContent c;
        c.name = "Harbour Lights";
        c.author = "Ann";
        c.company = "Quay & Co";
        c.website = "https://harbour.example.org/";
        // A cyan banner 415 by 63 pixels. Its centre pixel is the colour the tests wait for.
        c.banner = Picture(415, 63, rgb(0, 255, 255));
        // A file address as the banner link, so a banner click must open nothing.
        c.bannerLink = "file:///etc/passwd";
        // Sixty lines are meant to overflow the readme field so the wheel has something to scroll.
        for (int i = 1; i <= 60; ++i)
            c.readme += "Line " + std::to_string(i) + " of the readme text\n";
        return c;
    }

    // Runs the window on a thread and connection of its own until it closes.
    void start(PrivateDisplay& display, const SettingsContent& c, Running& r)
    {
        r.display = &display;
        // The content is copied into the thread, while display and r are taken by reference. Each
        // test declares r after display, so r's destructor joins the thread before the display
        // goes away.
        r.thread = std::thread([&display, c, &r] {
            // The thread opens its own connection to the private server, so the window never
            // shares the test's connection.
            xcb_connection_t* conn = xcb_connect(display.name().toUtf8().constData(), nullptr);
            FontGlyphs glyphs;
            r.code = runSettingsWindow(
                conn, glyphs, c, [&r] { ++r.previews; },
                [&r](const std::string& url) {
                    std::lock_guard<std::mutex> hold(r.lock);
                    r.opened.push_back(url);
                });
            xcb_disconnect(conn);
            // done is set only after the connection is closed, so seeing it means the thread has
            // no more X work to do.
            r.done = true;
        });
    }

    // Asks `done` until it says yes, for at most 20 s.
    template <typename Done> bool waitFor(Done done)
    {
        // Polls about every 20 ms and gives up after 20000 ms of elapsed time.
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 20000)
                return false;
            std::this_thread::yield();
            QThread::msleep(20);
        }
        return true;
    }
};

TEST_F(SettingsWindowTest, ShowsTheContentOpensOnlyWebPagesAndScrollsTheReadme)
{
    PrivateDisplay display;
    if (!display.running())
        GTEST_SKIP() << "no X server: " << display.why().toStdString();
    const SettingsContent c = content();
    FontGlyphs glyphs;
    // The layout is worked out on the test's side from the same glyphs and content, so its boxes
    // match what the window draws.
    const SettingsLayout l = settingsLayout(glyphs, c);
    Running r;
    start(display, c, r);

    xcb_window_t shown = 0;
    auto readmePixels = [&] {
        return display.grab(shown,
                            QRect(l.readme.l, l.readme.t, l.readme.width(), l.readme.height()));
    };
    // Drawn: the banner's cyan and dark text in the readme's field.
    ASSERT_TRUE(waitFor([&] {
        const auto windows = display.viewableTopLevels();
        if (windows.size() != 1)
            return false;
        shown = windows[0];
        const QImage text = readmePixels();
        bool dark = false;
        // Any pixel with a grey level under 80 counts as text.
        for (int y = 0; y < text.height() && !dark; ++y)
            for (int x = 0; x < text.width() && !dark; ++x)
                dark = qGray(text.pixel(x, y)) < 80;
        return dark && display.pixel(shown, QPoint(centre(l.banner).x, centre(l.banner).y)) ==
                           QColor(0, 255, 255);
    }));
    EXPECT_EQ(display.geometry(shown).size(), QSize(l.window.width, l.window.height));

    // The web site opens; the banner's file address is no link.
    click(display.connection(), shown, centre(l.website));
    click(display.connection(), shown, centre(l.banner));
    // Events are handled in order. Once the preview count reaches 1, the website and banner clicks
    // have also been handled, and opened can be checked.
    click(display.connection(), shown, centre(l.preview));
    ASSERT_TRUE(waitFor([&] { return r.previews.load() == 1; }));
    {
        std::lock_guard<std::mutex> hold(r.lock);
        EXPECT_EQ(r.opened, (std::vector<std::string>{"https://harbour.example.org/"}));
    }

    // The wheel scrolls the long readme.
    const QImage before = readmePixels();
    // Button 5 is a wheel step down over the readme. Only a change in the pixels is checked, not
    // which way they moved.
    click(display.connection(), shown, centre(l.readme), 5);
    EXPECT_TRUE(waitFor([&] { return readmePixels() != before; }));

    click(display.connection(), shown, centre(l.close));
    ASSERT_TRUE(waitFor([&] { return r.done.load(); }));
    r.thread.join();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(display.viewableTopLevels().empty());
}

TEST_F(SettingsWindowTest, TheLicencesButtonShowsTheLicencesInTheReadmesPlaceAndBack)
{
    PrivateDisplay display;
    if (!display.running())
        GTEST_SKIP() << "no X server: " << display.why().toStdString();
    SettingsContent c = content();
    FontGlyphs glyphs;
    // With no licence text the layout has no licences button.
    EXPECT_TRUE(settingsLayout(glyphs, c).licences.isEmpty());
    for (int i = 1; i <= 80; ++i)
        c.licences += "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW licence " + std::to_string(i) + "\n";
    const SettingsLayout l = settingsLayout(glyphs, c);
    ASSERT_FALSE(l.licences.isEmpty());
    // The licences button must end before the preview button starts.
    EXPECT_LE(l.licences.r, l.preview.l);
    Running r;
    start(display, c, r);
    xcb_window_t shown = 0;
    auto readmePixels = [&] {
        return display.grab(shown,
                            QRect(l.readme.l, l.readme.t, l.readme.width(), l.readme.height()));
    };
    ASSERT_TRUE(waitFor([&] {
        const auto windows = display.viewableTopLevels();
        if (windows.size() != 1)
            return false;
        shown = windows[0];
        return !readmePixels().isNull() &&
               display.pixel(shown, QPoint(centre(l.banner).x, centre(l.banner).y)) ==
                   QColor(0, 255, 255);
    }));
    QImage readme;
    // Two grabs in a row must agree before the readme is taken as fully drawn. Otherwise a later
    // comparison could see a change that is only drawing.
    ASSERT_TRUE(waitFor([&] {
        readme = readmePixels();
        return readme == readmePixels();
    }));
    click(display.connection(), shown, centre(l.licences));
    EXPECT_TRUE(waitFor([&] { return readmePixels() != readme; }));
    // The licences scroll as the readme does, and the button gives the readme back.
    const QImage licences = readmePixels();
    click(display.connection(), shown, centre(l.readme), 5);
    EXPECT_TRUE(waitFor([&] { return readmePixels() != licences; }));
    click(display.connection(), shown, centre(l.licences));
    // The second click brings back exactly the earlier readme pixels, so switching back leaves the
    // readme where it was.
    EXPECT_TRUE(waitFor([&] { return readmePixels() == readme; }));
    // Switching texts never closes the window.
    EXPECT_FALSE(r.done.load());

    click(display.connection(), shown, centre(l.close));
    ASSERT_TRUE(waitFor([&] { return r.done.load(); }));
    r.thread.join();
}

TEST_F(SettingsWindowTest, EscapeClosesAndAWindowWithoutBannerOrLinksStillShows)
{
    PrivateDisplay display;
    if (!display.running())
        GTEST_SKIP() << "no X server: " << display.why().toStdString();
    SettingsContent c = content();
    // No banner, a website that is not a web page, and an empty readme: the window must still
    // draw.
    c.banner = Picture();
    c.website = "not a web page";
    c.readme.clear();
    FontGlyphs glyphs;
    const SettingsLayout l = settingsLayout(glyphs, c);
    EXPECT_TRUE(l.banner.isEmpty());
    Running r;
    start(display, c, r);
    xcb_window_t shown = 0;
    ASSERT_TRUE(waitFor([&] {
        const auto windows = display.viewableTopLevels();
        shown = windows.size() == 1 ? windows[0] : 0;
        // Waits until the top edge of the close button differs from the corner pixel, which shows
        // the buttons have been drawn.
        return shown != 0 && display.pixel(shown, QPoint(centre(l.close).x, l.close.t)) !=
                                 display.pixel(shown, QPoint(2, 2));
    }));
    // A click on a website that is not a web page must add nothing to opened.
    click(display.connection(), shown, centre(l.website));
    display.pressKey(shown, 9); // Escape
    ASSERT_TRUE(waitFor([&] { return r.done.load(); }));
    r.thread.join();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.opened.empty());
}

} // namespace
} // namespace gf::test
