// The EXIF reader on any bytes: as a JPEG's head (orientation and thumbnail), as EXIF data of
// its own, and as a file of any kind. The thumbnail must lie within the input.
#include "engine/exiforientation.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cstdint>

using namespace gf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const JpegExif exif = readJpegExif(data, size);
    if (exif.orientation < 1 || exif.orientation > 8)
        fuzz::fail("an orientation outside 1 to 8");
    if (exif.thumbnail.size() > size)
        fuzz::fail("a thumbnail longer than the file");
    for (const int o : {jpegExifOrientation(data, size), exifOrientation(data, size),
                        pictureExifOrientation(data, size)})
        if (o < 1 || o > 8)
            fuzz::fail("an orientation outside 1 to 8");
    return 0;
}
