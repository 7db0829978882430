// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "settingsdialog.h"

#include "engine/error.h"
#include "engine/previewmonitor.h"
#include "engine/screensaverreader.h"
#include "engine/showoptions.h"
#include "engine/webaddress.h"
#include "wicpictures.h"
#include "winfile.h"
#include "wintext.h"

#include <cstdio>
#include <shellapi.h>

namespace gf
{

namespace
{

// The banner's place, as the tool's customisation window suggests it.
constexpr int kBannerWidth = 415;
constexpr int kBannerHeight = 63;

// Child control ids start at 100, so none equals IDOK or IDCANCEL, which dialogProc also receives
// through WM_COMMAND; the text labels all use id 0 and send nothing that is handled.
enum ControlId {
    kBanner = 100,
    kName,
    kAuthor,
    kCompany,
    kWebsite,
    kReadme,
    kPreview,
    kClose,
};

// The program is DPI aware (its manifest says so), so Windows no longer stretches its windows:
// their sizes are given for 96 dots per inch and scaled to the screen's own.
int g_dpi = 96;

// Reads the vertical dots per inch from the screen's device context. When there is no context, or
// it reports zero or less, 96 is used, so px then leaves sizes unchanged.
int screenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Scales a size given at 96 DPI to g_dpi, with MulDiv rounding: at 144 DPI, 20 becomes 30. g_dpi
// must be set with screenDpi before the first call, or sizes stay at 96 DPI.
int px(int size)
{
    return MulDiv(size, g_dpi, 96);
}

// Window class names that runSettingsDialog and runPreview register before they create their
// windows.
const wchar_t kDialogClass[] = L"GlimmerfoldSettings";
const wchar_t kPreviewClass[] = L"GlimmerfoldPreview";

// Only web pages by the engine's rule go to ShellExecute: "open" on anything else could start a
// local file or program.
void openWebAddress(const std::string& address)
{
    if (isWebAddress(address))
        ShellExecuteW(nullptr, L"open", widen(webAddressText(address)).c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
}

// A GDI bitmap of a picture scaled to w x h, for a static control.
HBITMAP bitmapOf(const Picture& picture, int w, int h)
{
    // Both headers give a negative height, so target and source are top-down and rows are copied
    // in the same order, with no flip.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // A memory DC with the DIB section selected is what StretchDIBits draws into. The old object
    // is selected back before DeleteDC, so the bitmap is left free for the static control.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The source header keeps the target's 32-bit format and changes only the size, so the
    // picture's bits are read at its own width and height.
    BITMAPINFO from = info;
    from.bmiHeader.biWidth = picture.width();
    from.bmiHeader.biHeight = -picture.height();
    // HALFTONE averages pixels when the banner is shrunk, rather than dropping rows and columns.
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, 0, 0, w, h, 0, 0, picture.width(), picture.height(), picture.bits(), &from,
                  DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// State that runSettingsDialog and dialogProc share through g_dialog: the texts, the GDI objects
// that runSettingsDialog deletes after its loop, and done, which WM_DESTROY sets to end that loop.
struct Dialog {
    SettingsTexts about;
    HBITMAP banner = nullptr;
    HFONT font = nullptr;
    HFONT bigFont = nullptr;
    bool done = false;
};
Dialog* g_dialog = nullptr;

// Each branch that uses d checks it for null first and falls back to DefWindowProcW, since
// g_dialog is null outside runSettingsDialog.
LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    Dialog* d = g_dialog;
    switch (message) {
    case WM_COMMAND:
        if (!d)
            break;
        switch (LOWORD(w)) {
        // SS_NOTIFY makes the banner send STN_CLICKED; other notifications from it are swallowed
        // by returning 0.
        case kBanner:
            if (HIWORD(w) == STN_CLICKED)
                openWebAddress(d->about.bannerLink);
            return 0;
        case kWebsite:
            openWebAddress(d->about.website);
            return 0;
        // Starts this same program again with /s as a separate process, so the show runs full
        // screen while the dialog stays open.
        case kPreview: {
            const std::wstring self = ownProgramPath();
            ShellExecuteW(window, L"open", self.c_str(), L"/s", nullptr, SW_SHOWNORMAL);
            return 0;
        }
        // IsDialogMessageW turns Escape into IDCANCEL, so Escape closes the dialog just as Close
        // does.
        case kClose:
        case IDCANCEL:
            DestroyWindow(window);
            return 0;
        default:
            break;
        }
        break;
    // The cursor becomes a hand only over the banner, and only when its link passes isWebAddress.
    // Returning TRUE keeps DefWindowProcW from setting the class's arrow again.
    case WM_SETCURSOR:
        if (d && reinterpret_cast<HWND>(w) == GetDlgItem(window, kBanner) &&
            isWebAddress(d->about.bannerLink)) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    // Ends the message loop in runSettingsDialog through done, without posting WM_QUIT.
    case WM_DESTROY:
        if (d)
            d->done = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

// Creates a visible child at a 96-DPI place and size scaled by px, passing the id through the menu
// parameter as child windows take it, and sets the font. The font stays owned by the caller.
HWND control(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y,
             int w, int h, int id, HFONT font, DWORD exStyle = 0)
{
    HWND c =
        CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, px(x), px(y),
                        px(w), px(h), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return c;
}

} // namespace

void runSettingsDialog(ScreenSaverReader& project, std::uintptr_t ownerHandle)
{
    // An owner handle that names no window is dropped, so the dialog becomes top-level and no dead
    // handle is disabled or re-enabled.
    HWND owner = reinterpret_cast<HWND>(ownerHandle);
    if (owner && !IsWindow(owner))
        owner = nullptr;
    // Must come before px is used for the banner size below.
    g_dpi = screenDpi();
    Dialog d;
    d.about = project.settingsTexts();
    // A banner that cannot be decoded is reported on stderr and the dialog opens without it:
    // d.banner stays null and no banner control is made.
    if (project.has(PieceRole::Banner, 0)) {
        try {
            d.banner = bitmapOf(WicPictures(project).picture(PieceRole::Banner, 0),
                                px(kBannerWidth), px(kBannerHeight));
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.text().c_str());
        }
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The dialog uses the system's message font. The name's font is bold and 1.4 times as high: an
    // lfHeight of -12 gives -168 / 10, which truncates to -16.
    d.font = CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW big = metrics.lfMessageFont;
    big.lfHeight = big.lfHeight * 14 / 10;
    big.lfWeight = FW_BOLD;
    d.bigFont = CreateFontIndirectW(&big);
    // Set before the window exists, so dialogProc finds the state from the first message on.
    g_dialog = &d;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = dialogProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is how a window class names that colour's brush.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kDialogClass;
    // On a later call the class already exists, so registering fails; the failure is ignored and
    // the existing class is used.
    RegisterClassExW(&cls);

    const int width = 460;
    const int height = 420;
    // The client area is 460 x 420 at 96 DPI. AdjustWindowRectEx adds the caption and frame, and
    // the window is centred on the primary screen from that grown size.
    RECT frame{0, 0, px(width), px(height)};
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int fw = frame.right - frame.left;
    const int fh = frame.bottom - frame.top;
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, widen(d.about.name).c_str(),
                                  style, (GetSystemMetrics(SM_CXSCREEN) - fw) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - fh) / 2, fw, fh, owner, nullptr,
                                  instance, nullptr);

    // y runs down the layout in 96-DPI units. Without a banner, the read-me starts at 10 + 32 + 24
    // + 24 + 30 = 120 and is 380 - 120 - 10 = 250 high; a banner moves everything down by 73.
    int y = 10;
    if (d.banner) {
        HWND banner =
            control(dialog, L"STATIC", L"", SS_BITMAP | SS_NOTIFY | SS_SUNKEN,
                    (width - kBannerWidth) / 2, y, kBannerWidth, kBannerHeight, kBanner, d.font);
        SendMessageW(banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(d.banner));
        y += kBannerHeight + 10;
    }
    // SS_NOPREFIX shows an ampersand in project texts as itself rather than as an underline.
    control(dialog, L"STATIC", widen(d.about.name), SS_LEFT | SS_NOPREFIX, 10, y, width - 20, 26,
            kName, d.bigFont);
    y += 32;
    control(dialog, L"STATIC", L"Author:", SS_LEFT, 10, y, 80, 20, 0, d.font);
    control(dialog, L"STATIC", widen(d.about.author), SS_LEFT | SS_NOPREFIX, 95, y, width - 105, 20,
            kAuthor, d.font);
    y += 24;
    control(dialog, L"STATIC", L"Company:", SS_LEFT, 10, y, 80, 20, 0, d.font);
    control(dialog, L"STATIC", widen(d.about.company), SS_LEFT | SS_NOPREFIX, 95, y, width - 105,
            20, kCompany, d.font);
    y += 24;
    control(dialog, L"STATIC", L"Website:", SS_LEFT, 10, y, 80, 20, 0, d.font);
    // The website is a flat, left-aligned button so that it can take focus and clicks. It is
    // disabled when the address is no web page.
    HWND site = control(dialog, L"BUTTON", widen(d.about.website),
                        BS_PUSHBUTTON | BS_FLAT | BS_LEFT | WS_TABSTOP, 95, y - 2, width - 105, 22,
                        kWebsite, d.font);
    EnableWindow(site, isWebAddress(d.about.website));
    y += 30;
    const int buttonsTop = height - 40;
    control(dialog, L"EDIT", widen(windowsLineEnds(d.about.readme)),
            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, 10, y,
            width - 20, buttonsTop - y - 10, kReadme, d.font, WS_EX_CLIENTEDGE);
    control(dialog, L"BUTTON", L"Preview", BS_PUSHBUTTON | WS_TABSTOP, width - 200, buttonsTop, 90,
            28, kPreview, d.font);
    HWND close = control(dialog, L"BUTTON", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, width - 100,
                         buttonsTop, 90, 28, kClose, d.font);

    // Disabling the owner makes the dialog modal to it. The owner is enabled again before it is
    // brought forward, since a disabled window cannot be activated.
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetForegroundWindow(dialog);
    SetFocus(close);
    MSG msg;
    // GetMessageW gives 0 on WM_QUIT and -1 on error; both end the loop, as done does.
    while (!d.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Enter closes the dialog wherever focus is, except on the website and Preview buttons,
        // where IsDialogMessageW presses the focused button instead.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN &&
            GetFocus() != GetDlgItem(dialog, kWebsite) &&
            GetFocus() != GetDlgItem(dialog, kPreview)) {
            DestroyWindow(dialog);
            continue;
        }
        // IsDialogMessageW gives the window dialog keys: Tab moves between WS_TABSTOP controls and
        // Escape becomes IDCANCEL.
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    // Cleared before d goes out of scope, so dialogProc never reaches a dead object.
    g_dialog = nullptr;
    if (d.banner)
        DeleteObject(d.banner);
    DeleteObject(d.font);
    DeleteObject(d.bigFont);
}

namespace
{

// Shared with previewProc through g_preview. The picture is made once, before the window, and is
// drawn again at each paint to fit the window's current size.
struct PreviewState {
    Picture shown; // what the monitor shows (engine/previewmonitor.h)
    ShowOptions options;
};
PreviewState* g_preview = nullptr;

LRESULT CALLBACK previewProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    // Erasing is skipped because WM_PAINT covers the client area with the drawn picture; an erase
    // would show a flash of background.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        // A picture the size of the client area. When isNull is true, only BeginPaint and EndPaint
        // run, which still validates the region.
        Picture target(r.right - r.left, r.bottom - r.top);
        if (g_preview && !target.isNull()) {
            drawPreviewMonitor(g_preview->shown, g_preview->options, target);
            // The same top-down 32-bit header as in bitmapOf, so rows go to the screen in the
            // picture's order.
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = target.width();
            info.bmiHeader.biHeight = -target.height();
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, 0, 0, DWORD(target.width()), DWORD(target.height()), 0, 0, 0,
                              UINT(target.height()), target.bits(), &info, DIB_RGB_COLORS);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        // The window is destroyed when its parent goes away or the user closes it. Posting WM_QUIT
        // then ends the loop in runPreview.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int runPreview(ScreenSaverReader& project, std::uintptr_t parentHandle)
{
    PreviewState state;
    // The picture is built once from the options and the project's pieces. Lines the engine
    // reports while building it are written to stderr.
    state.options = readShowOptions(project.ini());
    WicPictures pictures(project);
    state.shown = previewMonitorPicture(
        [&pictures](PieceRole role, int index, Size) { return pictures.picture(role, index); },
        state.options, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    g_preview = &state;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = previewProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpszClassName = kPreviewClass;
    RegisterClassExW(&cls);

    // With a parent, the preview is a child that fills the parent's client area at its size when
    // created. Without one, it is a top-level window whose client area is kPreviewMonitorSize
    // scaled to the screen DPI.
    HWND parent = reinterpret_cast<HWND>(parentHandle);
    HWND window;
    if (parent) {
        if (!IsWindow(parent))
            throw EngineError("There is no window " + std::to_string(parentHandle) +
                              " to draw the preview in.");
        RECT r;
        GetClientRect(parent, &r);
        window =
            CreateWindowExW(0, kPreviewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, r.right - r.left,
                            r.bottom - r.top, parent, nullptr, instance, nullptr);
    } else {
        const std::wstring title = widen(project.settingsTexts().name) + L" - Preview";
        // DPI matters only in this branch; a child takes its size in the parent's own pixels.
        g_dpi = screenDpi();
        RECT r{0, 0, px(kPreviewMonitorSize.width), px(kPreviewMonitorSize.height)};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        window = CreateWindowExW(0, kPreviewClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                                 nullptr, nullptr, instance, nullptr);
    }
    if (!window)
        throw EngineError("Cannot make the preview window: " + systemErrorText(GetLastError()));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    g_preview = nullptr;
    return 0;
}

} // namespace gf
