/*
 * Builds the shared fixture for output tests: it packs two small marked images into the program
 * folder, clears the working project file, writes media files (real JPEG, GIF, BMP, WAV, MIDI or
 * MP3 files that carry a tag, or raw bytes otherwise), fills scenes into the project and runs a
 * build whose output bytes it returns. media() records each tag against the file bytes made for
 * it, and real() looks that record up later. A test calls addScene() before build(), because the
 * build reads the working project that addScene() writes. embeddedIni() and iniOf() then take the
 * INI text out of a built screen saver and read it through a store.
 */
#include "tests/output/buildfixture.h"

#include "output/stubfile.h"
#include "output/toolbuildrequest.h"
#include "platform/folders.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace gf::test
{

using namespace gf::ini;

void BuildFixture::SetUp()
{
    // Each image starts with a fixed marker and has a padding length of its own, so a test can
    // tell which one a build put at the start of its output with startsWith.
    playerImage = QByteArray("\x7f"
                             "ELF-stand-in-player-image ") +
                  QByteArray(300, 'P');
    setupImage = QByteArray("\x7f"
                            "ELF-stand-in-setup-image ") +
                 QByteArray(200, 'S');
    // packStub() wraps each image the way the build expects to find it in SS.dat and ST.dat beside
    // the program.
    dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
    dirs.writeFile(QStringLiteral("program/ST.dat"), packStub(setupImage));
    // Removing the working project file here means every test starts with no scenes or settings
    // left by an earlier one.
    IniStore::removeFile(workingProjectFile());
    // Only the path is kept; nothing is written to it here.
    readmeTextFile = dirs.path(QStringLiteral("program/1.txt"));
}

void BuildFixture::TearDown()
{
    // Both files live outside the per-test folders, so they are removed by hand and the next test
    // sees neither.
    IniStore::removeFile(workingProjectFile());
    IniStore::removeFile(setupIniFile());
}

IniStore BuildFixture::project() const
{
    return IniStore(workingProjectFile());
}

// A name whose extension realMedia() knows gets a real file that embeds the tag, and that file's
// bytes are recorded under the tag. Any other name gets the tag written as it is, and nothing is
// recorded.
QString BuildFixture::media(const QString& name, const QByteArray& tag)
{
    const QByteArray made = realMedia(name, tag);
    if (made.isEmpty())
        return rawMedia(name, tag);
    m_real.insert(tag, made);
    return rawMedia(name, made);
}

QString BuildFixture::rawMedia(const QString& name, const QByteArray& bytes) const
{
    return dirs.writeFile(QStringLiteral("media/") + name, bytes);
}

QByteArray BuildFixture::real(const QByteArray& tag) const
{
    // When no real file was made for a tag, the tag itself is returned, because in that case the
    // tag is the file's content.
    return m_real.value(tag, tag);
}

namespace
{

QByteArray le16(int v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

QByteArray be16(int v)
{
    QByteArray b(2, 0);
    b[0] = char((v >> 8) & 0xff);
    b[1] = char(v & 0xff);
    return b;
}

QByteArray be32(quint32 v)
{
    // The high 16 bits are written first, so 6 gives 00 00 00 06.
    return be16(int(v >> 16)) + be16(int(v & 0xffff));
}

// A 2 x 2 JPEG with the tag in comment segments right after its start.
QByteArray jpegWith(const QByteArray& tag)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 20));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QByteArray comments;
    // Each COM segment's 16-bit length counts its own two length bytes, so the tag is cut into
    // 60000-byte parts to stay below 65535. A 130000-byte tag gives three segments of 60000, 60000
    // and 10000 bytes.
    for (qsizetype at = 0; at < tag.size(); at += 60000) {
        const QByteArray part = tag.mid(at, 60000);
        comments += QByteArray("\xff\xfe", 2) + be16(int(part.size()) + 2) + part;
    }
    // The segments go right after the two start-of-image bytes, ahead of everything the encoder
    // wrote.
    return jpeg.left(2) + comments + jpeg.mid(2);
}

// A 1 x 1 GIF with the tag in a comment extension.
QByteArray gifWith(const QByteArray& tag)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
    gif += QByteArray("\x21\xfe", 2);
    // GIF data sub-blocks hold at most 255 bytes, each led by its length byte, and a zero byte
    // ends the run. A 600-byte tag gives blocks of 255, 255 and 90 bytes.
    for (qsizetype at = 0; at < tag.size(); at += 255) {
        const QByteArray part = tag.mid(at, 255);
        gif += char(part.size()) + part;
    }
    gif += '\0';
    // The image: one pixel of colour 0, then the trailer.
    const char image[] = {',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    gif += QByteArray(image, sizeof image);
    return gif;
}

// A 24-bit bitmap one row high whose pixels are the tag's bytes.
QByteArray bitmapWith(const QByteArray& tag)
{
    // Three tag bytes fill each pixel, rounded up, with at least one pixel. A 10-byte tag gives
    // width 4, and an empty tag gives width 1.
    const int width = std::max<int>(1, int((tag.size() + 2) / 3));
    // BMP rows are padded to a multiple of 4 bytes: width 4 gives 12 bytes and width 1 gives 4.
    // The row is never shorter than the tag, so the append below never gets a negative size.
    const int row = (width * 3 + 3) / 4 * 4;
    QByteArray pixels = tag;
    pixels.append(QByteArray(row - pixels.size(), '\0'));
    QByteArray info = le32(40) + le32(width) + le32(1) + le16(1) + le16(24) + le32(0) + le32(row) +
                      le32(2835) + le32(2835) + le32(0) + le32(0);
    // The 14-byte file header plus the 40-byte info header put the pixels at offset 54.
    const int offset = 14 + int(info.size());
    return QByteArray("BM") + le32(offset + row) + le32(0) + le32(offset) + info + pixels;
}

// An 8-bit mono WAV at 8000 Hz whose samples are the tag's bytes.
QByteArray waveWith(const QByteArray& tag)
{
    QByteArray samples = tag;
    // An odd sample count gets one more sample of 0x80, the midpoint for 8-bit unsigned samples,
    // so the data chunk has even length.
    if (samples.size() % 2)
        samples += char(0x80);
    const QByteArray format = QByteArray("fmt ") + le32(16) + le16(1) + le16(1) + le32(8000) +
                              le32(8000) + le16(1) + le16(8);
    const QByteArray data = QByteArray("data") + le32(qint32(samples.size())) + samples;
    // The RIFF size counts "WAVE" and both chunks. A 5-byte tag gives 6 samples, a 24-byte format
    // chunk, a 14-byte data chunk and a size of 42.
    return QByteArray("RIFF") + le32(qint32(4 + format.size() + data.size())) + "WAVE" + format +
           data;
}

// A MIDI file of one track holding the tag as a text event.
QByteArray midiWith(const QByteArray& tag)
{
    QByteArray length; // the tag's length as a variable-length quantity
    // The length is written 7 bits per byte, high group first, and every byte except the last has
    // its top bit set. 200 gives 0x81 0x48, and 0 gives a single zero byte.
    quint32 n = quint32(tag.size());
    length.prepend(char(n & 0x7f));
    while (n >>= 7)
        length.prepend(char(0x80 | (n & 0x7f)));
    const QByteArray track =
        QByteArray("\x00\xff\x01", 3) + length + tag + QByteArray("\x00\xff\x2f\x00", 4);
    // Header: format 0, one track, 96 ticks per quarter note. The track is a text event at time 0
    // followed by end-of-track.
    return QByteArray("MThd") + be32(6) + be16(0) + be16(1) + be16(96) + "MTrk" +
           be32(quint32(track.size())) + track;
}

// An ID3 tag with the tag in a comment frame, then one silent MPEG-1 layer III frame (128 kbit/s
// at 44.1 kHz, 417 bytes).
QByteArray mpegWith(const QByteArray& tag)
{
    // The comment frame body is a zero encoding byte, the language "eng", an empty description
    // ended by a zero byte, and then the tag.
    const QByteArray comment = QByteArray(1, '\0') + "eng" + QByteArray(1, '\0') + tag;
    const QByteArray frame =
        QByteArray("COMM") + be32(quint32(comment.size())) + QByteArray(2, '\0') + comment;
    const quint32 size = quint32(frame.size());
    QByteArray syncsafe(4, 0);
    for (int i = 0; i < 4; ++i)
        syncsafe[3 - i] = char((size >> (7 * i)) & 0x7f);
    QByteArray audio("\xff\xfb\x90\x64", 4);
    audio.append(QByteArray(417 - 4, '\0'));
    return QByteArray("ID3\x03\x00\x00", 6) + syncsafe + frame + audio;
}

} // namespace

QByteArray realMedia(const QString& name, const QByteArray& tag)
{
    // The extension is lowercased, so "A.JPG" and "a.jpg" both give a JPEG. An unknown extension
    // gives an empty array, which tells media() to write raw bytes.
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return jpegWith(tag);
    if (extension == QLatin1String("gif"))
        return gifWith(tag);
    if (extension == QLatin1String("bmp"))
        return bitmapWith(tag);
    if (extension == QLatin1String("wav"))
        return waveWith(tag);
    if (extension == QLatin1String("mid") || extension == QLatin1String("midi"))
        return midiWith(tag);
    if (extension == QLatin1String("mp3"))
        return mpegWith(tag);
    return QByteArray();
}

void BuildFixture::addScene(int n, const QString& picture, const QString& sound, int count)
{
    // Each call opens its own store on the working project file, so scenes added one after another
    // build up in that file.
    IniStore p = project();
    p.writeString(section::Pictures, sceneKey(n, SceneKey::Path), picture);
    p.writeString(section::Pictures, sceneKey(n, SceneKey::Sound), sound);
    // Every scene gets a duration of 3, whatever the test needs.
    p.writeInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration), 3);
    // The count is set on every call, so the last call decides it. With the default, it is the
    // scene's number plus one.
    p.writeInteger(section::Picture, key::ImageCount, count >= 0 ? count : n + 1);
}

BuildRequest BuildFixture::request(const QString& output, OutputType type) const
{
    BuildRequest r =
        toolBuildRequest(readmeTextFile, output, type, QStringLiteral("Install Screen Saver"),
                         {QStringLiteral("Press OK "), QStringLiteral("to install.")});
    return r;
}

QByteArray BuildFixture::build(const QString& output, OutputType type)
{
    // The build reports its progress into the fixture's RecordingProgress. The bytes returned are
    // read from the path the build says it wrote, which may differ from the path asked for.
    const QString written = buildOutput(request(output, type), progress);
    return readFile(written);
}

QByteArray BuildFixture::embeddedIni(const QByteArray& scr)
{
    EXPECT_GE(scr.size(), 8);
    // A built screen saver ends with 8 bytes, and the first 4 of them hold the INI's length,
    // little-endian. The INI sits directly before them: in a 1000-byte file with length 100, it is
    // bytes 892 to 991.
    const qint32 length = le32At(scr, scr.size() - 8);
    EXPECT_GE(length, 0);
    // These checks use EXPECT rather than ASSERT, so a bad length is reported and the slice is
    // still taken.
    EXPECT_LE(length, scr.size() - 8);
    return scr.mid(scr.size() - 8 - length, length);
}

IniStore BuildFixture::iniOf(const QByteArray& text, const QString& name)
{
    const QString path = dirs.path(QStringLiteral("check/") + name);
    // The old copy is removed before the text is written, so the store opened on this path reads
    // only the given text.
    IniStore::removeFile(path);
    dirs.writeFile(QStringLiteral("check/") + name, text);
    return IniStore(path);
}

} // namespace gf::test
