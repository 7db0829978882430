#include "project/inidocument.h"

#include "platform/error.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace gf
{

namespace
{

// The one rule for a section or key name, whether it comes from the file or from a caller:
// its UTF-8 text (bytes that are no UTF-8 read as the replacement character, as they do when
// listed), ASCII blanks trimmed, ASCII letters lower-cased. A name that keys() or sections()
// lists therefore always finds its entry again.
QByteArray lowerName(const QByteArray& name)
{
    return QString::fromUtf8(name).toUtf8().trimmed().toLower();
}

QByteArray lowerName(const QString& name)
{
    return name.toUtf8().trimmed().toLower();
}

QByteArray sectionName(const QByteArray& header)
{
    QByteArray t = header.trimmed();
    int close = t.indexOf(']');
    QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.trimmed();
}

} // namespace

bool IniDocument::FileStamp::operator==(const FileStamp& o) const
{
    return exists == o.exists && size == o.size && mtimeSec == o.mtimeSec &&
           mtimeNsec == o.mtimeNsec && inode == o.inode && device == o.device;
}

IniDocument::FileStamp IniDocument::FileStamp::of(const QByteArray& localPath)
{
    FileStamp s;
    struct stat st;
    if (::stat(localPath.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

IniDocument::IniDocument(const QString& path) : m_path(path), m_local(QFile::encodeName(path)) {}

QString IniDocument::stringValue(const Entry& entry)
{
    const QByteArray& raw = entry.raw;
    int eq = raw.indexOf('=');
    QByteArray v = raw.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    QString s = QString::fromUtf8(v);
    if (s.size() > kMaxValueLength)
        s.truncate(kMaxValueLength);
    return s;
}

void IniDocument::refresh()
{
    if (m_dirty)
        return;
    FileStamp now = FileStamp::of(m_local);
    if (m_loaded && now == m_stamp)
        return;
    load(now);
}

const IniDocument::Entry* IniDocument::find(const QString& section, const QString& key) const
{
    const Section* s = findSection(lowerName(section));
    if (!s)
        return nullptr;
    auto it = s->index.constFind(lowerName(key));
    if (it == s->index.constEnd() || it->empty())
        return nullptr;
    return &s->entries[it->front()];
}

const IniDocument::Section* IniDocument::findSection(const QByteArray& nameLower) const
{
    auto it = m_sectionIndex.constFind(nameLower);
    if (it == m_sectionIndex.constEnd())
        return nullptr;
    return &m_sections[*it];
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(lowerName(section)) != nullptr;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    const Section* s = findSection(lowerName(section));
    if (!s)
        return out;
    QSet<QByteArray> seen;
    for (const Entry& e : s->entries) {
        if (e.deleted || e.keyLower.isEmpty() || seen.contains(e.keyLower))
            continue;
        seen.insert(e.keyLower);
        int eq = e.raw.indexOf('=');
        out << QString::fromUtf8(e.raw.left(eq).trimmed());
    }
    return out;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    QSet<QByteArray> seen;
    for (const Section& s : m_sections) {
        if (s.header.isEmpty() || seen.contains(s.nameLower))
            continue;
        seen.insert(s.nameLower);
        out << QString::fromUtf8(sectionName(s.header));
    }
    return out;
}

void IniDocument::write(const QString& section, const QString& key, const QString& value)
{
    QByteArray k = key.toUtf8().trimmed();
    QByteArray v = value.toUtf8();
    // A line break inside a value would split the line and corrupt the file.
    v.replace('\r', ' ');
    v.replace('\n', ' ');
    QByteArray line = k + '=' + v;

    QByteArray sl = lowerName(section);
    auto it = m_sectionIndex.find(sl);
    Section* s;
    if (it == m_sectionIndex.end()) {
        Section ns;
        ns.header = '[' + section.toUtf8().trimmed() + ']';
        ns.headerEol = m_eol;
        ns.nameLower = sl;
        m_sections.push_back(std::move(ns));
        m_sectionIndex.insert(sl, int(m_sections.size()) - 1);
        s = &m_sections.back();
    } else {
        s = &m_sections[*it];
    }
    QByteArray kl = k.toLower();
    auto ki = s->index.find(kl);
    if (ki != s->index.end() && !ki->empty()) {
        s->entries[ki->front()].raw = line;
    } else {
        s->entries.push_back(Entry{line, kl, false, m_eol});
        s->index[kl].push_back(int(s->entries.size()) - 1);
    }
    m_dirty = true;
}

bool IniDocument::remove(const QString& section, const QString& key)
{
    auto it = m_sectionIndex.find(lowerName(section));
    if (it == m_sectionIndex.end())
        return false;
    Section& s = m_sections[*it];
    auto ki = s.index.find(lowerName(key));
    if (ki == s.index.end() || ki->empty())
        return false;
    s.entries[ki->front()].deleted = true;
    ki->pop_front();
    if (ki->empty())
        s.index.erase(ki);
    m_dirty = true;
    return true;
}

void IniDocument::save()
{
    if (!m_dirty)
        return;
    QByteArray text = serialize();
    // A fresh file of our own beside the target (created exclusively, never through a link
    // someone placed in a shared temporary folder), then renamed over the target.
    QTemporaryFile tmp(m_path + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, tmp.errorString()));
    // Past Qt's buffer: a write the disk cuts short fails here, before the rename.
    writeAllTo(tmp.handle(), text.constData(), text.size(), m_path);
    // Keep the permissions a plain new file would get.
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    if (::rename(QFile::encodeName(tmp.fileName()).constData(), m_local.constData()) != 0)
        throw Error(QStringLiteral("Cannot write file %1: %2")
                        .arg(m_path, QString::fromLocal8Bit(strerror(errno))));
    tmp.setAutoRemove(false);
    m_dirty = false;
    m_stamp = FileStamp::of(m_local);
    m_loaded = true;
}

void IniDocument::forget()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_dirty = false;
    m_loaded = false;
}

void IniDocument::load(const FileStamp& stamp)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_eol = QByteArrayLiteral("\r\n");
    m_stamp = stamp;
    m_loaded = true;
    m_sections.push_back(Section{}); // lines before the first section
    if (!stamp.exists)
        return;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return; // unreadable reads as empty, as a missing file does
    QByteArray data = f.readAll();
    m_stamp = FileStamp::of(m_local);
    int firstLf = data.indexOf('\n');
    if (firstLf > 0 && data[firstLf - 1] != '\r')
        m_eol = QByteArrayLiteral("\n");

    // Each line keeps its own end, so rewriting the file changes no line the store did not
    // write: a CR belongs to the line end only right before an LF.
    qsizetype pos = 0;
    const qsizetype n = data.size();
    while (pos < n) {
        qsizetype end = data.indexOf('\n', pos);
        QByteArray eol;
        qsizetype lineEnd = end;
        if (end < 0) {
            end = n;
            lineEnd = n;
        } else if (end > pos && data[end - 1] == '\r') {
            lineEnd = end - 1;
            eol = QByteArrayLiteral("\r\n");
        } else {
            eol = QByteArrayLiteral("\n");
        }
        addLine(data.mid(pos, lineEnd - pos), eol);
        pos = end + 1;
    }
}

void IniDocument::addLine(const QByteArray& raw, const QByteArray& eol)
{
    QByteArray t = raw.trimmed();
    if (t.startsWith('[')) {
        Section s;
        s.header = raw;
        s.headerEol = eol;
        s.nameLower = lowerName(sectionName(raw));
        m_sections.push_back(std::move(s));
        if (!m_sectionIndex.contains(m_sections.back().nameLower))
            m_sectionIndex.insert(m_sections.back().nameLower, int(m_sections.size()) - 1);
        return;
    }
    Section& s = m_sections.back();
    Entry e{raw, QByteArray(), false, eol};
    int eq = t.indexOf('=');
    if (eq > 0 && !s.header.isEmpty()) {
        e.keyLower = lowerName(t.left(eq));
        if (!e.keyLower.isEmpty())
            s.index[e.keyLower].push_back(int(s.entries.size()));
    }
    s.entries.push_back(std::move(e));
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    qsizetype estimate = 0;
    for (const Section& s : m_sections) {
        estimate += s.header.size() + 2;
        for (const Entry& e : s.entries)
            estimate += e.raw.size() + 2;
    }
    out.reserve(estimate);
    // The lines in order, each with its own end. Only the last line of a file that ended
    // without a line end has none, and it gets the file's usual one when a line follows.
    const QByteArray* pendingEnd = nullptr;
    bool lastOpen = false;
    auto put = [&](const QByteArray& line, const QByteArray& eol) {
        if (pendingEnd)
            out += *pendingEnd;
        out += line;
        lastOpen = eol.isEmpty();
        pendingEnd = lastOpen ? &m_eol : &eol;
    };
    for (const Section& s : m_sections) {
        if (!s.header.isEmpty())
            put(s.header, s.headerEol);
        for (const Entry& e : s.entries) {
            if (!e.deleted)
                put(e.raw, e.eol);
        }
    }
    if (pendingEnd && !lastOpen)
        out += *pendingEnd;
    return out;
}

} // namespace gf
