#pragma once

#include "project/projectkeys.h"

#include <QString>

namespace gf
{

class IniStore;

// Operations on whole scene key sets: the twenty-one keys of a scene always move together.

// Writes the key set of a new scene N for the picture at path: each key from its
// [PicturesDefault] key, or the built-in value when that is missing, in key-set order.
void writeNewSceneKeys(IniStore& store, int n, const QString& path);

// Copies every key of scene `from` to scene `to` (either may be "temp"); a key missing at
// `from` is written with its copy default.
void copySceneKeys(IniStore& store, const QString& from, const QString& to);
void copySceneKeys(IniStore& store, int from, int to);

// Deletes every key of scene `index`.
void deleteSceneKeys(IniStore& store, const QString& index);
void deleteSceneKeys(IniStore& store, int n);

} // namespace gf
