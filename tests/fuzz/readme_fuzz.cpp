// The readme text reader on any bytes, against a UTF-8 check of its own: valid UTF-8 decodes as
// QString::fromUtf8 does (one leading byte-order mark dropped), anything else as Latin-1, and
// the file reader gives what the byte reader gives.
#include "platform/error.h"
#include "project/readmetext.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace gf;

namespace
{

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int more;
        char32_t code, least;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            more = 1, code = c & 0x1f, least = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            more = 2, code = c & 0x0f, least = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
            code = code << 6 | (p[i + k] & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += more + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = readReadmeText(bytes);
    if (text.size() > bytes.size())
        fuzz::fail("more characters than bytes", bytes);
    if (isUtf8(bytes)) {
        if (text != QString::fromUtf8(bytes))
            fuzz::fail("valid UTF-8 decoded otherwise than by QString::fromUtf8", bytes);
        const QByteArray bom("\xef\xbb\xbf");
        if (text.toUtf8() != (bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes))
            fuzz::fail("valid UTF-8 does not encode back to its bytes", bytes);
    } else if (text != QString::fromLatin1(bytes)) {
        fuzz::fail("bytes that are not UTF-8 were not taken as Latin-1", bytes);
    }

    const QString path = fuzz::writeInput(QStringLiteral("readme.txt"), bytes);
    try {
        if (readReadmeTextFile(path) != text)
            fuzz::fail("the file reads otherwise than its bytes", bytes);
    } catch (const Error& e) {
        if (bytes.size() <= kMaxReadmeBytes)
            fuzz::fail("a file within the bound was refused", e.text().toUtf8());
    }
    return 0;
}
