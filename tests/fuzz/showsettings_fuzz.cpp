// The player's settings reader on any embedded project text.
#include "platform/error.h"
#include "player/showsettings.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace gf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(true); // the scene settings hold fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IniStore ini(fuzz::writeInput(QStringLiteral("project.ini"), fuzz::bytesOf(data, size)));
    try {
        const ShowSettings settings = readShowSettings(ini);
        if (settings.scenes.size() > std::size_t(ini::kMaxEntries))
            fuzz::fail("more scenes than a project may hold");
    } catch (const Error&) {
    }
    return 0;
}
