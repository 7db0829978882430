#include "platform/soundcheck.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::test;

namespace
{

class SoundCheckTest : public FoldersTest
{
};

TEST_F(SoundCheckTest, AnEntryIsMarkedWhenItsContentIsNoSoundThePlayersPlay)
{
    const struct {
        const char* name;
        QByteArray content;
        bool playable;
    } cases[] = {
        {"a.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), true},
        {"b.mid", "MThd\0\0\0\x06\0\x01\0\x02", true},
        {"c.mp3", "ID3\x03\0\0\0\0\0\0xxxx", true},
        {"d.ogg", "OggS\0\x02\0\0\0\0\0\0", true},
        {"e.flac", "fLaC\0\0\0\x22\0\0\0\0", true},
        {"id_rsa.mp3", "-----BEGIN OPENSSH PRIVATE KEY-----\n", false},
        {"notes.wav", "just some text, no sound", false},
        {"empty.ogg", "", false},
    };
    for (const auto& c : cases) {
        const QString path = dirs.writeFile(QString("sounds/") + c.name, c.content);
        EXPECT_EQ(isPlayableSound(path), c.playable) << c.name;
        EXPECT_EQ(soundEntryText(path), c.playable ? path : path + " (not playable)") << c.name;
    }
    const QString missing = dirs.path("sounds/gone.wav");
    EXPECT_EQ(soundEntryText(missing), missing + " (not playable)");
}

} // namespace
