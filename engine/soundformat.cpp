#include "engine/soundformat.h"

#include <cstring>

namespace gf
{

namespace
{

bool startsWith(const unsigned char* bytes, std::size_t size, std::size_t at, const char* text)
{
    const std::size_t n = std::strlen(text);
    return size >= at + n && std::memcmp(bytes + at, text, n) == 0;
}

// An MPEG audio frame header: 11 sync bits, then a version, a layer, a bit rate and a sampling
// rate that are not the reserved or "bad" values.
bool isMpegFrameHeader(const unsigned char* b, std::size_t size)
{
    if (size < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    const int version = (b[1] >> 3) & 3;    // 1 is reserved
    const int layer = (b[1] >> 1) & 3;      // 0 is reserved (and is AAC's ADTS)
    const int bitRate = b[2] >> 4;          // 15 is bad
    const int sampleRate = (b[2] >> 2) & 3; // 3 is reserved
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

} // namespace

SoundFormat soundFormatOf(const unsigned char* bytes, std::size_t size)
{
    if (startsWith(bytes, size, 0, "RIFF") && startsWith(bytes, size, 8, "WAVE"))
        return SoundFormat::Wave;
    if (startsWith(bytes, size, 0, "MThd"))
        return SoundFormat::Midi;
    if (startsWith(bytes, size, 0, "ID3") || isMpegFrameHeader(bytes, size))
        return SoundFormat::Mpeg;
    if (startsWith(bytes, size, 0, "OggS"))
        return SoundFormat::Ogg;
    if (startsWith(bytes, size, 0, "fLaC"))
        return SoundFormat::Flac;
    return SoundFormat::None;
}

SoundFormat soundFormatOf(const std::string& firstBytes)
{
    return soundFormatOf(reinterpret_cast<const unsigned char*>(firstBytes.data()),
                         firstBytes.size());
}

const char* soundFormatName(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wave:
        return "WAV";
    case SoundFormat::Midi:
        return "MIDI";
    case SoundFormat::Mpeg:
        return "MPEG audio";
    case SoundFormat::Ogg:
        return "Ogg";
    case SoundFormat::Flac:
        return "FLAC";
    case SoundFormat::None:
        break;
    }
    return "";
}

} // namespace gf
