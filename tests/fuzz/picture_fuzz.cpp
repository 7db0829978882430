// Picture decoding by extension: the first byte picks ".jpg", ".gif" or ".bmp", the rest is
// the file. Full size as a preview loads it, and reduced as a thumbnail does.
#include "codecs/pictureloader.h"
#include "engine/picturebudget.h"
#include "platform/error.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace gf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const names[] = {"picture.jpg", "picture.gif", "picture.bmp"};
    const QString path = fuzz::writeInput(QString::fromLatin1(names[data[0] % 3]),
                                          fuzz::bytesOf(data + 1, size - 1));
    try {
        const QImage full = loadPicture(path);
        if (full.isNull() ||
            (full.format() != QImage::Format_RGB32 && full.format() != QImage::Format_ARGB32))
            fuzz::fail("a loaded picture that is not a 32-bit bitmap");
    } catch (const Error&) {
    }
    try {
        QSize fullSize;
        loadPictureForBox(path, 100, 75, &fullSize);
    } catch (const Error&) {
    }
    if (PictureBudget::shared().inUse() != 0)
        fuzz::fail("memory reserved for decoding was not given back");
    return 0;
}
