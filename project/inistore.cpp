#include "project/inistore.h"

#include "platform/error.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace gf
{

namespace
{

constexpr int kMaxValueLength = 2047;

// A value in one pair of quotes, double or single, which reading takes off.
bool isQuoted(const QByteArray& v)
{
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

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

// What the disk said about the file when we last read or wrote it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && size == o.size && mtimeSec == o.mtimeSec &&
               mtimeNsec == o.mtimeNsec && inode == o.inode && device == o.device;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }

    static FileStamp of(const QByteArray& localPath)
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
};

// The entries that hold one key, in file order. Almost every key is there once, so the first
// index is kept inline and only duplicates take memory of their own.
class EntryIndices
{
public:
    bool empty() const { return m_first < 0; }
    int front() const { return m_first; }
    void push_back(int i)
    {
        if (m_first < 0)
            m_first = i;
        else
            m_more.push_back(i);
    }
    void pop_front()
    {
        if (m_more.empty()) {
            m_first = -1;
            return;
        }
        m_first = m_more.front();
        m_more.erase(m_more.begin());
    }

private:
    int m_first = -1;
    std::vector<int> m_more;
};

} // namespace

// One parsed INI file, shared by every store object on its path. Lines that are not keys
// (comments, blank lines, garbage) are kept byte for byte so that rewriting the file does not
// change what the store does not understand.
class IniDocument
{
public:
    struct Entry {
        QByteArray raw;      // the line as it stands in the file, without its line end
        QByteArray keyLower; // empty for a line that is not a key
        bool deleted = false;
        QByteArray eol; // the line's own end; empty for a last line that had none
    };
    struct Section {
        QByteArray header; // the header line; empty for the lines before the first section
        QByteArray headerEol;
        QByteArray nameLower;
        std::vector<Entry> entries;
        QHash<QByteArray, EntryIndices> index; // key -> entries holding it, in file order
    };

    explicit IniDocument(const QString& path) : m_path(path), m_local(QFile::encodeName(path)) {}

    const QString& path() const { return m_path; }

    // Re-reads the file when another writer changed it since we last looked.
    void refresh()
    {
        if (m_dirty)
            return;
        FileStamp now = FileStamp::of(m_local);
        if (m_loaded && now == m_stamp)
            return;
        load(now);
    }

    const Entry* find(const QString& section, const QString& key) const
    {
        const Section* s = findSection(lowerName(section));
        if (!s)
            return nullptr;
        auto it = s->index.constFind(lowerName(key));
        if (it == s->index.constEnd() || it->empty())
            return nullptr;
        return &s->entries[it->front()];
    }

    const Section* findSection(const QByteArray& nameLower) const
    {
        auto it = m_sectionIndex.constFind(nameLower);
        if (it == m_sectionIndex.constEnd())
            return nullptr;
        return &m_sections[*it];
    }

    QStringList keys(const QString& section) const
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

    QStringList sections() const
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

    void write(const QString& section, const QString& key, const QString& value)
    {
        QByteArray k = key.toUtf8().trimmed();
        QByteArray v = value.toUtf8();
        // A line break inside a value would split the line and corrupt the file.
        v.replace('\r', ' ');
        v.replace('\n', ' ');
        // Reading trims blanks and takes off one pair of quotes: a value that would lose either
        // ("  indented", a caption "in quotes") goes into quotes of its own.
        if (v != v.trimmed() || isQuoted(v))
            v = '"' + v + '"';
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

    void remove(const QString& section, const QString& key)
    {
        auto it = m_sectionIndex.find(lowerName(section));
        if (it == m_sectionIndex.end())
            return;
        Section& s = m_sections[*it];
        auto ki = s.index.find(lowerName(key));
        if (ki == s.index.end() || ki->empty())
            return;
        s.entries[ki->front()].deleted = true;
        ki->pop_front();
        if (ki->empty())
            s.index.erase(ki);
        m_dirty = true;
    }

    // Writes the whole document beside the file and renames it over the file, so a reader in
    // another process sees either the old or the new text, never half of it.
    void save()
    {
        if (!m_dirty)
            return;
        QByteArray text = serialize();
        // A fresh file of our own beside the target (created exclusively, never through a
        // link someone placed in a shared temporary folder), then renamed over the target.
        QTemporaryFile tmp(m_path + QStringLiteral(".XXXXXX"));
        tmp.setAutoRemove(true);
        if (!tmp.open())
            throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, tmp.errorString()));
        // Past Qt's buffer: a write the disk cuts short fails here, before the rename.
        writeAllTo(tmp.handle(), text.constData(), text.size(), m_path);
        // Keep the permissions a plain new file would get.
        tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (::rename(QFile::encodeName(tmp.fileName()).constData(), m_local.constData()) != 0)
            throw Error(QStringLiteral("Cannot write file %1: %2")
                            .arg(m_path, QString::fromLocal8Bit(strerror(errno))));
        tmp.setAutoRemove(false);
        m_dirty = false;
        m_stamp = FileStamp::of(m_local);
        m_loaded = true;
    }

    void forget()
    {
        m_sections.clear();
        m_sectionIndex.clear();
        m_dirty = false;
        m_loaded = false;
    }

private:
    static QByteArray sectionName(const QByteArray& header)
    {
        QByteArray t = header.trimmed();
        int close = t.indexOf(']');
        QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
        return name.trimmed();
    }

    void load(const FileStamp& stamp)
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

        // Each line keeps its own end, so rewriting the file changes no line the store did
        // not write: a CR belongs to the line end only right before an LF.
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

    void addLine(const QByteArray& raw, const QByteArray& eol)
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

    QByteArray serialize() const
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

    QString m_path;
    QByteArray m_local;
    std::vector<Section> m_sections;
    QHash<QByteArray, int> m_sectionIndex;
    QByteArray m_eol = QByteArrayLiteral("\r\n");
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_dirty = false;
};

namespace
{

struct Registry {
    std::recursive_mutex mutex;
    QHash<QString, std::weak_ptr<IniDocument>> documents;
    // Documents whose held-back writes could not reach the disk when their batch ended. They
    // are kept, changes and all, even when no store object names them any more, until a later
    // write or flush of the file succeeds or the file is removed.
    QHash<IniDocument*, std::shared_ptr<IniDocument>> unsaved;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The batches open on one thread. Each thread batches its own writes: a batch on the user
// interface thread neither holds back nor writes what a thumbnail thread or the build writes.
struct ThreadBatch {
    int depth = 0;
    QSet<IniDocument*> pending; // documents with writes held by the batch
    std::vector<std::shared_ptr<IniDocument>> pendingKeep;
};

ThreadBatch& threadBatch()
{
    thread_local ThreadBatch batch;
    return batch;
}

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

std::shared_ptr<IniDocument> documentFor(const QString& absPath)
{
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    auto it = r.documents.find(absPath);
    if (it != r.documents.end()) {
        if (auto doc = it->lock())
            return doc;
    }
    auto doc = std::make_shared<IniDocument>(absPath);
    r.documents.insert(absPath, doc);
    return doc;
}

// Writes the document's changes; called with the registry locked.
void saveDocument(const std::shared_ptr<IniDocument>& doc)
{
    doc->save();
    registry().unsaved.remove(doc.get());
}

// After a write: to disk at once, or held until this thread's outermost batch ends.
void afterWrite(const std::shared_ptr<IniDocument>& doc)
{
    ThreadBatch& b = threadBatch();
    if (b.depth > 0) {
        if (!b.pending.contains(doc.get())) {
            b.pending.insert(doc.get());
            b.pendingKeep.push_back(doc);
        }
        return;
    }
    saveDocument(doc);
}

// Ends one level of this thread's batch. The outermost level writes every document the batch
// held back and returns the text of the first failure (empty when all reached the disk). A
// document that could not be written keeps its changes, so its next write or flush tries again
// and reports the error when it fails again.
QString endBatch()
{
    ThreadBatch& b = threadBatch();
    if (--b.depth > 0)
        return QString();
    std::vector<std::shared_ptr<IniDocument>> docs;
    docs.swap(b.pendingKeep);
    b.pending.clear();
    Registry& r = registry();
    QString failure;
    for (const std::shared_ptr<IniDocument>& doc : docs) {
        std::lock_guard<std::recursive_mutex> lock(r.mutex);
        QString error;
        try {
            saveDocument(doc);
            continue;
        } catch (const Error& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QStringLiteral("Cannot write file %1: %2")
                        .arg(doc->path(), QString::fromLocal8Bit(e.what()));
        }
        r.unsaved.insert(doc.get(), doc);
        if (failure.isEmpty())
            failure = error;
    }
    return failure;
}

QString clampValue(const QByteArray& raw)
{
    int eq = raw.indexOf('=');
    QByteArray v = raw.mid(eq + 1).trimmed();
    if (isQuoted(v))
        v = v.mid(1, v.size() - 2);
    QString s = QString::fromUtf8(v);
    if (s.size() > kMaxValueLength) {
        // A character beyond the BMP is not cut in two: half of it is no character at all.
        s.truncate(s.at(kMaxValueLength - 1).isHighSurrogate() ? kMaxValueLength - 1
                                                               : kMaxValueLength);
    }
    return s;
}

// Only the ASCII digits count, whatever the locale: '0'-'9', and for base 16 'a'-'f' and
// 'A'-'F' as well.
bool isAsciiDigit(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
}

} // namespace

bool parseIniInteger(const QString& text, int* value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    int pos = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        pos = 1;
    }
    int base = 10;
    if (t.mid(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    } else if (t.mid(pos, 1) == QLatin1String("$")) {
        base = 16;
        pos += 1;
    }
    QString digits = t.mid(pos);
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
        if (!isAsciiDigit(c, base))
            return false;
    }
    bool ok = false;
    qint64 v = digits.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    if (base == 16 && !negative && v > INT32_MAX && v <= UINT32_MAX)
        v = qint64(qint32(quint32(v))); // "$FFFFFFFF" is -1, as 32-bit hexadecimal reads
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = int(v);
    return true;
}

IniStore::IniStore(const QString& path) : m_path(path), m_doc(documentFor(absolutePath(path))) {}

IniStore::~IniStore() = default;
IniStore::IniStore(const IniStore&) = default;
IniStore& IniStore::operator=(const IniStore&) = default;

QString IniStore::readString(const QString& section, const QString& key, const QString& def) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    const IniDocument::Entry* e = m_doc->find(section, key);
    if (!e)
        return def.size() > kMaxValueLength ? def.left(kMaxValueLength) : def;
    return clampValue(e->raw);
}

int IniStore::readInteger(const QString& section, const QString& key, int def) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    const IniDocument::Entry* e = m_doc->find(section, key);
    if (!e)
        return def;
    int v;
    return parseIniInteger(clampValue(e->raw), &v) ? v : def;
}

bool IniStore::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniStore::valueExists(const QString& section, const QString& key) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->find(section, key) != nullptr;
}

bool IniStore::sectionExists(const QString& section) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->findSection(lowerName(section)) != nullptr;
}

QStringList IniStore::keys(const QString& section) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->keys(section);
}

QStringList IniStore::sections() const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->sections();
}

void IniStore::writeString(const QString& section, const QString& key, const QString& value)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    m_doc->write(section, key, value);
    afterWrite(m_doc);
}

void IniStore::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniStore::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniStore::deleteKey(const QString& section, const QString& key)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    if (!m_doc->find(section, key))
        return;
    m_doc->remove(section, key);
    afterWrite(m_doc);
}

void IniStore::flush()
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    saveDocument(m_doc);
}

bool IniStore::removeFile(const QString& path)
{
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    QString abs = absolutePath(path);
    auto it = r.documents.find(abs);
    if (it != r.documents.end()) {
        if (auto doc = it->lock()) {
            doc->forget();
            threadBatch().pending.remove(doc.get());
            r.unsaved.remove(doc.get());
        }
    }
    if (!QFileInfo::exists(abs) && !QFileInfo(abs).isSymLink())
        return true;
    return QFile::remove(abs);
}

IniBatch::IniBatch()
{
    ++threadBatch().depth;
}

IniBatch::~IniBatch()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        endBatch(); // a failure stays with the documents, for their next write or flush
    } catch (...) {
        // Nothing must leave a destructor; what was not written is still pending.
    }
}

void IniBatch::commit()
{
    if (!m_open)
        return;
    m_open = false;
    const QString failure = endBatch();
    if (!failure.isEmpty())
        throw Error(failure);
}

} // namespace gf
