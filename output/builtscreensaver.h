#pragma once

#include "engine/screensaverreader.h"
#include "platform/qtreadablefile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace gf
{

// A screen saver the tool reads back (--list, --extract, the preview's check): the engine's
// ScreenSaverReader on a file opened with Qt. Opening throws gf::Error with the reader's words
// when the file is damaged or truncated; the reader's own calls throw gf::EngineError.
//
// The screen saver may be a stretch of a larger file (the one inside an installer): begin and
// length give that stretch.
class BuiltScreenSaver
{
public:
    explicit BuiltScreenSaver(const QString& path, std::int64_t begin = 0,
                              std::int64_t length = -1);
    BuiltScreenSaver(const BuiltScreenSaver&) = delete;
    BuiltScreenSaver& operator=(const BuiltScreenSaver&) = delete;

    const QString& path() const { return m_path; }
    ScreenSaverReader& reader() { return *m_reader; }

    // For a bare player (the tool's preview): reads the settings from the project file at
    // `projectFile`, and the pieces from the files it names. Throws gf::Error when the file
    // cannot be read.
    void useProjectFile(const QString& projectFile);

    // Copies a stretch of the screen saver into a new file at `destination`, through a
    // buffer. Throws gf::Error; the stretch must lie inside the screen saver.
    void copyOut(std::int64_t offset, std::int64_t size, const QString& destination);

private:
    // Opens the files a preview's project names with Qt.
    struct QtOpener : FileOpener {
        std::unique_ptr<ReadableFile> open(const std::string& path) override;
    };

    QString m_path;
    QtReadableFile m_file;
    QtOpener m_opener;
    std::unique_ptr<ScreenSaverReader> m_reader;
};

// A self-installing executable read from its end: the setup INI in the K bytes before the last
// four, and the screen saver in the ScreenSaverSize bytes before the setup INI.
struct SelfInstallerLayout {
    std::int64_t iniOffset = 0;
    std::int64_t iniLength = 0;
    QByteArray iniText;
    std::int64_t screenSaverOffset = 0;
    std::int64_t screenSaverSize = 0;
};
// Reads the setup INI length and text; the screen saver's place needs ScreenSaverSize from the
// parsed INI, see placeScreenSaver(). Throws gf::Error for a damaged or truncated file.
SelfInstallerLayout readSelfInstaller(const QString& path);
void placeScreenSaver(SelfInstallerLayout& layout, const QString& path,
                      const QString& screenSaverSizeText);

} // namespace gf
