// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "winsound.h"

#include "engine/showsounds.h"
#include "engine/soundformat.h"
#include "wintext.h"

#include <cstring>
#include <mmsystem.h>

namespace gf
{

namespace
{

// Reads four bytes as an unsigned little-endian number, the way RIFF stores its sizes: bytes 0x10
// 0x27 0x00 0x00 give 10000.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Sends an MCI command; empty when it worked, else MCI's own words for what went wrong.
std::string mci(const std::wstring& command)
{
    // No reply buffer is passed, because only the error code is used.
    const MCIERROR error = mciSendStringW(command.c_str(), nullptr, 0, nullptr);
    if (error == 0)
        return std::string();
    wchar_t text[256] = {};
    // When MCI has no text for the code, the number itself is reported.
    if (!mciGetErrorStringW(error, text, 256) || text[0] == 0)
        return "MCI error " + std::to_string(error);
    return narrow(text);
}

// The first bytes of a file, for its kind and a WAV's length.
std::string fileStart(const std::wstring& path, std::size_t n)
{
    // A file that cannot be opened or read gives an empty string, which play reports as an
    // unreadable file.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes(n, '\0');
    DWORD got = 0;
    if (!ReadFile(h, bytes.data(), DWORD(n), &got, nullptr))
        got = 0;
    CloseHandle(h);
    bytes.resize(got);
    return bytes;
}

} // namespace

std::int64_t waveDurationMs(const std::string& header)
{
    const auto* p = reinterpret_cast<const unsigned char*>(header.data());
    const std::size_t n = header.size();
    // Needs the 12-byte RIFF header with the WAVE form type. Anything else gives -1.
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t byteRate = 0;
    // Walks the chunks that follow the header. Each has a 4-byte id, a 4-byte size and its body.
    // The walk stops when the next 8-byte chunk head no longer fits in the given bytes.
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint32_t size = le32(p + at + 4);
        // The byte rate is taken from the fmt chunk's body, 16 bytes after the chunk's start.
        if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 16 <= n)
            byteRate = le32(p + at + 16);
        if (std::memcmp(p + at, "data", 4) == 0)
            return byteRate ? std::int64_t(size) * 1000 / byteRate : -1;
        // Chunk bodies are padded to an even length, so an odd size skips one more byte.
        at += 8 + std::size_t(size) + (size & 1);
    }
    return -1;
}

bool WinSound::systemHasSound()
{
    // Any wave or MIDI output device counts as sound.
    return waveOutGetNumDevs() > 0 || midiOutGetNumDevs() > 0;
}

WinSound::WinSound(std::string alias) : m_alias(std::move(alias)) {}

WinSound::~WinSound()
{
    stop();
}

bool WinSound::fail(const std::string& why)
{
    m_failure = why;
    return false;
}

bool WinSound::play(const std::string& path)
{
    // A new sound always replaces whatever this output was playing, and clears the old failure.
    stop();
    m_failure.clear();
    if (!systemHasSound())
        return fail(kNoSoundText);
    const std::wstring file = widen(path);
    // Only the first 4096 bytes are read. They decide the format, and for a WAV the data chunk's
    // head must lie within them for its length to be known.
    const std::string start = fileStart(file, 4096);
    const SoundFormat format = soundFormatOf(start);
    switch (format) {
    case SoundFormat::Wave: {
        const std::int64_t length = waveDurationMs(start);
        // SND_ASYNC returns at once. SND_NODEFAULT stops Windows from playing its default sound
        // when the file fails.
        if (!PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
            return fail("Windows could not play the file " + path);
        m_wave = true;
        // The end time is worked out from the header. An unknown length puts the end at now, so
        // playing() turns false at once.
        m_waveEnd = std::int64_t(GetTickCount64()) + (length >= 0 ? length : 0);
        return true;
    }
    case SoundFormat::Midi:
    case SoundFormat::Mpeg: {
        const bool midi = format == SoundFormat::Midi;
        // Every later command names the open device by this alias.
        const std::wstring alias = widen(m_alias);
        std::string error = mci(L"open \"" + file + L"\" type " +
                                (midi ? L"sequencer" : L"mpegvideo") + L" alias " + alias);
        if (!error.empty())
            return fail(error);
        // The flag is set before play, so the stop() below closes the opened device when play
        // fails.
        m_mci = true;
        error = mci(L"play " + alias);
        if (!error.empty()) {
            stop();
            return fail(error);
        }
        return true;
    }
    case SoundFormat::None:
        return fail(start.empty() ? "the file " + path + " cannot be read"
                                  : "the file " + path + " is not a sound the player plays");
    // Formats that soundFormatOf recognises but that have no branch here end up in this case.
    default:
        return fail("Windows has no player for the sound in " + path + " (Ogg or FLAC)");
    }
}

void WinSound::stop()
{
    if (m_wave) {
        // A null sound name stops the sound PlaySound started.
        PlaySoundW(nullptr, nullptr, 0);
        m_wave = false;
    }
    if (m_mci) {
        const std::wstring alias = widen(m_alias);
        // Errors from stop and close are ignored, and the flag is cleared regardless.
        mci(L"stop " + alias);
        mci(L"close " + alias);
        m_mci = false;
    }
}

std::string WinSound::takeFailure()
{
    // Hands over the last failure and leaves none behind, so each failure is reported once.
    std::string f;
    f.swap(m_failure);
    return f;
}

bool WinSound::playing() const
{
    if (m_wave)
        return std::int64_t(GetTickCount64()) < m_waveEnd;
    if (m_mci) {
        wchar_t mode[64] = {};
        const std::wstring command = L"status " + widen(m_alias) + L" mode";
        // A failed status query counts as not playing.
        if (mciSendStringW(command.c_str(), mode, 64, nullptr) != 0)
            return false;
        // A device that is seeking still counts as busy with the sound.
        return std::wcscmp(mode, L"playing") == 0 || std::wcscmp(mode, L"seeking") == 0;
    }
    return false;
}

} // namespace gf
