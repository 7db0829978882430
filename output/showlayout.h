#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace gf
{

// The bytes of a built show described rather than written: runs taken whole from files (the
// pictures, sounds and fonts, or their converted copies) and from memory (the edited project,
// its length and the trailer), in file order. Any range of it can then be put together straight
// from where its bytes are.
class ShowLayout
{
public:
    // A run: the whole file at `path`, `length` bytes long, or (with an empty path) `bytes`.
    struct Run {
        QString path;
        QByteArray bytes;
        std::int64_t length = 0;
    };

    void addFile(const QString& path, std::int64_t length);
    void addBytes(const QByteArray& bytes);

    const std::vector<Run>& runs() const { return m_runs; }
    std::int64_t size() const { return m_size; }

private:
    std::vector<Run> m_runs;
    std::int64_t m_size = 0;
};

// Reads ranges of a layout's bytes from its files, which it keeps open; several threads may
// read at once. Throws gf::Error naming the file and the cause, also when a file no longer has
// the length the layout gives it.
class ShowLayoutReader
{
public:
    explicit ShowLayoutReader(const ShowLayout& layout);
    ~ShowLayoutReader();
    ShowLayoutReader(const ShowLayoutReader&) = delete;
    ShowLayoutReader& operator=(const ShowLayoutReader&) = delete;

    // Copies `length` bytes from `offset` on (within the layout) to `into`.
    void read(std::int64_t offset, std::int64_t length, char* into) const;
    // Throws when a file's length is no longer the one it had when the layout was made.
    void checkUnchanged() const;

private:
    void readFile(std::size_t run, std::int64_t from, std::int64_t length, char* into) const;

    const ShowLayout& m_layout;
    std::vector<std::int64_t> m_starts; // where each run begins
    std::vector<int> m_fds;             // each file run's open file, else -1
};

} // namespace gf
