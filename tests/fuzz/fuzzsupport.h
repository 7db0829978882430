#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: an application object, folders of its own and a file per
// input.
namespace gf::fuzz
{

// Creates the application object (a GUI one for the targets that draw, on the offscreen
// platform) and points every folder of the tool at a fresh temporary folder. Call once, from
// LLVMFuzzerInitialize.
void initialize(bool gui);

// A path in the target's temporary folder.
QString path(const QString& name);

// Writes the input to the file `name` in the temporary folder and returns its path. The store's
// cached copy of that path is forgotten first, so each input is parsed afresh.
QString writeInput(const QString& name, const QByteArray& bytes);

// The bytes of a file (empty when it cannot be read).
QByteArray fileBytes(const QString& path);

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Ends the run with a message: libFuzzer records the input as a finding.
[[noreturn]] void fail(const char* what, const QByteArray& detail = QByteArray());

} // namespace gf::fuzz
