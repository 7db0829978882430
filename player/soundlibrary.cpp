#include "player/soundlibrary.h"

#include "engine/soundformat.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace gf
{

// The few GStreamer and GLib calls the player makes, found with dlsym, and the parts of their
// structures it reads, laid out as GStreamer 1.x and GLib 2.x keep them for good.
namespace gst
{

using Element = void;
using Bus = void;

struct Error {
    std::uint32_t domain;
    int code;
    char* message;
};

struct MiniObject {
    std::size_t type;
    int refcount;
    int lockstate;
    unsigned flags;
    void* copy;
    void* dispose;
    void* free;
    unsigned privUint;
    void* privPointer;
};

struct Message {
    MiniObject mini;
    unsigned type;
};

constexpr unsigned kMessageEos = 1u << 0;
constexpr unsigned kMessageError = 1u << 1;
constexpr int kStateNull = 1;
constexpr int kStateReady = 2;
constexpr int kStatePlaying = 4;
constexpr int kStateChangeFailure = 0;
// playbin's flags: audio, and the software volume; no video, no subtitles.
constexpr int kPlayAudioOnly = 0x2 | 0x10;
constexpr std::uint64_t kMillisecond = 1000000;

} // namespace gst

namespace
{

// Where GStreamer's sound outputs would write their complaints: ALSA and JACK print each
// device they fail to open, several lines at every sound, on a machine without one. The
// player says once that sound is not available instead.
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
extern "C" void ignoreJackMessage(const char*) {}

template <typename Function> Function libraryFunction(void* library, const char* name)
{
    Function function = nullptr;
    if (library) {
        void* symbol = dlsym(library, name);
        std::memcpy(&function, &symbol, sizeof symbol);
    }
    return function;
}

// Quiets the libraries GStreamer's sound outputs use, where they are installed. They stay
// loaded (GStreamer loads them anyway), so their settings hold when the outputs start.
void quietSoundLibraries()
{
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto setHandler = libraryFunction<int (*)(AlsaHandler)>(
            dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL), "snd_lib_error_set_handler"))
        setHandler(ignoreAlsaMessage);
    void* jack = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
    using JackHandler = void (*)(const char*);
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (auto setHandler = libraryFunction<void (*)(JackHandler)>(jack, name))
            setHandler(ignoreJackMessage);
}

} // namespace

struct SoundSystem::Library {
    int (*initCheck)(int*, char***, gst::Error**) = nullptr;
    gst::Element* (*factoryMake)(const char*, const char*) = nullptr;
    int (*setState)(gst::Element*, int) = nullptr;
    gst::Bus* (*getBus)(gst::Element*) = nullptr;
    void* (*timedPopFiltered)(gst::Bus*, std::uint64_t, unsigned) = nullptr;
    void (*parseError)(void*, gst::Error**, char**) = nullptr;
    void (*miniObjectUnref)(void*) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    char* (*filenameToUri)(const char*, gst::Error**) = nullptr;
    void (*objectSet)(void*, const char*, ...) = nullptr;
    void (*errorFree)(gst::Error*) = nullptr;
    void (*free)(void*) = nullptr;
    // What the sound-device check asks, when this GStreamer has them.
    void* (*childByIndex)(void*, unsigned) = nullptr;
    void* (*factoryOf)(void*) = nullptr;
    char* (*objectName)(void*) = nullptr;

    // Loads the library and starts GStreamer; false (and `why`) when either fails.
    bool load(const std::string& name, std::string* why)
    {
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            *why = name + " is not installed";
            return false;
        }
        // dlsym on the handle also finds what GStreamer itself loaded (GLib, GObject).
        bool all = true;
        auto find = [&](auto& fn, const char* name) {
            void* symbol = dlsym(handle, name);
            all = all && symbol;
            std::memcpy(&fn, &symbol, sizeof symbol);
        };
        find(initCheck, "gst_init_check");
        find(factoryMake, "gst_element_factory_make");
        find(setState, "gst_element_set_state");
        find(getBus, "gst_element_get_bus");
        find(timedPopFiltered, "gst_bus_timed_pop_filtered");
        find(parseError, "gst_message_parse_error");
        find(miniObjectUnref, "gst_mini_object_unref");
        find(objectUnref, "gst_object_unref");
        find(filenameToUri, "gst_filename_to_uri");
        find(objectSet, "g_object_set");
        find(errorFree, "g_error_free");
        find(free, "g_free");
        if (!all) {
            *why = name + " lacks a function the player needs";
            return false;
        }
        for (auto [fn, symbol] :
             {std::pair<void*, const char*>{&childByIndex, "gst_child_proxy_get_child_by_index"},
              {&factoryOf, "gst_element_get_factory"},
              {&objectName, "gst_object_get_name"}}) {
            void* found = dlsym(handle, symbol);
            std::memcpy(fn, &found, sizeof found);
        }
        gst::Error* error = nullptr;
        if (!initCheck(nullptr, nullptr, &error)) {
            *why = error && error->message ? error->message : "GStreamer did not start";
            if (error)
                errorFree(error);
            return false;
        }
        // A playbin proves that the desktop has the playback plugins.
        gst::Element* probe = factoryMake("playbin", nullptr);
        if (!probe) {
            *why = "GStreamer has no playbin (gstreamer1.0-plugins-base is missing)";
            return false;
        }
        objectUnref(probe);
        // A sound device: the desktop's chosen output must open. Without one every sound
        // would fail alike, so the show is silent from the start and says so once.
        quietSoundLibraries();
        gst::Element* sink = factoryMake("autoaudiosink", nullptr);
        if (!sink) {
            *why = "GStreamer has no autoaudiosink (gstreamer1.0-plugins-good is missing)";
            return false;
        }
        // autoaudiosink tries the desktop's outputs in turn and, when none opens, quietly
        // takes a fake one that plays into nothing: that is no sound device either.
        bool opens = setState(sink, gst::kStateReady) != gst::kStateChangeFailure;
        if (opens && childByIndex && factoryOf && objectName) {
            if (void* chosen = childByIndex(sink, 0)) {
                void* factory = factoryOf(chosen);
                char* name = factory ? objectName(factory) : nullptr;
                opens = !name || std::strncmp(name, "fake", 4) != 0;
                free(name);
                objectUnref(chosen);
            }
        }
        setState(sink, gst::kStateNull);
        objectUnref(sink);
        if (!opens) {
            *why = "no sound device or sound server answers";
            return false;
        }
        return true;
    }
};

struct SoundSystem::State {
    std::once_flag begun;
    std::shared_future<bool> loaded;
    Library library;
    std::string why;
    std::once_flag said;
};

namespace
{

// One sound at a time on a thread of its own: the desktop's playbin is made, run, watched and
// taken down there, so a file that does not decode, or a sound server that is slow to answer,
// never holds up the caller.
class GstOutput : public SoundOutput
{
public:
    GstOutput(SoundSystem& system, const SoundSystem::Library& library)
        : m_system(system), m_gst(library), m_worker([this] { run(); })
    {
    }
    ~GstOutput() override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    bool play(const std::string& path) override
    {
        std::string problem = soundFileProblem(path);
        if (problem.empty() && !m_system.available())
            problem = kNoSoundText;
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_requested;
        if (!problem.empty()) {
            m_path.clear();
            m_active = false;
            m_failure = problem;
        } else {
            m_path = path;
            m_active = true;
            m_failure.clear();
        }
        m_wake.notify_all();
        return problem.empty();
    }
    void stop() override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_requested;
        m_path.clear();
        m_active = false;
        m_wake.notify_all();
    }
    bool playing() const override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_active;
    }
    std::string takeFailure() override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::string f;
        f.swap(m_failure);
        return f;
    }

private:
    // The sound of request `request` has ended, by itself or with `failure`.
    void ended(std::uint64_t request, const std::string& failure)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (request != m_requested)
            return; // another sound has been asked for since
        m_active = false;
        m_failure = failure;
    }

    void takeDown(gst::Element*& pipeline, gst::Bus*& bus)
    {
        if (!pipeline)
            return;
        m_gst.setState(pipeline, gst::kStateNull);
        if (bus)
            m_gst.objectUnref(bus);
        m_gst.objectUnref(pipeline);
        pipeline = nullptr;
        bus = nullptr;
    }

    // Starts `path` in a new playbin; the failure's text when it cannot.
    std::string start(const std::string& path, gst::Element*& pipeline, gst::Bus*& bus)
    {
        pipeline = m_gst.factoryMake("playbin", nullptr);
        if (!pipeline)
            return "GStreamer could not make a player";
        gst::Error* error = nullptr;
        char* uri = m_gst.filenameToUri(path.c_str(), &error);
        if (!uri) {
            std::string why = error && error->message ? error->message : "no file address";
            if (error)
                m_gst.errorFree(error);
            return why;
        }
        m_gst.objectSet(pipeline, "uri", uri, static_cast<void*>(nullptr));
        m_gst.objectSet(pipeline, "flags", gst::kPlayAudioOnly, static_cast<void*>(nullptr));
        m_gst.free(uri);
        bus = m_gst.getBus(pipeline);
        if (m_gst.setState(pipeline, gst::kStatePlaying) == gst::kStateChangeFailure) {
            // The bus usually says why.
            return watch(pipeline, bus, 0).second;
        }
        return {};
    }

    // The next end-of-stream or error within `waitMs`: (true, "") at the end, (true, why) for
    // an error, (false, "") when neither came.
    std::pair<bool, std::string> watch(gst::Element*, gst::Bus* bus, int waitMs)
    {
        if (!bus)
            return {false, {}};
        void* message = m_gst.timedPopFiltered(bus, std::uint64_t(waitMs) * gst::kMillisecond,
                                               gst::kMessageEos | gst::kMessageError);
        if (!message)
            return {false, {}};
        std::pair<bool, std::string> result{true, {}};
        if (static_cast<gst::Message*>(message)->type & gst::kMessageError) {
            gst::Error* error = nullptr;
            char* debug = nullptr;
            m_gst.parseError(message, &error, &debug);
            result.second = error && error->message ? error->message : "it does not decode";
            if (error)
                m_gst.errorFree(error);
            if (debug)
                m_gst.free(debug);
        }
        m_gst.miniObjectUnref(message);
        return result;
    }

    void run()
    {
        gst::Element* pipeline = nullptr;
        gst::Bus* bus = nullptr;
        std::uint64_t current = 0;
        for (;;) {
            std::string path;
            std::uint64_t request = 0;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                if (!pipeline)
                    m_wake.wait(hold, [&] { return m_quit || m_requested != current; });
                if (m_quit)
                    break;
                request = m_requested;
                path = m_path;
            }
            if (request != current) {
                // A new sound, or none: the one before goes first, with its pipeline.
                current = request;
                takeDown(pipeline, bus);
                if (path.empty())
                    continue;
                const std::string failure = start(path, pipeline, bus);
                if (!failure.empty()) {
                    takeDown(pipeline, bus);
                    ended(current, failure);
                }
                continue;
            }
            const auto [done, failure] = watch(pipeline, bus, 25);
            if (done) {
                takeDown(pipeline, bus);
                ended(current, failure);
            }
        }
        takeDown(pipeline, bus);
    }

    SoundSystem& m_system;
    const SoundSystem::Library& m_gst;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::uint64_t m_requested = 0;
    std::string m_path;
    bool m_active = false;
    bool m_quit = false;
    std::string m_failure;
    std::thread m_worker; // last: it starts once everything above is made
};

// An output that plays nothing: every sound fails with the reason sound is missing.
class SilentOutput : public SoundOutput
{
public:
    bool play(const std::string& path) override
    {
        m_failure = soundFileProblem(path);
        if (m_failure.empty())
            m_failure = kNoSoundText;
        return false;
    }
    void stop() override {}
    bool playing() const override { return false; }
    std::string takeFailure() override
    {
        std::string f;
        f.swap(m_failure);
        return f;
    }

private:
    std::string m_failure;
};

} // namespace

SoundSystem::SoundSystem(SoundReport report, std::string library)
    : m_report(std::move(report)), m_libraryName(std::move(library)),
      m_state(std::make_unique<State>())
{
    // Before any thread of the sound system runs: OpenAL Soft logs every device it cannot
    // open unless told not to, and JACK would start a sound server of its own.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    // Nor is JACK tried, directly or through OpenAL, where the desktop's usual sound server is
    // missing: a JACK client ended while it opens (and a screen saver is ended at any moment)
    // leaves JACK's shared database locked, and every later program that asks JACK for sound
    // waits for ever.
    ::setenv("GST_PLUGIN_FEATURE_RANK",
             "jackaudiosink:NONE,jackaudiosrc:NONE,jackdeviceprovider:NONE,openalsink:NONE,"
             "openalsrc:NONE",
             0);
}

SoundSystem::~SoundSystem()
{
    if (m_state->loaded.valid())
        m_state->loaded.wait();
}

void SoundSystem::prepare()
{
    std::call_once(m_state->begun, [this] {
        m_state->loaded = std::async(std::launch::async, [this] {
                              return m_state->library.load(m_libraryName, &m_state->why);
                          }).share();
    });
}

bool SoundSystem::available()
{
    prepare();
    const bool ok = m_state->loaded.get();
    if (!ok) {
        std::call_once(m_state->said, [this] {
            if (m_report)
                m_report(std::string(kNoSoundText) + " (" + m_state->why + ")");
        });
    }
    return ok;
}

std::unique_ptr<SoundOutput> SoundSystem::makeOutput()
{
    // The output's thread is only worth having where there is sound; the check waits for
    // loading, which prepare() began.
    if (!available())
        return std::make_unique<SilentOutput>();
    return std::make_unique<GstOutput>(*this, m_state->library);
}

std::string soundFileProblem(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "the file " + path + " cannot be opened: " + std::strerror(errno);
    unsigned char head[kSoundSignatureBytes];
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (soundFormatOf(head, n) == SoundFormat::None)
        return "the file " + path +
               " is not a sound the player plays (WAV, MIDI, MPEG audio, Ogg or FLAC)";
    return {};
}

} // namespace gf
