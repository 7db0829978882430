// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "gdiglyphs.h"

#include "wintext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gf
{

GdiGlyphs::GdiGlyphs()
{
    // The screen's DC is used only for its vertical pixels per inch and as the model for the
    // memory DC, and it is released at once.
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    m_pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A failing GetDeviceCaps falls back to 96 so that point sizes still convert.
    if (m_pixelsPerInch <= 0)
        m_pixelsPerInch = 96;
}

GdiGlyphs::~GdiGlyphs()
{
    DeleteDC(static_cast<HDC>(m_dc));
    for (auto& f : m_fonts)
        DeleteObject(static_cast<HFONT>(f.second));
}

void* GdiGlyphs::fontFor(const CaptionFont& font)
{
    // A point size of 0 or less means 12. Pixels are points × dpi / 72 × scale, at least 1: for
    // example, 12 pt at 96 dpi and scale 1.5 gives lround(16 × 1.5) = 24.
    const int points = font.pointSize > 0 ? font.pointSize : 12;
    const int pixels =
        std::max(1, int(std::lround(double(points) * m_pixelsPerInch / 72.0 * font.scale)));
    // The key holds the computed pixel height, not the points, so one face at two scales makes two
    // HFONTs, each kept until the destructor.
    const FontKey key{font.family, pixels, font.bold, font.italic, font.underline, font.strikeOut};
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second;
    std::wstring face = widen(font.family);
    // A LOGFONT face name holds LF_FACESIZE characters including the terminator, so longer names
    // are cut to fit.
    if (face.size() >= LF_FACESIZE)
        face.resize(LF_FACESIZE - 1);
    // A negative height asks GDI for a character height in pixels, leaving out the internal
    // leading.
    HFONT f =
        CreateFontW(-pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline,
                    font.strikeOut, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    // If creation fails, the stock GUI font is cached under this key instead, so the failure is
    // not retried.
    if (!f)
        f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_fonts.emplace(key, f);
    return f;
}

TextExtent GdiGlyphs::measure(const std::string& text, const CaptionFont& font)
{
    // The font map and the single memory DC are shared by every caller, so the font selection and
    // metrics must happen under this lock.
    std::lock_guard<std::mutex> lock(m_lock);
    HDC dc = static_cast<HDC>(m_dc);
    SelectObject(dc, static_cast<HFONT>(fontFor(font)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    TextExtent extent;
    extent.ascent = metrics.tmAscent;
    const std::wstring wide = widen(text);
    SIZE size{};
    // Empty text keeps the default width, but the ascent is still filled from the font.
    if (!wide.empty() && GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size))
        extent.width = size.cx;
    return extent;
}

void GdiGlyphs::draw(Picture& target, Point origin, const std::string& text,
                     const CaptionFont& font, Pixel colour)
{
    const std::wstring wide = widen(text);
    if (wide.empty() || target.isNull())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    HDC dc = static_cast<HDC>(m_dc);
    SelectObject(dc, static_cast<HFONT>(fontFor(font)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);

    // The text cell with room for overhangs (italics), cut to the picture. GDI draws into a
    // copy of that part, which goes back whole: pixels the text leaves alone come back as
    // they were.
    const int margin = metrics.tmHeight / 2 + 2;
    // For example, with tmHeight 20 the margin is 12 pixels on each side of the measured width.
    // After clipping, cell.l may lie right of origin.x, and the text's origin then falls outside
    // the cell.
    const Box cell =
        Box{origin.x - margin, origin.y, origin.x + size.cx + margin, origin.y + metrics.tmHeight}
            .clipped(target.width(), target.height());
    if (cell.isEmpty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cell.width();
    // A negative height makes the DIB top-down, so copy.row(y) matches the target's row order.
    info.bmiHeader.biHeight = -cell.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    Picture copy = Picture::view(static_cast<Pixel*>(bits), cell.width(), cell.height(),
                                 std::ptrdiff_t(cell.width()) * 4);
    // The target's pixels are copied in first, so the smoothed text blends with the real
    // background rather than with black.
    for (int y = 0; y < cell.height(); ++y)
        std::memcpy(copy.row(y), target.row(cell.t + y) + cell.l, std::size_t(cell.width()) * 4);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(redOf(colour), greenOf(colour), blueOf(colour)));
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // The origin is shifted into the cell's coordinates; anything outside the cell is clipped by
    // the bitmap's edges.
    TextOutW(dc, origin.x - cell.l, origin.y - cell.t, wide.c_str(), int(wide.size()));
    // GDI may batch calls, and the flush makes the drawn bits final before the CPU reads them
    // back.
    GdiFlush();
    // GDI leaves the alpha of the pixels it drew at 0; frames are opaque.
    for (int y = 0; y < cell.height(); ++y) {
        const Pixel* from = copy.row(y);
        Pixel* to = target.row(cell.t + y) + cell.l;
        for (int x = 0; x < cell.width(); ++x)
            to[x] = from[x] | 0xff000000u;
    }
    // The old bitmap goes back into the DC before the DIB is deleted, because GDI cannot delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
}

} // namespace gf
