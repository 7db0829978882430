#include "engine/decoders/heiflibrary.h"

#include "engine/error.h"

#include <dlfcn.h>
#include <string>

namespace gf
{

namespace
{

// libheif's name for every 1.x release.
constexpr const char* kLibraryName = "libheif.so.1";

HeifLibrary load()
{
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw EngineError(std::string("HEIC and AVIF pictures need libheif, which cannot be "
                                      "loaded: ") +
                          (why ? why : kLibraryName));
    }
    // The library stays loaded for the rest of the run: pictures decoded later use it again.
    HeifLibrary library;
#define GF_HEIF_RESOLVE(name)                                                                      \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                 \
    if (!library.name)                                                                             \
        throw EngineError(std::string(kLibraryName) + " has no function " #name);
    GF_HEIF_FUNCTIONS(GF_HEIF_RESOLVE)
#undef GF_HEIF_RESOLVE
    return library;
}

} // namespace

const HeifLibrary& heifLibrary()
{
    static const HeifLibrary library = load();
    return library;
}

} // namespace gf
