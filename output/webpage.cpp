#include "output/webpage.h"

#include "output/containerlayout.h"
#include "output/stubfile.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace gf
{

namespace
{

const QByteArray kTitleMark = QByteArrayLiteral("<!--GF-TITLE-->");
const QByteArray kShowMark = QByteArrayLiteral("<!--GF-SHOW-->");
const QByteArray kDataMark = QByteArrayLiteral("<!--GF-DATA-->");

// Writes to the page, failing with the file's name and the cause.
class PageWriter
{
public:
    explicit PageWriter(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(
                QStringLiteral("Cannot create file %1: %2").arg(path, m_file.errorString()));
    }
    void write(const QByteArray& bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            throw Error(QStringLiteral("Cannot write file %1: %2")
                            .arg(m_file.fileName(), m_file.errorString()));
    }
    void close()
    {
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Cannot write file %1: %2")
                            .arg(m_file.fileName(), m_file.errorString()));
    }

private:
    QFile m_file;
};

} // namespace

QString webPageFile()
{
    return toolDataPath(QStringLiteral("webpage.dat"));
}

void writeWebPage(const QByteArray& page, const QString& title, const QString& data,
                  const QString& outputPath)
{
    const int titleAt = page.indexOf(kTitleMark);
    const int showAt = page.indexOf(kShowMark);
    const int dataAt = page.indexOf(kDataMark);
    if (titleAt < 0 || showAt < titleAt || dataAt < showAt)
        throw Error(QStringLiteral("The web page file %1 is damaged: reinstall Glimmerfold.")
                        .arg(webPageFile()));
    QFile in(data);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(data, in.errorString()));
    const qint64 size = in.size();
    const qint64 parts = (size + kWebPageChunkBytes - 1) / kWebPageChunkBytes;

    PageWriter out(outputPath);
    out.write(page.left(titleAt));
    out.write(title.toHtmlEscaped().toUtf8());
    out.write(page.mid(titleAt + kTitleMark.size(), showAt - titleAt - kTitleMark.size()));
    out.write(QStringLiteral("{\"size\":%1,\"chunk\":%2,\"count\":%3}")
                  .arg(size)
                  .arg(kWebPageChunkBytes)
                  .arg(parts)
                  .toLatin1());
    out.write(page.mid(showAt + kShowMark.size(), dataAt - showAt - kShowMark.size()));
    for (qint64 k = parts - 1; k >= 0; --k) {
        if (!in.seek(k * kWebPageChunkBytes))
            throw Error(QStringLiteral("Cannot read file %1: %2").arg(data, in.errorString()));
        const QByteArray bytes = in.read(kWebPageChunkBytes);
        if (bytes.size() != std::min<qint64>(kWebPageChunkBytes, size - k * kWebPageChunkBytes))
            throw Error(QStringLiteral("Cannot read file %1: %2").arg(data, in.errorString()));
        out.write(QStringLiteral("<script type=\"application/octet-stream\" id=\"gf-data-%1\">")
                      .arg(k)
                      .toLatin1());
        out.write(bytes.toBase64());
        out.write(QByteArrayLiteral("</script>\n"));
    }
    out.write(page.mid(dataAt + kDataMark.size()));
    out.close();
}

QString buildWebPage(const WebPageRequest& request, BuildProgress& progress)
{
    const QString output = changeFileExtension(request.outputPath, QStringLiteral(".html"));
    QTemporaryDir work(withSlash(request.tempFolder) + QStringLiteral("glimmerfold-page-XXXXXX"));
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(request.tempFolder, work.errorString()));
    const QByteArray page = loadStub(request.pageFile);

    // The show as a screen saver carries it, without a program before it.
    BuildRequest r;
    r.outputPath = work.filePath(QStringLiteral("show.scr"));
    r.type = OutputType::ScreenSaver;
    r.workingProjectFile = request.workingProjectFile;
    r.projectCopyFile = work.filePath(QStringLiteral("setupscreensaverIni.ini"));
    r.readmeTextFile = request.readmeTextFile;
    r.tempFolder = withSlash(work.path());
    const QString data = buildOutput(r, progress);

    const QString title = IniStore(request.workingProjectFile)
                              .readString(ini::section::CustomizeSettingDlg,
                                          ini::key::ScreensaverName, DefaultScreensaverName);
    // Written beside the target under another name, and renamed only when complete.
    const QString part = output + QStringLiteral(".part");
    try {
        writeWebPage(page, title, data, part);
    } catch (const Error&) {
        QFile::remove(part);
        throw;
    }
    QFile::remove(output);
    if (!QFile::rename(part, output)) {
        QFile::remove(part);
        throw Error(QStringLiteral("Cannot create file %1").arg(output));
    }
    return output;
}

} // namespace gf
