#pragma once

#include <QString>

namespace gf
{

// Replaces the file at path by a fresh working project: the file is deleted, then
// [Transition] 119, 120, 121 and 122 are written as 0, in that order. Throws gf::Error when
// the file cannot be deleted or written.
void createFreshWorkingProject(const QString& path);

} // namespace gf
