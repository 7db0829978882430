/*
 * Plays a show's sound pieces through the page's script: play turns a "music:" or "scene:" name
 * back into a piece, reads its first bytes to tell the format, and asks the script to play the
 * piece's bytes in place under the matching MIME type. A failure found here is kept in m_failure;
 * takeFailure returns it, or else asks the script for its own.
 */
#include "pagesound.h"

#include "engine/error.h"
#include "engine/screensaverreader.h"
#include "engine/soundformat.h"

#include <emscripten.h>
#include <memory>

// The page's audio (page.js): plays `size` bytes of the show from `offset` as `mime` on a
// channel, stops it, tells whether it plays, and gives why it failed.
EM_JS(int, gf_page_play_sound, (int channel, double offset, double size, const char* mime),
      { return Module['playSound'](channel, offset, size, UTF8ToString(mime)) ? 1 : 0; });
EM_JS(void, gf_page_stop_sound, (int channel), { Module['stopSound'](channel); });
EM_JS(int, gf_page_sound_playing, (int channel),
      { return Module['soundPlaying'](channel) ? 1 : 0; });
EM_JS(char*, gf_page_sound_failure, (int channel), {
    var text = Module['takeSoundFailure'](channel) || "";
    var length = lengthBytesUTF8(text) + 1;
    var at = _malloc(length);
    stringToUTF8(text, at, length);
    return at;
});

namespace gf
{

namespace
{

// MIDI and unknown formats have no MIME type, so play refuses them before the script sees them.
const char* mimeOf(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wave:
        return "audio/wav";
    case SoundFormat::Mpeg:
        return "audio/mpeg";
    case SoundFormat::Ogg:
        return "audio/ogg";
    case SoundFormat::Flac:
        return "audio/flac";
    default:
        return nullptr;
    }
}

} // namespace

PageSound::~PageSound()
{
    gf_page_stop_sound(m_channel);
}

std::string PageSound::nameOf(bool music, int index)
{
    return std::string(music ? "music:" : "scene:") + std::to_string(index);
}

bool PageSound::play(const std::string& name)
{
    // Stopping first means a play that fails leaves the channel silent.
    stop();
    const std::size_t colon = name.find(':');
    // Any prefix other than "music" counts as a scene sound; a name without a colon is compared
    // whole and gets index -1, which find is then asked for.
    const PieceRole role =
        name.compare(0, colon, "music") == 0 ? PieceRole::Music : PieceRole::SceneSound;
    const int index = colon == std::string::npos ? -1 : std::atoi(name.c_str() + colon + 1);
    const EmbeddedPiece* piece = m_reader.find(role, index);
    if (!piece) {
        m_failure = "The page holds no " + pieceLabelText(role, index) + ".";
        return false;
    }
    // A piece shorter than the signature leaves zeros in the rest of head; got passes on only the
    // bytes read.
    unsigned char head[kSoundSignatureBytes] = {};
    std::size_t got = 0;
    try {
        got = m_reader.openPiece(role, index)->readAt(0, head, sizeof head);
    } catch (const EngineError& e) {
        m_failure = e.text();
        return false;
    }
    const SoundFormat format = soundFormatOf(head, got);
    const char* mime = mimeOf(format);
    if (!mime) {
        m_failure = std::string("The ") + pieceLabelText(role, index) + " is " +
                    (format == SoundFormat::Midi ? "MIDI, which web browsers do not play"
                                                 : "no sound a web browser plays");
        return false;
    }
    if (!gf_page_play_sound(m_channel, double(piece->offset), double(piece->size), mime)) {
        m_failure = "The page cannot play the " + pieceLabelText(role, index) + ".";
        return false;
    }
    return true;
}

void PageSound::stop()
{
    gf_page_stop_sound(m_channel);
}

bool PageSound::playing() const
{
    return gf_page_sound_playing(m_channel) != 0;
}

std::string PageSound::takeFailure()
{
    std::string failure;
    failure.swap(m_failure);
    if (failure.empty()) {
        // The script's text lies in memory it allocated with _malloc and is copied, then freed
        // here; an empty text from the script gives an empty failure.
        char* said = gf_page_sound_failure(m_channel);
        failure = said;
        std::free(said);
    }
    return failure;
}

} // namespace gf
