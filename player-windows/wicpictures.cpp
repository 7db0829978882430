// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "wicpictures.h"

#include "engine/error.h"
#include "engine/exiforientation.h"
#include "engine/screensaverreader.h"
#include "wintext.h"

#include <cctype>
#include <cstdio>
#include <objbase.h>
#include <vector>
#include <wincodec.h>

namespace gf
{

namespace
{

// Releases a COM interface when it goes out of scope.
template <typename T> class Com
{
public:
    Com() = default;
    ~Com()
    {
        if (m_p)
            m_p->Release();
    }
    // Copying is deleted because two copies would each Release the same pointer.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    // Hands the empty slot to a COM call that fills it. It is used only on an empty Com, since a
    // held pointer would be overwritten without Release.
    T** put() { return &m_p; }

private:
    T* m_p = nullptr;
};

// Known WIC decode codes get a cause a reader can act on; any other code names the failed step.
// The code is printed as 0x and eight upper-case hex digits.
std::string hresultText(const char* step, HRESULT hr)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    switch (hr) {
    case WINCODEC_ERR_COMPONENTNOTFOUND:
        return std::string("the file is no picture this system can decode (") + code + ")";
    case WINCODEC_ERR_BADHEADER:
    case WINCODEC_ERR_BADIMAGE:
    case WINCODEC_ERR_BADSTREAMDATA:
    case WINCODEC_ERR_STREAMREAD:
        return std::string("the picture's data is damaged (") + code + ")";
    default:
        return std::string(step) + " failed (" + code + ")";
    }
}

void check(const char* step, HRESULT hr)
{
    if (FAILED(hr))
        throw EngineError(hresultText(step, hr));
}

// COM once per thread: the show's worker thread decodes too.
void startCom()
{
    // RPC_E_CHANGED_MODE means COM already runs on this thread in another mode, which WIC can
    // still use, so it counts as started. Any other failure leaves started false, and the next
    // call tries again.
    thread_local bool started = false;
    if (!started) {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        started = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }
}

} // namespace

Picture decodeWithWic(const std::string& bytes)
{
    if (bytes.empty())
        throw EngineError("the file is empty");
    startCom();
    Com<IWICImagingFactory> factory;
    check("Starting the picture decoder",
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(factory.put())));
    Com<IWICStream> stream;
    check("Reading the picture", factory->CreateStream(stream.put()));
    // The stream reads the string's bytes in place, so bytes must outlive stream; both last until
    // the call returns.
    check("Reading the picture",
          stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                       DWORD(bytes.size())));
    Com<IWICBitmapDecoder> decoder;
    check("Decoding the picture",
          factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           decoder.put()));
    Com<IWICBitmapFrameDecode> frame;
    // Only the first frame is decoded, so an animated picture shows its first image.
    check("Decoding the picture", decoder->GetFrame(0, frame.put()));

    IWICBitmapSource* source = frame.get();
    Com<IWICFormatConverter> converter;
    check("Converting the picture", factory->CreateFormatConverter(converter.put()));
    // Any source format becomes 32-bit BGRA with straight alpha, which is copied into the
    // picture's rows below.
    check("Converting the picture",
          converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeMedianCut));
    UINT width = 0;
    UINT height = 0;
    check("Decoding the picture", converter->GetSize(&width, &height));
    // Each side is limited to 1..65535 before any memory is asked for.
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        throw EngineError("the picture has no size that can be shown");
    Picture picture{int(width), int(height)};
    if (picture.isNull())
        throw EngineError("there is not enough memory for a picture of " + std::to_string(width) +
                          " x " + std::to_string(height) + " pixels");
    // stride times height is the buffer size that WIC checks the copy against.
    check("Decoding the picture", converter->CopyPixels(nullptr, UINT(picture.stride()),
                                                        UINT(picture.stride() * picture.height()),
                                                        reinterpret_cast<BYTE*>(picture.bits())));
    // Alpha is kept, not premultiplied, as the engine's decoders give it: transparent parts
    // (a PNG's, a GIF's transparent colour) show the background, as they do on Linux. A picture
    // whose alpha is zero everywhere (bitmaps whose writers left the channel empty) is opaque.
    bool seen = false;
    // The scan stops at the first pixel whose alpha is not zero.
    for (int y = 0; y < picture.height() && !seen; ++y)
        for (int x = 0; x < picture.width() && !seen; ++x)
            seen = alphaOf(picture.pixel(x, y)) != 0;
    if (!seen)
        for (int y = 0; y < picture.height(); ++y) {
            Pixel* row = picture.row(y);
            for (int x = 0; x < picture.width(); ++x)
                row[x] |= 0xff000000u;
        }
    // The engine reads the orientation and turns the picture, as it does for the Linux
    // player's pictures.
    const int orientation =
        pictureExifOrientation(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Orientation 1 is upright; any other value is turned or mirrored by the engine.
    if (orientation != 1)
        return orientedPicture(picture, orientation);
    return picture;
}

void encodeWithWic(const Picture& picture, const std::string& path)
{
    if (picture.isNull())
        throw EngineError("there is no picture to write");
    // ".bmp" in any case gives BMP; every other suffix, and a path shorter than four characters,
    // gives PNG.
    std::string suffix = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : suffix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const GUID container = suffix == ".bmp" ? GUID_ContainerFormatBmp : GUID_ContainerFormatPng;
    startCom();
    Com<IWICImagingFactory> factory;
    check("Starting the picture encoder",
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(factory.put())));
    Com<IWICStream> stream;
    check("Opening the file", factory->CreateStream(stream.put()));
    check("Opening the file", stream->InitializeFromFilename(widen(path).c_str(), GENERIC_WRITE));
    Com<IWICBitmapEncoder> encoder;
    check("Encoding the picture", factory->CreateEncoder(container, nullptr, encoder.put()));
    check("Encoding the picture", encoder->Initialize(stream.get(), WICBitmapEncoderNoCache));
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    check("Encoding the picture", encoder->CreateNewFrame(frame.put(), options.put()));
    check("Encoding the picture", frame->Initialize(options.get()));
    check("Encoding the picture", frame->SetSize(UINT(picture.width()), UINT(picture.height())));
    // SetPixelFormat may change format to one the encoder prefers. The check below refuses
    // anything but 24-bit BGR, because the rows are built for that format.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    check("Encoding the picture", frame->SetPixelFormat(&format));
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        throw EngineError("the encoder takes no 24-bit colour");
    // Rows of blue, green, red, each padded to four bytes.
    const std::size_t stride = (std::size_t(picture.width()) * 3 + 3) / 4 * 4;
    std::vector<BYTE> rows(stride * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* in = picture.row(y);
        BYTE* out = rows.data() + stride * std::size_t(y);
        for (int x = 0; x < picture.width(); ++x) {
            out[x * 3] = BYTE(blueOf(in[x]));
            out[x * 3 + 1] = BYTE(greenOf(in[x]));
            out[x * 3 + 2] = BYTE(redOf(in[x]));
        }
    }
    check("Encoding the picture",
          frame->WritePixels(UINT(picture.height()), UINT(stride), UINT(rows.size()), rows.data()));
    // The frame must be committed before the encoder.
    check("Encoding the picture", frame->Commit());
    check("Writing the file", encoder->Commit());
}

// A missing piece gives a null picture, not an error. A decoding error is thrown again with the
// project's name and the piece's label in front.
Picture WicPictures::picture(PieceRole role, int index)
{
    if (!m_project.has(role, index))
        return Picture();
    try {
        return decodeWithWic(m_project.bytes(role, index));
    } catch (const EngineError& e) {
        throw EngineError(m_project.name() + ": " + m_project.pieceLabel(role, index) +
                          " cannot be shown: " + e.text() + ".");
    }
}

Picture WicPictures::scenePicture(int scene, Size)
{
    // Unlike a missing splash or background, a missing scene picture is an error. The size is not
    // used; pictures decode at their own size.
    if (!m_project.has(PieceRole::ScenePicture, scene))
        throw EngineError(m_project.name() + ": " +
                          m_project.pieceLabel(PieceRole::ScenePicture, scene) +
                          " is not in the screen saver.");
    return picture(PieceRole::ScenePicture, scene);
}

Picture WicPictures::splashPicture(Size)
{
    return picture(PieceRole::Splash, 0);
}

Picture WicPictures::backgroundPicture(Size)
{
    return picture(PieceRole::Background, 0);
}

} // namespace gf
