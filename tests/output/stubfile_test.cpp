// Stub files: a 32-bit length, then a zlib stream of exactly that many bytes.
#include "output/bareplayer.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "tests/output/buildfixture.h"
#include "tests/support/resourcelimits.h"

#include <QFileInfo>
#include <unistd.h>

namespace gf::test
{
namespace
{

// Builds 5000 bytes from i * 7 mod 251, so they cycle through 0..250 and are not one repeated
// value; for example, i = 40 gives 280 mod 251 = 29.
QByteArray sampleImage()
{
    QByteArray image;
    for (int i = 0; i < 5000; ++i)
        image.append(char(i * 7 % 251));
    return image;
}

// packStub puts the image length in the first four bytes, little-endian, with the zlib stream
// after it. unpackStub overwrites its argument in place with the unpacked bytes, and an empty
// image round-trips to an empty buffer.
TEST(StubFileTest, PackedImageUnpacksToTheSameBytes)
{
    const QByteArray image = sampleImage();
    QByteArray stream = packStub(image);
    EXPECT_EQ(le32At(stream, 0), image.size());
    EXPECT_EQ(quint8(stream[4]), 0x78); // a zlib header
    // The name passed here is the one that error texts name; the next test checks this.
    unpackStub(stream, "SS.dat");
    EXPECT_EQ(stream, image);

    QByteArray empty = packStub(QByteArray());
    unpackStub(empty, "SS.dat");
    EXPECT_TRUE(empty.isEmpty());
}

// Every damaged stream must throw an Error whose text holds both the file path and the phrase for
// the check that failed.
TEST(StubFileTest, DamagedStreamsAreErrorsNamingTheFile)
{
    const QByteArray image = sampleImage();
    const QByteArray good = packStub(image);
    QByteArray corrupt = good;
    // XORs 30 bytes at offsets 10..39 with 0x5a. This damages only the packed data and leaves the
    // four-byte length field intact.
    for (int i = 10; i < 40; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5a);
    QByteArray overAnnounced = good;
    // The length field now says 5001, but the stream still unpacks to 5000 bytes.
    overAnnounced.replace(0, 4, le32(image.size() + 1));

    struct Case {
        const char* name;
        QByteArray stream;
        const char* says;
    };
    // The last case is six bytes in all: a length field announcing 1 GiB and two stream bytes that
    // unpack to nothing.
    const Case cases[] = {
        {"shorter than its length field", QByteArray("\x01\x02", 2), "only 2 bytes"},
        {"cut short", good.left(good.size() / 2), "unpacks to"},
        {"no packed data at all", good.left(4), "unpacks to 0 bytes"},
        {"corrupt zlib data", corrupt, "cannot be unpacked"},
        {"announces more than it holds", overAnnounced, "announces 5001"},
        {"negative length", le32(-5) + good.mid(4), "announces a program of -5"},
        {"largest 32-bit length", le32(INT32_MAX) + good.mid(4),
         "announces a program of 2147483647"},
        {"1 GiB announced in six bytes", le32(1 << 30) + QByteArray("\x78\x9c", 2),
         "unpacks to 0 bytes, but announces 1073741824"},
    };
    for (const Case& c : cases) {
        // A copy, because unpackStub rewrites the buffer it is given and the cases are const.
        QByteArray stream = c.stream;
        try {
            unpackStub(stream, "/opt/gf/SS.dat");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains("/opt/gf/SS.dat")) << c.name << ": " << e.what();
            EXPECT_TRUE(e.text().contains(c.says)) << c.name << ": " << e.what();
        }
    }
}

TEST(StubFileTest, MemoryGrowsWithTheDataNotWithTheAnnouncedLength)
{
    // Larger than the first buffer, so it grows on the way.
    QByteArray big(3 * 1024 * 1024, 'z');
    // Writes char(i) at every 4099th byte (0, 4099, 8198, ...) so the 3 MiB of 'z' is not uniform.
    for (int i = 0; i < big.size(); i += 4099)
        big[i] = char(i);
    QByteArray stream = packStub(big);
    unpackStub(stream, "SS.dat");
    EXPECT_EQ(stream, big);

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not go with AddressSanitizer's shadow memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "an address-space limit does not go with AddressSanitizer's shadow memory";
#endif
#endif
    // With 256 MB of address space to spare, a six-byte file announcing 1 GiB is a damaged
    // file, not an allocation failure.
    AddressSpaceLimit limit(256 * 1024 * 1024);
    // The same six-byte stream as the last damaged case, unpacked here under the address-space
    // limit.
    QByteArray tiny = le32(1 << 30) + QByteArray("\x78\x9c", 2);
    try {
        unpackStub(tiny, "SS.dat");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("announces 1073741824")) << e.what();
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "allocated the announced length";
    }
}

class StubFileFolderTest : public BuildFixture
{
};

TEST_F(StubFileFolderTest, MissingStubFileIsCannotOpen)
{
    // Nothing is written at this path, so loading it must fail with the open error.
    const QString path = dirs.path("program/none.dat");
    try {
        loadStub(path);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("Cannot open file " + path)) << e.what();
    }
    // The fixture's real stub files load back to the images it packed.
    EXPECT_EQ(loadStub(playerStubFile()), playerImage);
    EXPECT_EQ(loadStub(setupStubFile()), setupImage);
}

TEST_F(StubFileFolderTest, BarePlayerIsThePlayerImageAndFourZeroBytes)
{
    // The output file already exists with other content; writeBarePlayer must replace it entirely.
    const QString out = dirs.writeFile("working/previewscreensaver.scr", "an older preview");
    writeBarePlayer(playerStubFile(), out);
    const QByteArray bytes = readFile(out);
    EXPECT_EQ(bytes.size(), playerImage.size() + 4);
    EXPECT_EQ(bytes.left(playerImage.size()), playerImage);
    EXPECT_EQ(bytes.right(4), QByteArray(4, '\0'));
    // The written player must have its execute permission set.
    EXPECT_EQ(::access(QFile::encodeName(out).constData(), X_OK), 0);
}

} // namespace
} // namespace gf::test
