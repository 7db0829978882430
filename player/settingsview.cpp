/*
 * Lays out and runs the screen saver's settings window directly on an XCB connection, drawing
 * every part itself into the window's canvas, and starts web links with xdg-open in a detached
 * process. settingsLayout fixes each part's box in a 460 by 420 window from the content and the
 * font metrics. runSettingsWindow takes that layout and prepares the wrapped readme, the banner
 * and the preview pictures once. It then loops on window events and repaints the whole canvas
 * after each change. The scroll position, focus, pressed button and whether licences are shown are
 * local state that paint, activate and the event loop share.
 */
#include "player/settingsview.h"

#include "engine/rectcopy.h"
#include "engine/webaddress.h"
#include "player/xcbdialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gf
{

namespace
{

// The banner's place, as the tool's customisation window suggests it.
constexpr int kBannerWidth = 415;
constexpr int kBannerHeight = 63;
// Sizes in pixels; the window is fixed at kWidth by kHeight, and every box in settingsLayout is
// measured from these.
constexpr int kWidth = 460;
constexpr int kHeight = 420;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 80;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kBarWidth = 10;

} // namespace

// Copies the texts field by field; licences and drawPreview stay empty, so a caller that wants
// them sets them afterwards.
SettingsContent settingsContentFrom(const SettingsTexts& texts, Picture banner)
{
    SettingsContent c;
    c.name = texts.name;
    c.author = texts.author;
    c.company = texts.company;
    c.website = texts.website;
    c.bannerLink = texts.bannerLink;
    c.banner = std::move(banner);
    c.readme = texts.readme;
    return c;
}

bool openWebAddress(const std::string& text)
{
    // Anything isWebAddress rejects never reaches a program; xdg-open gets the address in the form
    // webAddressText gives it.
    if (!isWebAddress(text))
        return false;
    return startDetachedProgram("xdg-open", {webAddressText(text)});
}

bool startDetachedProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    // The argument vector is built before fork, so the children only point into strings this
    // process already holds; it ends with the null entry execvp needs.
    std::vector<const char*> argv;
    argv.push_back(program.c_str());
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The child starts a new session, forks once more and exits at once: 0 when the grandchild
    // exists, 1 when that fork failed. The grandchild runs the program, or ends with 127 when
    // execvp fails.
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(program.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    // Only the short-lived child is waited for, and waitpid is retried when a signal interrupts
    // it; the grandchild is orphaned when the child exits and is never waited for here. True
    // therefore means both forks succeeded, not that the program ran.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SettingsLayout settingsLayout(GlyphSource& glyphs, const SettingsContent& content)
{
    using namespace dialog;
    SettingsLayout l;
    l.window = Size{kWidth, kHeight};
    int y = kMargin;
    // The banner is centred, (460 - 415) / 2 = 22 pixels from the left and 63 tall, with 10 pixels
    // below it; without a banner the name starts at the top margin.
    if (!content.banner.isNull()) {
        l.banner = Box::fromSize((kWidth - kBannerWidth) / 2, y, kBannerWidth, kBannerHeight);
        y = l.banner.b + 10;
    }
    const int nameHeight = lineHeight(glyphs, uiFont(14, true));
    l.name = Box::fromSize(kMargin, y, kWidth - 2 * kMargin, nameHeight);
    y = l.name.b + 8;
    const CaptionFont font = uiFont();
    // Each row is the font's line height plus 4; the author, company and website rows stack
    // directly under one another.
    const int row = lineHeight(glyphs, font) + 4;
    const int valueLeft = kMargin + kLabelWidth;
    const int valueWidth = kWidth - kMargin - valueLeft;
    l.author = Box::fromSize(valueLeft, y, valueWidth, row);
    l.company = Box::fromSize(valueLeft, l.author.b, valueWidth, row);
    // The website box is only as wide as its text, at most the value column and at least 1, so
    // clicks beside a short link miss it.
    const int linkWidth = std::min(valueWidth, glyphs.measure(content.website, font).width);
    l.website = Box::fromSize(valueLeft, l.company.b, std::max(linkWidth, 1), row);
    y = l.website.b + 8;
    // Buttons sit on the bottom margin with top 420 - 12 - 28 = 380: Close at the right edge,
    // Preview 8 pixels to its left, Licences at the left margin.
    const int buttonTop = kHeight - kMargin - kButtonHeight;
    l.close =
        Box::fromSize(kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    l.preview = Box::fromSize(l.close.l - 8 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    if (!content.licences.empty())
        l.licences = Box::fromSize(kMargin, buttonTop, kButtonWidth, kButtonHeight);
    // The readme field fills what is left, from below the website row to 10 pixels above the
    // buttons, so its bottom is 370.
    l.readme = Box{kMargin, y, kWidth - kMargin, buttonTop - 10};
    return l;
}

int runSettingsWindow(xcb_connection_t* connection, GlyphSource& glyphs,
                      const SettingsContent& content, const std::function<void()>& preview,
                      const std::function<void(const std::string& url)>& open)
{
    using namespace dialog;
    const SettingsLayout l = settingsLayout(glyphs, content);
    const CaptionFont font = uiFont();
    const int line = lineHeight(glyphs, font);
    // Computed once; a website or banner link that isWebAddress rejects is drawn and handled as
    // plain text.
    const bool siteIsLink = isWebAddress(content.website);
    const bool bannerIsLink = !l.banner.isEmpty() && isWebAddress(content.bannerLink);
    // Links go to the caller's open in the form webAddressText gives them, or else to
    // openWebAddress, which checks and converts the address itself.
    auto openLink = [&](const std::string& url) {
        if (open)
            open(webAddressText(url));
        else
            openWebAddress(url);
    };

    // The readme's lines, broken to the field's width less its bar; the licences' lines in the
    // same field, made when they are first asked for.
    const Box text{l.readme.l + 5, l.readme.t + 4, l.readme.r - 5 - kBarWidth, l.readme.b - 4};
    const std::vector<std::string> readmeLines =
        wrapText(glyphs, content.readme, font, text.width());
    std::vector<std::string> licenceLines;
    bool showingLicences = false;
    const std::vector<std::string>* shownLines = &readmeLines;
    // The count of whole lines that fit the text area, at least 1. lastTop is the highest first
    // line that still fills the area, 0 when everything fits, and every scroll is clamped to
    // 0..lastTop.
    const int visible = std::max(1, text.height() / line);
    int lastTop = std::max(0, int(readmeLines.size()) - visible);
    int top = 0;

    auto scrollTo = [&](int first) { top = std::clamp(first, 0, lastTop); };
    const Box bar{l.readme.r - 1 - kBarWidth, l.readme.t + 1, l.readme.r - 1, l.readme.b - 1};
    // The thumb's length is the bar's share of the visible lines, at least 16. Its place runs from
    // the bar's top at top 0 to its bottom at lastTop. For a 200-pixel bar showing 10 of 40 lines:
    // length 50, lastTop 30, and top 15 puts the thumb 75 pixels down.
    auto thumb = [&] {
        if (lastTop == 0)
            return Box{};
        const int length = std::max(16, bar.height() * visible / int(shownLines->size()));
        const int at = bar.t + (bar.height() - length) * top / lastTop;
        return Box{bar.l + 2, at, bar.r - 2, at + length};
    };

    std::vector<Button> buttons = {Button{l.preview, "Preview"}, Button{l.close, "Close", true}};
    if (!l.licences.isEmpty())
        buttons.push_back(Button{l.licences, "Licences"});
    // Keyboard focus: the buttons (0 Preview, 1 Close, 2 Licences when there are licences), then
    // the web site when it is a link.
    const int websiteFocus = int(buttons.size());
    // Focus starts on Close (index 1), which is drawn as the default button.
    int focus = 1;
    // Licence lines are wrapped only on the first switch to them. Every switch resets the scroll
    // to the top and recomputes lastTop for the lines now shown.
    auto toggleLicences = [&] {
        showingLicences = !showingLicences;
        if (showingLicences && licenceLines.empty())
            licenceLines = wrapText(glyphs, content.licences, font, text.width());
        shownLines = showingLicences ? &licenceLines : &readmeLines;
        lastTop = std::max(0, int(shownLines->size()) - visible);
        top = 0;
    };
    int pressed = -1;
    // Without a readme, its place shows what the screen saver shows.
    const Box inside{l.readme.l + 1, l.readme.t + 1, l.readme.r - 1, l.readme.b - 1};
    Picture screenSaver;
    // A readme of only whitespace counts as none; only then is the preview picture drawn, once, at
    // the inner size of the field.
    const bool noReadme = content.readme.find_first_not_of(" \t\r\n") == std::string::npos;
    if (noReadme && content.drawPreview) {
        screenSaver = Picture(inside.width(), inside.height(), kField);
        if (!screenSaver.isNull())
            content.drawPreview(screenSaver);
    }
    Picture banner;
    // The banner is scaled once to its box; paint then copies that picture at the same size.
    if (!l.banner.isEmpty()) {
        banner = Picture(l.banner.width(), l.banner.height(), kFace);
        stretchCopy(content.banner,
                    Box::fromSize(0, 0, content.banner.width(), content.banner.height()), banner,
                    Box::fromSize(0, 0, banner.width(), banner.height()));
    }

    DialogWindow window(connection, l.window, content.name);
    // Repaints the whole canvas from the current state; every handled event calls this rather than
    // redrawing single parts.
    auto paint = [&] {
        Picture& c = window.canvas();
        c.fill(kFace);
        const Box all = Box::fromSize(0, 0, c.width(), c.height());
        if (!banner.isNull()) {
            stretchCopy(banner, Box::fromSize(0, 0, banner.width(), banner.height()), c, l.banner);
            frameBox(c, Box{l.banner.l - 1, l.banner.t - 1, l.banner.r + 1, l.banner.b + 1}, kEdge);
        }
        drawText(c, glyphs, Point{l.name.l, l.name.t},
                 elided(glyphs, content.name, uiFont(14, true), l.name.width()), uiFont(14, true),
                 kText, l.name);
        const struct {
            const char* label;
            Box box;
        } rows[] = {{"Author:", l.author}, {"Company:", l.company}, {"Website:", l.website}};
        for (const auto& r : rows)
            drawText(c, glyphs, Point{kMargin, r.box.t + 2}, r.label, font, kText, all);
        drawText(c, glyphs, Point{l.author.l, l.author.t + 2},
                 elided(glyphs, content.author, font, l.author.width()), font, kText, l.author);
        drawText(c, glyphs, Point{l.company.l, l.company.t + 2},
                 elided(glyphs, content.company, font, l.company.width()), font, kText, l.company);
        CaptionFont link = font;
        link.underline = siteIsLink;
        // The website text is clipped to the right edge of the value column, not to the narrower
        // website box.
        drawText(c, glyphs, Point{l.website.l, l.website.t + 2},
                 elided(glyphs, content.website, font, kWidth - kMargin - l.website.l), link,
                 siteIsLink ? kLink : kEdge,
                 Box{l.website.l, l.website.t, kWidth - kMargin, l.website.b});
        // The focus frame around the website shows only when the website has focus, which Tab
        // allows only when it is a link.
        if (focus == websiteFocus)
            frameBox(c, Box{l.website.l - 2, l.website.t, l.website.r + 2, l.website.b}, kFocus);

        fillBox(c, l.readme, kField);
        frameBox(c, l.readme, kEdge);
        if (!screenSaver.isNull() && !showingLicences)
            stretchCopy(screenSaver, Box::fromSize(0, 0, screenSaver.width(), screenSaver.height()),
                        c, inside);
        // One more line than fits is drawn, so a partly visible last line shows, clipped by the
        // text box.
        for (int i = 0; i < visible + 1 && top + i < int(shownLines->size()); ++i)
            drawText(c, glyphs, Point{text.l, text.t + i * line},
                     (*shownLines)[std::size_t(top + i)], font, kText, text);
        if (lastTop > 0) {
            fillBox(c, bar, rgb(230, 230, 230));
            fillBox(c, thumb(), kEdge);
        }
        // The focused button is drawn as the default one, so the default marker follows keyboard
        // focus.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i].isDefault = int(i) == focus;
            drawButton(c, glyphs, buttons[i], int(i) == pressed);
        }
        window.present();
    };
    paint();
    window.map();

    // Returns true only for Close (index 1), which ends the window. Index 2 is Licences when that
    // button exists; without licences the website takes index 2, and the second test sends it on
    // to the link.
    auto activate = [&](int which) {
        if (which == 0 && preview)
            preview();
        else if (which == 2 && which != websiteFocus)
            toggleLicences();
        else if (which == websiteFocus && siteIsLink)
            openLink(content.website);
        return which == 1;
    };
    for (;;) {
        const DialogEvent e = window.next();
        switch (e.type) {
        case DialogEvent::Close:
            // When the window manager closes the window, the result is 1 only if the connection
            // has failed.
            return xcb_connection_has_error(connection) ? 1 : 0;
        case DialogEvent::Expose:
            paint();
            break;
        case DialogEvent::WheelUp:
        case DialogEvent::WheelDown:
            // The wheel scrolls three lines at a time.
            scrollTo(top + (e.type == DialogEvent::WheelUp ? -3 : 3));
            paint();
            break;
        case DialogEvent::Key: {
            switch (e.key) {
            case DialogKey::Escape:
                return 0;
            case DialogKey::Enter:
            case DialogKey::Space:
                if (activate(focus))
                    return 0;
                break;
            case DialogKey::Tab: {
                // Tab cycles over the buttons plus the website when it is a link. Shift+Tab adds
                // count - 1, which steps back one: with three buttons and a link, it goes from 0
                // to 3.
                const int count = websiteFocus + (siteIsLink ? 1 : 0);
                focus = (focus + (e.shift ? count - 1 : 1)) % count;
                break;
            }
            case DialogKey::Up:
                scrollTo(top - 1);
                break;
            case DialogKey::Down:
                scrollTo(top + 1);
                break;
            case DialogKey::PageUp:
                scrollTo(top - visible);
                break;
            case DialogKey::PageDown:
                scrollTo(top + visible);
                break;
            case DialogKey::Home:
                scrollTo(0);
                break;
            case DialogKey::End:
                scrollTo(lastTop);
                break;
            default:
                break;
            }
            paint();
            break;
        }
        case DialogEvent::Press:
            if (e.button != 1)
                break;
            // A press only records which button is under the pointer, and the button acts on
            // release. Outside the buttons, a press on the bar above or below the thumb scrolls by
            // a screenful.
            pressed = buttonAt(buttons, e.at);
            if (pressed < 0 && lastTop > 0 && bar.contains(e.at.x, e.at.y)) {
                const Box t = thumb();
                if (e.at.y < t.t)
                    scrollTo(top - visible);
                else if (e.at.y >= t.b)
                    scrollTo(top + visible);
            }
            paint();
            break;
        case DialogEvent::Release: {
            if (e.button != 1)
                break;
            // The pressed look is cleared and painted before anything acts, so the button is drawn
            // released even when the action ends the window. A button acts only when it is
            // released over the same button it was pressed on; links act only on a release with no
            // button pressed.
            const int was = pressed;
            pressed = -1;
            paint();
            if (was >= 0 && buttonAt(buttons, e.at) == was) {
                if (activate(was))
                    return 0;
                paint(); // the licences may have taken the readme's place
            } else if (was < 0 && siteIsLink && l.website.contains(e.at.x, e.at.y)) {
                openLink(content.website);
            } else if (was < 0 && bannerIsLink && l.banner.contains(e.at.x, e.at.y)) {
                openLink(content.bannerLink);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace gf
