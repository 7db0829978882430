/*
 * Turns each piece name into a playable file through the screen saver file, then plays that path
 * on the real output; a failure there stops the output and waits for takeFailure().
 */
#include "player/piecesoundoutput.h"

#include "engine/error.h"
#include "player/screensaverfile.h"

namespace gf
{

bool PieceSoundOutput::play(const std::string& name)
{
    m_failure.clear();
    std::string path;
    try {
        path = m_file.playableFile(name);
    } catch (const EngineError& e) {
        m_output.stop();
        m_failure = e.text();
        return false;
    }
    return m_output.play(path);
}

std::string PieceSoundOutput::takeFailure()
{
    // A failure from making the piece playable is handed over first, and only once: the swap
    // empties m_failure, so the next call asks the real output.
    if (!m_failure.empty()) {
        std::string failure;
        failure.swap(m_failure);
        return failure;
    }
    return m_output.takeFailure();
}

} // namespace gf
