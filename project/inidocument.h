#pragma once

#include "engine/profileini.h"
#include "project/inistore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace gf
{

// One change to the lines of a document, as recorded for undo and redo. Lines are never moved:
// a key written anew is a line rewritten in place or a line added at the end of its section,
// a key deleted is a line marked deleted (and dropped when it stands last), so a line's
// section and place identify it until the document is read again.
struct IniLineEdit {
    enum Kind : quint8 {
        Rewrite,    // line `entry` changed from `a` to `b`
        Append,     // line `entry` (raw `a`, key `b`, end `c`) was added at the section's end
        Drop,       // line `entry` (key `b`) was marked deleted
        Pop,        // the deleted line `entry` (raw `a`, key `b`, end `c`) was taken off the end
        AddSection, // section `section` (header `a`, name `b`, end `c`) was added at the end
    };
    Kind kind;
    int section;
    int entry;
    QByteArray a;
    QByteArray b;
    QByteArray c;
};

// One parsed INI file, shared by every store object on its path (see IniStore, which locks
// around every call). Lines that are not keys (comments, blank lines, garbage) are kept byte for
// byte so that rewriting the file does not change what the store does not understand.
class IniDocument
{
public:
    // A string value is read back at most this many characters long.
    static constexpr int kMaxValueLength = profile::kMaxValueLength;

    // The entries that hold one key, in file order. Almost every key is there once, so the
    // first index is kept inline and only duplicates take memory of their own.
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
        // How many lines hold the key.
        std::size_t count() const { return m_first < 0 ? 0 : 1 + m_more.size(); }
        void pop_front()
        {
            if (m_more.empty()) {
                m_first = -1;
                return;
            }
            m_first = m_more.front();
            m_more.erase(m_more.begin());
        }
        void push_front(int i)
        {
            if (m_first >= 0)
                m_more.insert(m_more.begin(), m_first);
            m_first = i;
        }
        void pop_back()
        {
            if (m_more.empty())
                m_first = -1;
            else
                m_more.pop_back();
        }

    private:
        int m_first = -1;
        std::vector<int> m_more;
    };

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
        int duplicatedKeys = 0;                // keys that stand on more than one line
    };

    explicit IniDocument(const QString& path);

    const QString& path() const { return m_path; }

    // The value of a key line as a string read gives it: unquoted and cut to kMaxValueLength.
    static QString stringValue(const Entry& entry);

    // Re-reads the file when another writer changed it since we last looked.
    void refresh();

    // The line that holds a key (the first one when there are several), or null.
    const Entry* find(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    void write(const QString& section, const QString& key, const QString& value);
    // Drops the line of a key; false when there is none.
    bool remove(const QString& section, const QString& key);

    // Copies set `from` of a key group to set `to`, key by key, with exactly the lines that
    // reading each key by its type (the group's fallback as the default) and writing the result
    // with write() would give.
    void copyGroup(const QString& section, const IniKeyGroup& group, const QString& from,
                   const QString& to);
    // Drops the lines of set `index` of a key group; false when none was there.
    bool removeGroup(const QString& section, const IniKeyGroup& group, const QString& index);

    // While recording, every change to the lines is kept (see IniLineEdit) until taken.
    void setRecording(bool on);
    // Hands over what was recorded since the last call; recording goes on.
    IniChange takeRecorded();
    // Puts the lines back as they stood before the change (undo) or after it (redo). The
    // change must be the one recorded last of those not undone, or the first undone of those
    // after it; false (and nothing changed) when the file was read anew since it was recorded.
    bool replay(const IniChange& change, bool forward);

    // Writes the whole document beside the file and renames it over the file, so a reader in
    // another process sees either the old or the new text, never half of it. Throws gf::Error.
    void save();
    // Drops every line and pending change: the document reads as an empty file.
    void forget();

private:
    // What the disk said about the file when we last read or wrote it.
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeSec = 0;
        qint64 mtimeNsec = 0;
        quint64 inode = 0;
        quint64 device = 0;

        bool operator==(const FileStamp& o) const;
        bool operator!=(const FileStamp& o) const { return !(*this == o); }
        static FileStamp of(const QByteArray& localPath);
    };

    class SetName;

    void record(IniLineEdit edit);
    void applyEdit(const IniLineEdit& edit, bool forward);
    void indexLine(Section& s, const QByteArray& keyLower, int entry, bool atFront);
    void unindexLine(Section& s, const QByteArray& keyLower, bool atFront);

    const Section* findSection(const QByteArray& nameLower) const;
    // The section's place in m_sections, or -1.
    int sectionPos(const QString& section) const;
    // Puts the line of a key: over the key's first line, or after the section's last line (the
    // section is added at the end of the file when it is new). Returns the line's entry.
    int setLine(const QString& section, const QByteArray& keyLower, const QByteArray& line);
    bool removeEntry(int sectionPos, const QByteArray& keyLower);
    // The entry of key k of a group set in a section, or -1. `previous` is the entry of key
    // k - 1 of the same set (or -1).
    int locate(int sectionPos, const SetName& name, int k, int previous);
    // The text a copy writes for a key line: the value as it stands when reading it by the
    // key's type gives the same, else that read's result in the form the write puts it (kept
    // in `scratch`).
    static QByteArrayView copiedText(const Entry& entry, const IniKeyGroup::Prepared& key,
                                     QByteArray& scratch);
    void load(const FileStamp& stamp);
    void addLine(const QByteArray& raw, const QByteArray& eol);
    // Writes the document's text to an open file. Throws gf::Error.
    void writeText(int fd) const;

    QString m_path;
    QByteArray m_local;
    std::vector<Section> m_sections;
    QHash<QByteArray, int> m_sectionIndex;
    QByteArray m_eol = QByteArrayLiteral("\r\n");
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_dirty = false;
    // Counts the times the lines were read anew or dropped: recorded positions hold only
    // within one generation.
    quint64 m_generation = 0;
    bool m_recording = false;
    std::vector<IniLineEdit> m_recorded;
    // The section looked up last, which the next call usually names again.
    mutable QString m_lastSection;
    mutable int m_lastSectionPos = -1;
    // Where the first keys of the last two group sets found stand (the last one first): the
    // next set copied is usually a neighbour of one of them.
    int m_setHintSection = -1;
    std::array<int, 2> m_setHints = {-1, -1};
};

} // namespace gf
