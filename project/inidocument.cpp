#include "project/inidocument.h"

#include "platform/error.h"
#include "platform/wholefile.h"

#include "engine/profileini.h"

#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace gf
{

namespace
{

std::string_view view(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), std::size_t(bytes.size()));
}

QByteArray bytesOf(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The one rule for a section or key name, whether it comes from the file or from a caller
// (see profile::normalName). A name that keys() or sections() lists therefore always finds its
// entry again.
QByteArray lowerName(QByteArrayView name)
{
    return bytesOf(profile::normalName(view(name)));
}

QByteArray lowerName(const QString& name)
{
    return lowerName(QByteArrayView(name.toUtf8()));
}

// The value of a key line as it stands: after the '=', blanks trimmed, without one pair of
// quotes around it.
QByteArrayView valueText(const QByteArray& raw)
{
    const std::string_view v = profile::valueText(view(raw));
    return QByteArrayView(v.data(), qsizetype(v.size()));
}

// What a value becomes in its line (see profile::writtenValue).
QByteArrayView writtenValue(QByteArrayView value, QByteArray& scratch)
{
    std::string text;
    const std::string_view v = profile::writtenValue(view(value), text);
    if (v.data() != text.data())
        return QByteArrayView(v.data(), qsizetype(v.size()));
    scratch = bytesOf(text);
    return scratch;
}

using profile::isBlank;

// A key line of a value already in its written form.
QByteArray lineOf(const QByteArray& key, QByteArrayView written)
{
    QByteArray line;
    line.reserve(key.size() + 1 + written.size());
    line += key;
    line += '=';
    line += written;
    return line;
}

// What write() makes of a key and a value.
QByteArray keyLine(const QByteArray& key, QByteArrayView value)
{
    QByteArray scratch;
    return lineOf(key, writtenValue(value, scratch));
}

// Writes the pieces of a file's text through one buffer, so that many short lines cost few
// system calls and no copy of the whole text. Throws gf::Error as writeAllTo() does.
class BufferedWriter
{
public:
    BufferedWriter(int fd, const QString& path) : m_fd(fd), m_path(path), m_buffer(kSize, '\0') {}

    void put(const QByteArray& bytes)
    {
        const std::size_t n = std::size_t(bytes.size());
        if (m_used + n > kSize) {
            flush();
            if (n > kSize) {
                writeAllTo(m_fd, bytes.constData(), qint64(n), m_path);
                return;
            }
        }
        std::memcpy(m_buffer.data() + m_used, bytes.constData(), n);
        m_used += n;
    }
    void flush()
    {
        if (m_used > 0)
            writeAllTo(m_fd, m_buffer.data(), qint64(m_used), m_path);
        m_used = 0;
    }

private:
    static constexpr std::size_t kSize = 256 * 1024;
    int m_fd;
    const QString& m_path;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

// The same bytes; short enough that a plain loop beats a call to memcmp.
bool sameBytes(const char* a, const char* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

QByteArray sectionName(const QByteArray& header)
{
    return bytesOf(profile::sectionName(view(header)));
}

} // namespace

// The names of one set of a key group: key k is named prefix + index + suffix k, trimmed.
// They are compared and written in their pieces, and built whole only for a hash lookup.
class IniDocument::SetName
{
public:
    SetName(const IniKeyGroup& group, const QString& index)
        : m_group(group), m_index(index.toUtf8()), m_indexLower(m_index.toLower())
    {
    }

    int groupSize() const { return m_group.size(); }

    QByteArray lower(int k) const
    {
        return (m_group.m_prefixLower + m_indexLower + suffix(k).suffixLower).trimmed();
    }
    QByteArray exact(int k) const
    {
        return (m_group.m_prefix + m_index + suffix(k).suffix).trimmed();
    }

    // The name of key k is its pieces as they stand: nothing to trim at either end. Only
    // then do the comparisons and writes below apply.
    bool plain(int k) const
    {
        const QByteArray& p = m_group.m_prefix;
        const QByteArray& x = suffix(k).suffix;
        const char* first = !p.isEmpty()         ? p.constData()
                            : !m_index.isEmpty() ? m_index.constData()
                            : !x.isEmpty()       ? x.constData()
                                                 : nullptr;
        const char* last = !x.isEmpty()         ? x.constData() + x.size() - 1
                           : !m_index.isEmpty() ? m_index.constData() + m_index.size() - 1
                           : !p.isEmpty()       ? p.constData() + p.size() - 1
                                                : nullptr;
        return first && !isBlank(*first) && !isBlank(*last);
    }
    // A line's lower-case key is the name of key k (a plain one).
    bool is(const QByteArray& keyLower, int k) const
    {
        const QByteArray& p = m_group.m_prefixLower;
        const QByteArray& x = suffix(k).suffixLower;
        const qsizetype ps = p.size();
        const qsizetype ns = m_indexLower.size();
        const char* key = keyLower.constData();
        // The index first: it is where the names of neighbouring sets differ.
        return keyLower.size() == ps + ns + x.size() &&
               sameBytes(key + ps, m_indexLower.constData(), ns) &&
               sameBytes(key, p.constData(), ps) &&
               sameBytes(key + ps + ns, x.constData(), x.size());
    }
    // Makes `line` the line of key k (a plain one) with the value as writtenValue() gives it,
    // reusing the line's memory. The value must not lie in `line`.
    void putLine(QByteArray& line, int k, QByteArrayView value) const
    {
        const QByteArray& p = m_group.m_prefix;
        const QByteArray& x = suffix(k).suffix;
        line.resize(p.size() + m_index.size() + x.size() + 1 + value.size());
        char* out = line.data();
        out = std::copy(p.cbegin(), p.cend(), out);
        out = std::copy(m_index.cbegin(), m_index.cend(), out);
        out = std::copy(x.cbegin(), x.cend(), out);
        *out++ = '=';
        std::copy(value.cbegin(), value.cend(), out);
    }

private:
    const IniKeyGroup::Prepared& suffix(int k) const { return m_group.m_keys[std::size_t(k)]; }

    const IniKeyGroup& m_group;
    QByteArray m_index;
    QByteArray m_indexLower;
};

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
    const std::string_view v = view(valueText(entry.raw));
    if (profile::isLimited(v))
        return QString::fromLatin1(v.data(), qsizetype(v.size()));
    return QString::fromStdString(profile::limitedValue(v));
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
    const int sp = sectionPos(section);
    if (sp < 0)
        return nullptr;
    const Section& s = m_sections[std::size_t(sp)];
    auto it = s.index.constFind(lowerName(key));
    if (it == s.index.constEnd() || it->empty())
        return nullptr;
    return &s.entries[std::size_t(it->front())];
}

int IniDocument::sectionPos(const QString& section) const
{
    if (m_lastSectionPos >= 0 && section == m_lastSection)
        return m_lastSectionPos;
    auto it = m_sectionIndex.constFind(lowerName(section));
    if (it == m_sectionIndex.constEnd())
        return -1;
    m_lastSection = section;
    m_lastSectionPos = *it;
    return *it;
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
        out << QString::fromStdString(profile::validUtf8(profile::keyText(view(e.raw))));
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
        out << QString::fromStdString(profile::validUtf8(profile::sectionName(view(s.header))));
    }
    return out;
}

void IniDocument::write(const QString& section, const QString& key, const QString& value)
{
    const QByteArray k = key.toUtf8().trimmed();
    setLine(section, k.toLower(), keyLine(k, value.toUtf8()));
}

int IniDocument::setLine(const QString& section, const QByteArray& keyLower, const QByteArray& line)
{
    int sp = sectionPos(section);
    if (sp < 0) {
        Section ns;
        ns.header = '[' + section.toUtf8().trimmed() + ']';
        ns.headerEol = m_eol;
        ns.nameLower = lowerName(section);
        m_sections.push_back(std::move(ns));
        sp = int(m_sections.size()) - 1;
        m_sectionIndex.insert(m_sections.back().nameLower, sp);
        const Section& added = m_sections.back();
        record({IniLineEdit::AddSection, sp, -1, added.header, added.nameLower, added.headerEol});
    }
    Section& s = m_sections[std::size_t(sp)];
    auto ki = s.index.find(keyLower);
    m_dirty = true;
    if (ki != s.index.end() && !ki->empty()) {
        QByteArray& raw = s.entries[std::size_t(ki->front())].raw;
        if (m_recording && raw != line)
            record({IniLineEdit::Rewrite, sp, ki->front(), raw, line, {}});
        raw = line;
        return ki->front();
    }
    s.entries.push_back(Entry{line, keyLower, false, m_eol});
    const int entry = int(s.entries.size()) - 1;
    s.index[keyLower].push_back(entry);
    record({IniLineEdit::Append, sp, entry, line, keyLower, m_eol});
    return entry;
}

bool IniDocument::remove(const QString& section, const QString& key)
{
    const int sp = sectionPos(section);
    return sp >= 0 && removeEntry(sp, lowerName(key));
}

bool IniDocument::removeEntry(int sectionPos, const QByteArray& keyLower)
{
    Section& s = m_sections[std::size_t(sectionPos)];
    auto ki = s.index.find(keyLower);
    if (ki == s.index.end() || ki->empty())
        return false;
    const int entry = ki->front();
    s.entries[std::size_t(entry)].deleted = true;
    const bool wasDuplicated = ki->count() == 2;
    ki->pop_front();
    if (wasDuplicated)
        --s.duplicatedKeys;
    if (ki->empty())
        s.index.erase(ki);
    record({IniLineEdit::Drop, sectionPos, entry, {}, keyLower, {}});
    // Lines dropped at the end of a section (the set of a moving scene, say) go for good, so
    // that a long session of such changes does not pile them up.
    while (!s.entries.empty() && s.entries.back().deleted) {
        const Entry& last = s.entries.back();
        record({IniLineEdit::Pop, sectionPos, int(s.entries.size()) - 1, last.raw, last.keyLower,
                last.eol});
        s.entries.pop_back();
    }
    m_dirty = true;
    return true;
}

void IniDocument::copyGroup(const QString& section, const IniKeyGroup& group, const QString& from,
                            const QString& to)
{
    const SetName source(group, from);
    const SetName target(group, to);
    QByteArray scratch;
    QByteArray written;
    int src = -1;
    int dst = -1;
    for (int k = 0; k < group.size(); ++k) {
        const IniKeyGroup::Prepared& key = group.m_keys[std::size_t(k)];
        // Each key is read and then written before the next one is looked at, as a read and a
        // write of each would, so a set copied onto itself or onto an overlapping name reads
        // what the keys before it wrote.
        const int sp = sectionPos(section);
        src = sp < 0 ? -1 : locate(sp, source, k, src);
        QByteArrayView value = key.fallbackText;
        if (src >= 0)
            value = copiedText(m_sections[std::size_t(sp)].entries[std::size_t(src)], key, scratch);
        value = writtenValue(value, written);
        dst = sp < 0 ? -1 : locate(sp, target, k, dst);
        if (dst >= 0 && target.plain(k)) {
            if (dst == src) {
                // A key copied onto itself: its value lies in the line about to be rewritten.
                scratch = value.toByteArray();
                value = scratch;
            }
            QByteArray& raw = m_sections[std::size_t(sp)].entries[std::size_t(dst)].raw;
            if (m_recording) {
                const QByteArray before = raw;
                target.putLine(raw, k, value);
                if (raw != before)
                    record({IniLineEdit::Rewrite, sp, dst, before, raw, {}});
            } else {
                target.putLine(raw, k, value);
            }
            m_dirty = true;
            continue;
        }
        dst = setLine(section, target.lower(k), lineOf(target.exact(k), value));
    }
}

bool IniDocument::removeGroup(const QString& section, const IniKeyGroup& group,
                              const QString& index)
{
    const int sp = sectionPos(section);
    if (sp < 0)
        return false;
    const SetName name(group, index);
    bool removed = false;
    for (int k = 0; k < group.size(); ++k)
        removed |= removeEntry(sp, name.lower(k));
    return removed;
}

int IniDocument::locate(int sectionPos, const SetName& name, int k, int previous)
{
    const Section& s = m_sections[std::size_t(sectionPos)];
    // A line whose key has the name is the key's line when no key of the section stands on
    // two lines (otherwise the first of them counts, which only the index knows).
    auto holds = [&](int i) {
        return i >= 0 && std::size_t(i) < s.entries.size() && !s.entries[std::size_t(i)].deleted &&
               name.is(s.entries[std::size_t(i)].keyLower, k);
    };
    if (s.duplicatedKeys == 0 && name.plain(k)) {
        if (k > 0) {
            // The keys of a set usually follow one another.
            if (previous >= 0 && holds(previous + 1))
                return previous + 1;
        } else if (m_setHintSection == sectionPos) {
            // Renumbering copies set i + 1 to i, then i + 2 to i + 1 (or downwards the other
            // way), so the set wanted now is usually one set away from the one before last.
            const int g = name.groupSize();
            const int before = m_setHints[1];
            const int last = m_setHints[0];
            for (int guess : {before + g, before - g, last + g, last - g, last}) {
                if (holds(guess)) {
                    m_setHints = {guess, last};
                    return guess;
                }
            }
        }
    }
    auto it = s.index.constFind(name.lower(k));
    if (it == s.index.constEnd() || it->empty())
        return -1;
    if (k == 0) {
        if (m_setHintSection != sectionPos)
            m_setHints = {-1, -1};
        m_setHintSection = sectionPos;
        m_setHints = {it->front(), m_setHints[0]};
    }
    return it->front();
}

QByteArrayView IniDocument::copiedText(const Entry& entry, const IniKeyGroup::Prepared& key,
                                       QByteArray& scratch)
{
    const QByteArrayView v = valueText(entry.raw);
    int number = 0;
    switch (key.type) {
    case IniValueType::String:
        if (profile::isLimited(view(v)))
            return v;
        scratch = bytesOf(profile::limitedValue(view(v)));
        return scratch;
    case IniValueType::Integer:
        if (profile::isPlainDecimal(view(v)))
            return v;
        number = profile::integerValue(view(v), key.fallbackNumber);
        scratch = QByteArray::number(number);
        return scratch;
    case IniValueType::Bool:
        if (v == "0" || v == "1")
            return v;
        number = profile::integerValue(view(v), key.fallbackNumber);
        scratch = number != 0 ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        return scratch;
    }
    return key.fallbackText;
}

void IniDocument::record(IniLineEdit edit)
{
    if (m_recording)
        m_recorded.push_back(std::move(edit));
}

void IniDocument::setRecording(bool on)
{
    // Positions are recorded in the lines as read: read them first.
    refresh();
    m_recording = on;
    if (!on)
        m_recorded.clear();
}

IniChange IniDocument::takeRecorded()
{
    IniChange change;
    change.m_edits.swap(m_recorded);
    change.m_generation = m_generation;
    return change;
}

void IniDocument::indexLine(Section& s, const QByteArray& keyLower, int entry, bool atFront)
{
    EntryIndices& lines = s.index[keyLower];
    if (lines.count() == 1)
        ++s.duplicatedKeys;
    if (atFront)
        lines.push_front(entry);
    else
        lines.push_back(entry);
}

void IniDocument::unindexLine(Section& s, const QByteArray& keyLower, bool atFront)
{
    auto ki = s.index.find(keyLower);
    if (ki == s.index.end())
        return;
    if (ki->count() == 2)
        --s.duplicatedKeys;
    if (atFront)
        ki->pop_front();
    else
        ki->pop_back();
    if (ki->empty())
        s.index.erase(ki);
}

void IniDocument::applyEdit(const IniLineEdit& e, bool forward)
{
    if (e.kind == IniLineEdit::AddSection) {
        if (forward) {
            Section ns;
            ns.header = e.a;
            ns.nameLower = e.b;
            ns.headerEol = e.c;
            m_sections.push_back(std::move(ns));
            if (!m_sectionIndex.contains(e.b))
                m_sectionIndex.insert(e.b, e.section);
        } else {
            m_sections.pop_back();
            auto it = m_sectionIndex.find(e.b);
            if (it != m_sectionIndex.end() && *it == e.section)
                m_sectionIndex.erase(it);
        }
        return;
    }
    Section& s = m_sections[std::size_t(e.section)];
    switch (e.kind) {
    case IniLineEdit::Rewrite:
        s.entries[std::size_t(e.entry)].raw = forward ? e.b : e.a;
        break;
    case IniLineEdit::Append:
        if (forward) {
            s.entries.push_back(Entry{e.a, e.b, false, e.c});
            indexLine(s, e.b, e.entry, false);
        } else {
            s.entries.pop_back();
            unindexLine(s, e.b, false);
        }
        break;
    case IniLineEdit::Drop:
        s.entries[std::size_t(e.entry)].deleted = forward;
        if (forward)
            unindexLine(s, e.b, true);
        else
            indexLine(s, e.b, e.entry, true);
        break;
    case IniLineEdit::Pop:
        if (forward)
            s.entries.pop_back();
        else
            s.entries.push_back(Entry{e.a, e.b, true, e.c});
        break;
    case IniLineEdit::AddSection:
        break;
    }
}

bool IniDocument::replay(const IniChange& change, bool forward)
{
    if (change.m_generation != m_generation)
        return false;
    if (change.m_edits.empty())
        return true;
    if (forward) {
        for (const IniLineEdit& e : change.m_edits)
            applyEdit(e, true);
    } else {
        for (auto it = change.m_edits.rbegin(); it != change.m_edits.rend(); ++it)
            applyEdit(*it, false);
    }
    // A replay is not itself recorded: the history that holds the change moves along it.
    m_lastSectionPos = -1;
    m_setHintSection = -1;
    m_dirty = true;
    return true;
}

void IniDocument::save()
{
    if (!m_dirty)
        return;
    // A fresh file of our own beside the target (created exclusively, never through a link
    // someone placed in a shared temporary folder), then renamed over the target.
    QTemporaryFile tmp(m_path + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(m_path, tmp.errorString()));
    // Past Qt's buffer: a write the disk cuts short fails here, before the rename.
    writeText(tmp.handle());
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
    ++m_generation;
    m_recorded.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_lastSectionPos = -1;
    m_setHintSection = -1;
    m_dirty = false;
    m_loaded = false;
}

void IniDocument::load(const FileStamp& stamp)
{
    ++m_generation;
    m_recorded.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_lastSectionPos = -1;
    m_setHintSection = -1;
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
    const std::string_view line = view(raw);
    Section& s = m_sections.back();
    switch (profile::classifyLine(line, !s.header.isEmpty())) {
    case profile::LineKind::Section: {
        Section ns;
        ns.header = raw;
        ns.headerEol = eol;
        ns.nameLower = lowerName(QByteArrayView(sectionName(raw)));
        m_sections.push_back(std::move(ns));
        if (!m_sectionIndex.contains(m_sections.back().nameLower))
            m_sectionIndex.insert(m_sections.back().nameLower, int(m_sections.size()) - 1);
        return;
    }
    case profile::LineKind::Key: {
        Entry e{raw,
                lowerName(QByteArrayView(profile::keyText(line).data(),
                                         qsizetype(profile::keyText(line).size()))),
                false, eol};
        EntryIndices& lines = s.index[e.keyLower];
        if (lines.count() == 1)
            ++s.duplicatedKeys;
        lines.push_back(int(s.entries.size()));
        s.entries.push_back(std::move(e));
        return;
    }
    case profile::LineKind::Other:
        break;
    }
    s.entries.push_back(Entry{raw, QByteArray(), false, eol});
}

void IniDocument::writeText(int fd) const
{
    BufferedWriter out(fd, m_path);
    // The lines in order, each with its own end. Only the last line of a file that ended
    // without a line end has none, and it gets the file's usual one when a line follows.
    const QByteArray* pendingEnd = nullptr;
    bool lastOpen = false;
    auto put = [&](const QByteArray& line, const QByteArray& eol) {
        if (pendingEnd)
            out.put(*pendingEnd);
        out.put(line);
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
        out.put(*pendingEnd);
    out.flush();
}

} // namespace gf
