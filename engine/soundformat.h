#pragma once

#include <cstddef>
#include <string>

namespace gf
{

// The kinds of sound the players play, told by the first bytes of a file, never by its name.
enum class SoundFormat {
    None, // not a sound the players play (or too short to tell)
    Wave, // RIFF/WAVE
    Midi, // a standard MIDI file ("MThd")
    Mpeg, // MPEG audio: an ID3v2 tag, or a frame header (MP3, MP2)
    Ogg,  // an Ogg stream ("OggS"): Vorbis, Opus
    Flac, // FLAC ("fLaC")
};

// How many bytes from the start of a file soundFormatOf looks at.
inline constexpr std::size_t kSoundSignatureBytes = 12;

// The format of a sound file from its first bytes (`size` of them, at most
// kSoundSignatureBytes are looked at).
SoundFormat soundFormatOf(const unsigned char* bytes, std::size_t size);
SoundFormat soundFormatOf(const std::string& firstBytes);

// "WAV", "MIDI", "MPEG audio", "Ogg", "FLAC"; "" for None.
const char* soundFormatName(SoundFormat format);

} // namespace gf
