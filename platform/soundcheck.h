#pragma once

#include <QString>

namespace gf
{

// Whether the file at `path` holds a sound the screen savers play (WAV, MIDI, MPEG audio, Ogg,
// FLAC), told by its first bytes as the build tells it. False for a file that is missing or
// cannot be read.
bool isPlayableSound(const QString& path);

// How a window lists a sound or a piece of music: the path, marked when the screen saver could
// not play it, so the user sees the entry and why the build will refuse it.
QString soundEntryText(const QString& path);

// The mark soundEntryText adds.
inline const QString kNotPlayableMark = QStringLiteral(" (not playable)");

// What a window says of an entry that is not playable (as its tool tip); empty when it is.
QString notPlayableText(const QString& path);

} // namespace gf
