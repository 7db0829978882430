#pragma once

#include "engine/files.h"

#include <QFile>
#include <QString>

namespace gf
{

// A file opened with Qt, read by the engine (its decoders, its container reader).
class QtReadableFile : public ReadableFile
{
public:
    // Words the error of a file that cannot be opened or read, from the verb ("open" or
    // "read"), the file's path and the system's reason. Each caller keeps the wording its
    // users know.
    using Describe = QString (*)(const char* verb, const QString& path, const QString& reason);

    // Opens the file; throws gf::Error worded by `describe` when it cannot.
    QtReadableFile(const QString& path, Describe describe);

    std::int64_t size() override { return m_file.size(); }
    // Throws gf::Error worded by `describe` when the system fails to read.
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    QFile m_file;
    Describe m_describe;
};

} // namespace gf
