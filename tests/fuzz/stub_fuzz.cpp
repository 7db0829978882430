// Unpacking a stub file: a 32-bit length, then a zlib stream.
#include "output/stubfile.h"
#include "platform/error.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace gf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray stream = fuzz::bytesOf(data, size);
    const qint32 announced = size >= 4 ? qint32(quint32(data[0]) | quint32(data[1]) << 8 |
                                                quint32(data[2]) << 16 | quint32(data[3]) << 24)
                                       : -1;
    try {
        unpackStub(stream, QStringLiteral("SS.dat"));
        if (stream.size() != announced)
            fuzz::fail("unpacked to another length than announced");
    } catch (const Error&) {
    }
    return 0;
}
