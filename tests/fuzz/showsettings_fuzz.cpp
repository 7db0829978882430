// What every player reads of a show, on any embedded project text: the engine's show setup and
// the settings window's texts.
#include "engine/profileini.h"
#include "engine/settingstexts.h"
#include "engine/show.h"
#include "engine/showoptions.h"
#include "tests/fuzz/fuzzsupport.h"

#include <string>

using namespace gf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProfileIni ini(text);
    const ShowSetup setup = readShowSetup(ini);
    if (setup.scenes.size() > std::size_t(kMaxShowEntries))
        fuzz::fail("more scenes than a project may hold");
    const SettingsTexts texts = readSettingsTexts(ini, text);
    if (profile::validUtf8(texts.readme) != texts.readme)
        fuzz::fail("a read-me text that is not UTF-8");
    return 0;
}
