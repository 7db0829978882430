#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace gf
{

class IniDocument;
struct IniLineEdit;

// What a run of writes did to one store file: every line written, added or deleted, with what
// stood there before, in the order it happened. Replaying it backwards undoes the writes,
// forwards redoes them, giving back the file byte for byte.
class IniChange
{
public:
    IniChange();
    ~IniChange();
    IniChange(IniChange&&) noexcept;
    IniChange& operator=(IniChange&&) noexcept;
    IniChange(const IniChange&) = delete;
    IniChange& operator=(const IniChange&) = delete;

    bool isEmpty() const;
    // The lines changed.
    int size() const;
    // About the memory the record holds, line texts included.
    qint64 bytes() const;
    // Appends a change recorded right after this one. A later change that only rewrites the
    // lines this one rewrote last (a slider dragged writes its key again and again) keeps the
    // first text before and the last after, instead of growing.
    void append(IniChange&& later);

private:
    friend class IniDocument;
    std::vector<IniLineEdit> m_edits;
    quint64 m_generation = 0;
};

// How a key is read when it is copied: as readString(), readInteger() or readBool() read it.
enum class IniValueType { String, Integer, Bool };

// Keys that belong together and are named by an index: each key is prefix + index + suffix,
// such as "File" + "12" + "Size". Copying or deleting a whole set of them is one store call,
// which finds the keys of a set together (a set usually stands in the file as one run of lines,
// beside the set of the next index), so renumbering thousands of sets costs little per key.
class IniKeyGroup
{
public:
    struct Key {
        const char* suffix;
        IniValueType type;
        // What a copy writes when the key is missing (for numbers also when it does not parse).
        const char* fallback;
    };
    IniKeyGroup(const QString& prefix, const std::vector<Key>& keys);

    int size() const { return int(m_keys.size()); }

private:
    friend class IniDocument;
    struct Prepared {
        QByteArray suffix;      // as written
        QByteArray suffixLower; // as looked up
        IniValueType type;
        QByteArray fallbackText; // the text a copy writes for a missing key
        int fallbackNumber;
    };
    QByteArray m_prefix;
    QByteArray m_prefixLower;
    std::vector<Prepared> m_keys;
};

// A store object on an INI file with the rules of Windows profile files:
// - section and key names match without regard to case;
// - strings are stored as they are and read back at most 2047 characters long (never half a
//   character beyond the BMP); reading trims blanks and takes off one pair of surrounding
//   quotes, so a string that begins or ends with a blank, or stands in quotes itself, is
//   stored in double quotes;
// - integers are decimal text; on reading, "0x" and "$" hexadecimal are accepted too, and
//   anything that does not parse yields the caller's default;
// - booleans are written "1"/"0", and any integer other than 0 reads as true;
// - for a key or section that appears twice, the first one counts.
//
// A store object only names the file: every store object on the same path in this process
// shares one parsed copy, and every write reaches the disk at once, so another store object
// and another process (the preview player) see it. Inside an IniBatch, writes reach the disk
// when the outermost batch of the writing thread ends, which keeps bulk work linear in the
// number of keys.
//
// A write that cannot reach the disk throws gf::Error naming the file and the cause. Changes
// that a batch could not write stay pending: the next write or flush of the file writes them
// or throws.
class IniStore
{
public:
    explicit IniStore(const QString& path);
    ~IniStore();
    IniStore(const IniStore&);
    IniStore& operator=(const IniStore&);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key,
                       const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    // The keys of a section in file order, each once, as spelled in the file.
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);

    // Copies every key of the group's set `from` to its set `to`, key by key in group order,
    // exactly as reading each one by its type (the fallback as the default) and writing the
    // result would, but as one write.
    void copyKeyGroup(const QString& section, const IniKeyGroup& group, const QString& from,
                      const QString& to);
    // Deletes every key of the group's set `index`, as deleteKey() on each would, as one write.
    void deleteKeyGroup(const QString& section, const IniKeyGroup& group, const QString& index);

    // Recording: while on, every change any store object makes to the file is kept, line by
    // line, until takeRecorded() hands it over. Reading the file anew (another program changed
    // it) or removing it drops what was recorded.
    void setRecording(bool on);
    IniChange takeRecorded();
    // Undoes a recorded change (the latest one not undone yet) or redoes it (the earliest one
    // undone), writing the file as any write does. False, and nothing changed, when the file was
    // read anew since the change was recorded.
    bool undo(const IniChange& change);
    bool redo(const IniChange& change);

    // Writes pending changes now (outside a batch there are none).
    void flush();

    // Deletes the file and forgets every cached copy and pending write for it, so the next
    // store object on the path starts from an empty file. Returns false when a file existed
    // and could not be deleted.
    static bool removeFile(const QString& path);

private:
    QString m_path;
    std::shared_ptr<IniDocument> m_doc;
};

// Holds every store write of the calling thread back until the thread's outermost batch ends,
// then writes each changed file once. Wrap a user operation that writes many keys in one batch
// and end it with commit() where a failed write must reach the caller. Writes of other threads
// are neither held back nor written by it. A batch ends on the thread that opened it.
class IniBatch
{
public:
    IniBatch();
    // Ends the batch if commit() did not: writes the changed files like commit() but throws
    // nothing. What could not be written stays pending, and the next write or flush of that
    // file throws when it still cannot be written.
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    // Ends the batch now. The outermost batch writes the changed files and throws gf::Error
    // when one cannot be written (the others are still written); inside another batch the
    // writes stay held for that one. Does nothing on a batch already ended.
    void commit();

private:
    bool m_open = true;
};

// Integer parsing of the store: optional sign, then decimal digits, "0x"/"0X" hex digits or
// "$" hex digits; surrounding blanks allowed; must fit 32 bits. False when it does not parse.
bool parseIniInteger(const QString& text, int* value);

} // namespace gf
