// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "winsound.h"

#include "engine/soundformat.h"
#include "wintext.h"

#include <cstring>
#include <mmsystem.h>

namespace gf
{

namespace
{

std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool mci(const std::wstring& command)
{
    return mciSendStringW(command.c_str(), nullptr, 0, nullptr) == 0;
}

// The first bytes of a file, for its kind and a WAV's length.
std::string fileStart(const std::wstring& path, std::size_t n)
{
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
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint32_t size = le32(p + at + 4);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 16 <= n)
            byteRate = le32(p + at + 16);
        if (std::memcmp(p + at, "data", 4) == 0)
            return byteRate ? std::int64_t(size) * 1000 / byteRate : -1;
        at += 8 + std::size_t(size) + (size & 1);
    }
    return -1;
}

WinSound::WinSound(std::string alias) : m_alias(std::move(alias)) {}

WinSound::~WinSound()
{
    stop();
}

bool WinSound::play(const std::string& path)
{
    stop();
    const std::wstring file = widen(path);
    const std::string start = fileStart(file, 4096);
    switch (soundFormatOf(start)) {
    case SoundFormat::Wave: {
        const std::int64_t length = waveDurationMs(start);
        if (!PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
            return false;
        m_wave = true;
        m_waveEnd = std::int64_t(GetTickCount64()) + (length >= 0 ? length : 0);
        return true;
    }
    case SoundFormat::Midi:
    case SoundFormat::Mpeg: {
        const bool midi = soundFormatOf(start) == SoundFormat::Midi;
        const std::wstring alias = widen(m_alias);
        if (!mci(L"open \"" + file + L"\" type " + (midi ? L"sequencer" : L"mpegvideo") +
                 L" alias " + alias))
            return false;
        m_mci = true;
        if (!mci(L"play " + alias)) {
            stop();
            return false;
        }
        return true;
    }
    default:
        return false; // Ogg and FLAC: Windows' own players have no codec for them
    }
}

void WinSound::stop()
{
    if (m_wave) {
        PlaySoundW(nullptr, nullptr, 0);
        m_wave = false;
    }
    if (m_mci) {
        const std::wstring alias = widen(m_alias);
        mci(L"stop " + alias);
        mci(L"close " + alias);
        m_mci = false;
    }
}

bool WinSound::playing() const
{
    if (m_wave)
        return std::int64_t(GetTickCount64()) < m_waveEnd;
    if (m_mci) {
        wchar_t mode[64] = {};
        const std::wstring command = L"status " + widen(m_alias) + L" mode";
        if (mciSendStringW(command.c_str(), mode, 64, nullptr) != 0)
            return false;
        return std::wcscmp(mode, L"playing") == 0 || std::wcscmp(mode, L"seeking") == 0;
    }
    return false;
}

MusicDriver::MusicDriver(std::vector<std::string> files, const MusicPlayList& list,
                         SoundOutput& output)
    : m_files(std::move(files)), m_list(list), m_output(output)
{
}

void MusicDriver::start(std::int64_t nowMs)
{
    startNext(nowMs);
}

void MusicDriver::startNext(std::int64_t)
{
    m_playing = false;
    for (;;) {
        const int piece = m_list.next();
        if (piece < 0 || std::size_t(piece) >= m_files.size())
            return;
        if (m_output.play(m_files[std::size_t(piece)])) {
            m_playing = true;
            return;
        }
        if (m_list.failed())
            return;
    }
}

std::int64_t MusicDriver::tick(std::int64_t nowMs)
{
    if (m_playing && !m_output.playing()) {
        m_playing = false;
        m_list.finished(nowMs);
    }
    if (!m_playing && m_list.due(nowMs))
        startNext(nowMs);
    if (m_playing)
        return nowMs + 250; // looks for the end of the piece four times a second
    return m_list.dueAtMs();
}

void MusicDriver::stop()
{
    m_output.stop();
    m_playing = false;
}

} // namespace gf
