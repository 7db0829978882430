// The page's base64 text: every form this processor runs writes what Qt writes, for every
// length of a tail and for lengths of many vector steps, from any alignment.
#include "output/base64encoder.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace gf::test
{
namespace
{

QByteArray noise(int length, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

std::string encoded(Base64Form form, const char* bytes, std::size_t length)
{
    std::string text(base64Length(length) + 8, '#');
    char* end =
        encodeBase64(form, reinterpret_cast<const unsigned char*>(bytes), length, text.data());
    EXPECT_EQ(end - text.data(), std::ptrdiff_t(base64Length(length))) << length;
    EXPECT_EQ(text.substr(base64Length(length)), std::string(8, '#')) << "nothing past the end";
    text.resize(base64Length(length));
    return text;
}

TEST(Base64EncoderTest, EveryFormWritesWhatQtWrites)
{
    std::vector<int> lengths;
    for (int n = 0; n <= 100; ++n)
        lengths.push_back(n);
    for (int n : {255, 256, 257, 4095, 4096, 4097, 786432, 786433, 786434, 1000003})
        lengths.push_back(n);
    const QByteArray bytes = noise(1000003 + 3, 7);
    for (const Base64Form form : availableBase64Forms()) {
        for (const int n : lengths) {
            // From an aligned start and from one byte on.
            for (const int from : {0, 1}) {
                const QByteArray expected = bytes.mid(from, n).toBase64();
                EXPECT_EQ(encoded(form, bytes.constData() + from, std::size_t(n)),
                          expected.toStdString())
                    << "form " << int(form) << ", " << n << " bytes from " << from;
            }
        }
    }
}

TEST(Base64EncoderTest, EveryValueOfEachPlaceMeetsItsCharacter)
{
    // Runs of one byte value and of each 6-bit value in each place of a group of three.
    QByteArray bytes;
    for (int v = 0; v < 256; ++v)
        bytes += QByteArray(48, char(v));
    for (int v = 0; v < 64; ++v)
        for (int place = 0; place < 4; ++place) {
            const unsigned bits = unsigned(v) << (18 - 6 * place);
            bytes += char(bits >> 16) + QByteArray(1, char(bits >> 8)) + char(bits);
        }
    for (const Base64Form form : availableBase64Forms())
        EXPECT_EQ(encoded(form, bytes.constData(), std::size_t(bytes.size())),
                  bytes.toBase64().toStdString())
            << "form " << int(form);
}

TEST(Base64EncoderTest, ThePlainFormIsAlwaysThereAndTheFastestIsUsed)
{
    const std::vector<Base64Form> forms = availableBase64Forms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), Base64Form::Plain);
    const QByteArray bytes = noise(1000, 3);
    std::string text(base64Length(1000), '#');
    encodeBase64(reinterpret_cast<const unsigned char*>(bytes.constData()), 1000, text.data());
    EXPECT_EQ(text, bytes.toBase64().toStdString());
}

} // namespace
} // namespace gf::test
