/*
 * Tells a playable sound by reading at most kSoundSignatureBytes from the file's start and asking
 * soundFormatOf for its format; the entry and tool-tip texts both rest on that test, so each call
 * reopens and rereads the file.
 */
#include "platform/soundcheck.h"

#include "engine/soundformat.h"

#include <QFile>

namespace gf
{

bool isPlayableSound(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(qint64(kSoundSignatureBytes));
    return soundFormatOf(head.toStdString()) != SoundFormat::None;
}

QString notPlayableText(const QString& path)
{
    if (isPlayableSound(path))
        return QString();
    return QStringLiteral("Not playable: %1 is not a sound the screen saver can play (WAV, MIDI, "
                          "MP3, Ogg or FLAC), and a build refuses it.")
        .arg(path);
}

QString soundEntryText(const QString& path)
{
    return isPlayableSound(path) ? path : path + kNotPlayableMark;
}

} // namespace gf
