#include "output/webpage.h"

#include "engine/soundformat.h"
#include "output/containerlayout.h"
#include "output/outputfile.h"
#include "output/pagedataelements.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace gf
{

namespace
{

const QByteArray kTitleMark = QByteArrayLiteral("<!--GF-TITLE-->");
const QByteArray kShowMark = QByteArrayLiteral("<!--GF-SHOW-->");
const QByteArray kDataMark = QByteArrayLiteral("<!--GF-DATA-->");

// Passes a build's progress on as the first half of a bar; second() moves the second half.
class HalvedProgress : public BuildProgress
{
public:
    explicit HalvedProgress(BuildProgress& sink) : m_sink(sink) {}
    void setMaximum(int maximum) override
    {
        m_maximum = std::max(maximum, 1);
        m_sink.setMaximum(2 * m_maximum);
    }
    void setPosition(int position) override { m_sink.setPosition(position); }
    void appending(PieceRole role, int index, const QString& path) override
    {
        m_sink.appending(role, index, path);
    }
    void warning(const QString& text) override { m_sink.warning(text); }
    void converting(PieceRole role, int index, const QString& path, const QString& format) override
    {
        m_sink.converting(role, index, path, format);
    }
    void second(int done, int all)
    {
        m_sink.setPosition(m_maximum + (all > 0 ? int(qint64(done) * m_maximum / all) : 0));
    }

private:
    BuildProgress& m_sink;
    int m_maximum = 1;
};

// Whether the file holds a standard MIDI file, by its first bytes.
bool isMidi(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return soundFormatOf(file.read(qint64(kSoundSignatureBytes)).toStdString()) ==
           SoundFormat::Midi;
}

// The General MIDI SoundFont the desktop's MIDI playback uses; empty when there is none.
QString generalMidiSoundFont()
{
    for (const char* path :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"})
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return QString::fromLatin1(path);
    return QString();
}

// Browsers play no MIDI: each MIDI piece of the show (music and scene sounds) is rendered into
// an Ogg Vorbis file in `folder` with the desktop's General MIDI SoundFont through fluidsynth,
// and the project copy names that file instead. Without fluidsynth or a SoundFont the MIDI stays,
// and the progress is warned that the page plays it not.
void renderMidiAsOgg(IniStore& copy, const QString& folder, BuildProgress& progress)
{
    std::vector<std::pair<QString, QString>> entries; // section, key
    for (const QString& key : copy.keys(ini::section::Musics))
        entries.emplace_back(ini::section::Musics, key);
    const int images = copy.readInteger(ini::section::Picture, ini::key::ImageCount, 0);
    for (int n = 0; n < images; ++n)
        entries.emplace_back(ini::section::Pictures, ini::sceneKey(n, ini::SceneKey::Sound));
    const QString fluidsynth = QStandardPaths::findExecutable(QStringLiteral("fluidsynth"));
    const QString soundFont = generalMidiSoundFont();
    int rendered = 0;
    for (const auto& [section, key] : entries) {
        const QString path = copy.readString(section, key);
        if (path.isEmpty() || !isMidi(path))
            continue;
        if (fluidsynth.isEmpty() || soundFont.isEmpty()) {
            progress.warning(QStringLiteral("%1 is MIDI, which web browsers do not play, and it "
                                            "cannot be turned into Ogg here: install fluidsynth "
                                            "and a General MIDI SoundFont (timgm6mb-soundfont).")
                                 .arg(path));
            continue;
        }
        const QString ogg = folder + QStringLiteral("midi%1.ogg").arg(++rendered);
        QProcess synth;
        synth.setProcessChannelMode(QProcess::MergedChannels);
        synth.setStandardInputFile(QProcess::nullDevice());
        synth.start(fluidsynth,
                    {QStringLiteral("-n"), QStringLiteral("-i"), QStringLiteral("-q"),
                     QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-T"),
                     QStringLiteral("oga"), QStringLiteral("-F"), ogg, soundFont, path});
        const bool ended = synth.waitForStarted(10000) && synth.waitForFinished(300000);
        if (!ended || synth.exitCode() != 0 || QFileInfo(ogg).size() <= 0) {
            synth.kill();
            synth.waitForFinished(5000);
            throw Error(QStringLiteral("Cannot turn the MIDI file %1 into Ogg for the web page: %2")
                            .arg(path, QString::fromLocal8Bit(synth.readAll()).trimmed()));
        }
        copy.writeString(section, key, ogg);
    }
}

} // namespace

QString webPageFile()
{
    return toolDataPath(QStringLiteral("webpage.dat"));
}

bool writeWebPage(const QByteArray& page, const QString& title, const ShowLayout& data,
                  const QString& outputPath, const std::function<void(int done, int all)>& part,
                  const std::function<bool()>& stop)
{
    const int titleAt = page.indexOf(kTitleMark);
    const int showAt = page.indexOf(kShowMark);
    const int dataAt = page.indexOf(kDataMark);
    if (titleAt < 0 || showAt < titleAt || dataAt < showAt)
        throw Error(QStringLiteral("The web page file %1 is damaged: reinstall Glimmerfold.")
                        .arg(webPageFile()));
    const qint64 size = data.size();
    const qint64 parts = (size + kWebPageChunkBytes - 1) / kWebPageChunkBytes;
    if (parts < 1)
        throw Error(
            QStringLiteral("Cannot build the web page %1: the show is empty").arg(outputPath));

    if (QFileInfo(outputPath).exists() || QFileInfo(outputPath).isSymLink())
        QFile::remove(outputPath);
    OutputFile out(outputPath);
    out.write(page.left(titleAt));
    out.write(title.toHtmlEscaped().toUtf8());
    out.write(page.mid(titleAt + kTitleMark.size(), showAt - titleAt - kTitleMark.size()));
    out.write(QStringLiteral("{\"size\":%1,\"chunk\":%2,\"count\":%3}")
                  .arg(size)
                  .arg(kWebPageChunkBytes)
                  .arg(parts)
                  .toLatin1());
    out.write(page.mid(showAt + kShowMark.size(), dataAt - showAt - kShowMark.size()));
    // The last part first (the project, the fonts, the first scenes' pictures and the music
    // before them), then the first (where a reader looks for a program's headers), then the
    // rest from the end: a page plays while the browser still reads it.
    std::vector<std::int64_t> order;
    order.push_back(parts - 1);
    if (parts > 1)
        order.push_back(0);
    for (qint64 k = parts - 2; k >= 1; --k)
        order.push_back(k);
    const std::int64_t end =
        writeDataElements(out, out.size(), data, kWebPageChunkBytes, order, part, stop);
    if (end < 0)
        return false;
    out.skipTo(end);
    out.write(page.mid(dataAt + kDataMark.size()));
    out.close();
    return true;
}

QString buildWebPage(const WebPageRequest& request, BuildProgress& progress)
{
    const QString output = changeFileExtension(request.outputPath, QStringLiteral(".html"));
    QTemporaryDir work(withSlash(request.tempFolder) + QStringLiteral("glimmerfold-page-XXXXXX"));
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(request.tempFolder, work.errorString()));
    const QByteArray page = loadStub(request.pageFile);

    // The show as a screen saver carries it, without a program before it, from a copy of the
    // project whose MIDI pieces are Ogg files; its bytes are read straight from its files.
    // Written beside the target under another name, and renamed only when complete.
    const QString part = output + QStringLiteral(".part");
    BuildRequest r;
    r.outputPath = part;
    r.type = OutputType::ScreenSaver;
    r.workingProjectFile = work.filePath(QStringLiteral("project.ini"));
    if (!QFile::copy(request.workingProjectFile, r.workingProjectFile))
        throw Error(QStringLiteral("Cannot open file %1").arg(request.workingProjectFile));
    {
        IniStore copy(r.workingProjectFile);
        renderMidiAsOgg(copy, withSlash(work.path()), progress);
    }
    r.projectCopyFile = work.filePath(QStringLiteral("setupscreensaverIni.ini"));
    r.readmeTextFile = request.readmeTextFile;
    r.tempFolder = withSlash(work.path());
    // The pieces take the first half of the progress, the page's data the second.
    HalvedProgress firstHalf(progress);
    const ShowLayout data = planShow(r, firstHalf);
    if (request.stop && request.stop())
        return QString();

    const QString title = IniStore(request.workingProjectFile)
                              .readString(ini::section::CustomizeSettingDlg,
                                          ini::key::ScreensaverName, ini::DefaultScreensaverName);
    bool written = false;
    try {
        written = writeWebPage(
            page, title, data, part, [&](int done, int all) { firstHalf.second(done, all); },
            request.stop);
    } catch (const Error&) {
        QFile::remove(part);
        throw;
    }
    if (!written) {
        QFile::remove(part);
        return QString();
    }
    QFile::remove(output);
    if (!QFile::rename(part, output)) {
        QFile::remove(part);
        throw Error(QStringLiteral("Cannot create file %1").arg(output));
    }
    return output;
}

} // namespace gf
