#pragma once

#include <QString>

namespace gf
{

// Writes the bare player of the tool's preview: the unpacked player program followed by the
// trailer 0, which tells it to show the working project file. An old file at `output` is
// deleted first (a failure to delete is ignored; writing then reports it). The result is
// executable. Throws gf::Error for a missing or damaged stub or an output that cannot be
// written.
void writeBarePlayer(const QString& playerStub, const QString& output);

} // namespace gf
