/*
 * Checks the project cipher in memory and on files: a known answer worked by hand, a round trip
 * over more than 64 KiB of bytes, and what the file functions do with an empty source and a
 * missing one.
 */
#include "platform/error.h"
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace gf;
using gf::test::readFile;

TEST(Cipher, KnownAnswer)
{
    // Worked by hand: S = 5291 = 0x14AB.
    // 'A' 0x41 ^ 0x14 = 0x55; S = (85 + 5291) * 27430 + 95372 = 147559052 mod 65536
    //   = 37516 = 0x928C.
    // 'B' 0x42 ^ 0x92 = 0xD0; S = (208 + 37516) * 27430 + 95372 = 1034864692 mod 65536
    //   = 51252 = 0xC834.
    // 'C' 0x43 ^ 0xC8 = 0x8B.
    EXPECT_EQ(encipher("ABC"), QByteArray::fromHex("55d08b"));
    EXPECT_EQ(decipher(QByteArray::fromHex("55d08b")), QByteArray("ABC"));
}

TEST(Cipher, RoundTripKeepsEveryByteAndLength)
{
    QByteArray all;
    // 70000 bytes run past 65536, and the i / 256 term shifts the pattern from one block of 256 to
    // the next, so every byte value is enciphered at many positions.
    for (int i = 0; i < 70000; ++i)
        all.append(char((i * 131 + i / 256) & 0xff));
    QByteArray enc = encipher(all);
    // One byte out for each byte in, so the length is kept and an empty input gives an empty
    // output.
    EXPECT_EQ(enc.size(), all.size());
    EXPECT_NE(enc, all);
    EXPECT_EQ(decipher(enc), all);
    EXPECT_TRUE(encipher(QByteArray()).isEmpty());
}

class CipherFiles : public gf::test::FoldersTest
{
};

TEST_F(CipherFiles, FilesRoundTripAndEmptyStaysEmpty)
{
    QString plain = dirs.writeFile("plain.ini", "[Transition]\r\n119=0\r\n");
    QString sca = dirs.path("p.sca");
    QString back = dirs.path("back.ini");
    encipherFile(plain, sca);
    decipherFile(sca, back);
    EXPECT_EQ(readFile(back), readFile(plain));

    QString empty = dirs.writeFile("empty.ini", "");
    encipherFile(empty, sca);
    // An empty source still makes the output file, with zero bytes.
    EXPECT_TRUE(QFile::exists(sca));
    EXPECT_EQ(QFile(sca).size(), 0);
}

TEST_F(CipherFiles, MissingSourceNamesTheFile)
{
    try {
        decipherFile(dirs.path("none.sca"), dirs.path("out.ini"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("Cannot open file")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("none.sca"));
    }
    // A failed decipher leaves no output file behind.
    EXPECT_FALSE(QFile::exists(dirs.path("out.ini")));
}
