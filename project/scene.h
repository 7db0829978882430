#pragma once

#include "engine/sceneschema.h"

#include <QString>
#include <iosfwd>

namespace gf
{

class IniStore;

// One scene's settings as the project stores them: the "File" + N keys of [Pictures], each with
// its type (see the engine's scene schema). A key that is missing reads as the value a new scene
// gets, which is also what a Scene built by default holds.
struct Scene : BasicScene<QString> {
    // Scene n of the store; missing keys give the defaults above.
    static Scene read(const IniStore& store, int n);
    // The same, with the values a missing key reads as taken from whenMissing (some windows
    // show other values for missing keys than a new scene gets).
    static Scene read(const IniStore& store, int n, const Scene& whenMissing);
    // Writes all twenty-one keys of scene n, in the order a new scene writes them.
    void write(IniStore& store, int n) const;
};

// The scene as the engine takes it: the same settings, texts in UTF-8.
EngineScene engineScene(const Scene& scene);

// Prints a scene as its settings by key suffix ("Path=... Size=3 ..."), for test failures.
void PrintTo(const Scene& scene, std::ostream* os);

} // namespace gf
