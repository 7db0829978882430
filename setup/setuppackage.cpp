/*
 * Reads the package carried at the end of the running installer and installs or removes its screen
 * saver for one user through POSIX calls. A PosixFile feeds the engine's container reader, and
 * translated turns the engine's errors into SetupError, the error this file's own code throws.
 * installScreenSaver makes the install and desktop folders first. installInto then copies the
 * screen saver's byte stretch to a .scr file and writes a .desktop launcher for it, each through
 * writeThrough's temporary-then-rename step, and undoes what the run added when a later step
 * fails. uninstallScreenSaver finds the same two files through fileNameFor and deletes them.
 */
#include "setup/setuppackage.h"

#include "engine/error.h"
#include "engine/files.h"
#include "engine/profileini.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gf
{

namespace
{

// The project's INI names, as the tool writes them.
constexpr const char* kSetupSection = "Setup";
constexpr const char* kDefaultScreensaverName = "Untitled Screen Saver";

std::string errorText(int error)
{
    return std::strerror(error);
}

// A file opened for positioned reads, for the engine's container reader.
class PosixFile : public ReadableFile
{
public:
    // A failed open throws, so no object exists without a valid descriptor, and the destructor's
    // close always has one to close.
    explicit PosixFile(const std::string& path) : m_path(path)
    {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw SetupError("Cannot open file " + path + ": " + errorText(errno));
    }
    ~PosixFile() override { ::close(m_fd); }
    // Copies are forbidden because two copies would close the same descriptor twice.
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // The size is asked of fstat on each call, so it reflects the file as it stands now.
    std::int64_t size() override
    {
        struct stat st {
        };
        if (::fstat(m_fd, &st) != 0)
            throw SetupError("Cannot read file " + m_path + ": " + errorText(errno));
        return st.st_size;
    }
    // Loops pread until n bytes are read or the file ends, retrying on EINTR. It returns fewer
    // than n only at the end: for a 100-byte file, readAt(90, buf, 20) returns 10. A negative
    // offset reads nothing.
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) override
    {
        if (offset < 0)
            return 0;
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(m_fd, static_cast<char*>(buffer) + done, n - done,
                                        off_t(offset + std::int64_t(done)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw SetupError("Cannot read file " + m_path + ": " + errorText(errno));
            if (got == 0)
                break;
            done += std::size_t(got);
        }
        return done;
    }
    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

// The engine's errors carry the file's name already; they reach the user as they are.
template <typename F> auto translated(F&& f) -> decltype(f())
{
    // Callers of this file then catch only SetupError; the engine's text already names the file
    // and is passed on unchanged.
    try {
        return f();
    } catch (const EngineError& e) {
        throw SetupError(e.text());
    }
}

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool isFolder(const std::string& path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so even a dangling link counts as existing.
bool exists(const std::string& path)
{
    struct stat st {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// Makes the folder and every folder above it that is missing, noting each one it made in
// `made` (outermost first). Throws SetupError "Cannot create folder <path>: <cause>".
void makePath(const std::string& path, std::vector<std::string>& made)
{
    if (path.empty())
        throw SetupError("Cannot create folder: no folder is named");
    if (isFolder(path))
        return;
    // The search starts before the last character, so a trailing slash is skipped. Example:
    // "/home/u/ss" finds the slash at 7 and first makes "/home/u". For "/ss" the slash is at 0 and
    // nothing above is made.
    const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0)
        makePath(path.substr(0, slash), made);
    // Parents are made by the recursion before this mkdir, which is why `made` lists the outermost
    // first.
    if (::mkdir(path.c_str(), 0755) == 0) {
        made.push_back(path);
        return;
    }
    const int error = errno;
    // Another process may have made the folder in the meantime. That counts as success, but the
    // folder is not recorded, so a rollback leaves it.
    if (error == EEXIST && isFolder(path))
        return;
    throw SetupError(
        "Cannot create folder " + path + ": " +
        (error == EEXIST ? std::string("a file of that name is in the way") : errorText(error)));
}

// Removes the folders an install made, innermost first, where they are still empty.
void removeMadeFolders(const std::vector<std::string>& made)
{
    // Children go before parents. rmdir fails on a folder that is not empty and its result is
    // ignored, so folders holding other files stay.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ::rmdir(it->c_str());
}

std::string joined(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

void writeAll(int fd, const char* data, std::size_t size, const std::string& path)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is reported as ENOSPC.
        if (n <= 0)
            throw SetupError("Cannot write file " + path + ": " +
                             errorText(n < 0 ? errno : ENOSPC));
        data += n;
        size -= std::size_t(n);
    }
}

// Writes a new file at `path` through a temporary one beside it: `fill` writes the bytes to the
// descriptor; the temporary file goes again on any failure.
template <typename Fill> void writeThrough(const std::string& path, unsigned mode, Fill&& fill)
{
    std::string temporary = path + ".XXXXXX";
    // mkostemp rewrites the XXXXXX in place, so it needs a writable, zero-ended copy; the chosen
    // name is read back afterwards.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw SetupError("Cannot create file " + path + ": " + errorText(errno));
    temporary = name.data();
    try {
        fill(fd);
        // mkostemp creates the file with mode 0600, so fchmod sets the wanted mode. fsync makes
        // the bytes reach the disk before the file takes its final name.
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
            throw SetupError("Cannot write file " + path + ": " + errorText(errno));
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            throw SetupError("Cannot write file " + path + ": " + errorText(error));
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // rename replaces any file already at `path` in one step, so a reader sees the old file or the
    // whole new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw SetupError("Cannot create file " + path + ": " + errorText(error));
    }
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to "/".
    return home && *home ? home : "/";
}

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_DESKTOP_DIR from ~/.config/user-dirs.dirs ("$HOME/Desktop" style), or empty.
std::string desktopFromUserDirs()
{
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = homeFolder() + "/.config";
    std::string text;
    // A missing or unreadable file is no error here: the empty result lets defaultInstallPlace
    // fall back to ~/Desktop.
    try {
        text = readWholeFileText(config + "/user-dirs.dirs");
    } catch (const SetupError&) {
        return {};
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string key = "XDG_DESKTOP_DIR=";
        // Only lines that start exactly with the key count, so commented lines and lines with
        // leading blanks are skipped.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Example: XDG_DESKTOP_DIR="$HOME/Schreibtisch" with HOME=/home/u gives
        // "/home/u/Schreibtisch". The first value that turns out absolute wins; relative ones are
        // passed over.
        if (value.compare(0, 5, "$HOME") == 0)
            value = homeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return {};
}

} // namespace

std::string readWholeFileText(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw SetupError("Cannot open file " + path + ": " + errorText(errno));
    std::string text;
    char buffer[65536];
    // Reads in 64 KiB chunks until read returns 0, retrying on EINTR; the descriptor is closed on
    // both the error path and the normal path.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw SetupError("Cannot read file " + path + ": " + errorText(error));
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

void writeWholeFileText(const std::string& path, const std::string& data, unsigned mode)
{
    writeThrough(path, mode, [&](int fd) { writeAll(fd, data.data(), data.size(), path); });
}

// The file stays open for the whole check and closes when p is returned. Only the layout, the
// [Setup] keys and the verdict on the inner project are kept.
SetupPackage readSetupPackage(const std::string& path)
{
    SetupPackage p;
    p.file = path;
    PosixFile file(path);
    p.layout = translated([&] { return readInstallerLayout(file, path); });

    // The setup INI is read with the same rules as every project file.
    const ProfileIni ini(p.layout.iniText);
    // The key is checked before placeInstalledScreenSaver reads its text, so a foreign file gets
    // this message instead of an engine error.
    if (!ini.hasKey(kSetupSection, "ScreenSaverSize"))
        throw SetupError(path + " is not an installer made by Glimmerfold, or it is damaged: its "
                                "setup information names no screen saver.");
    translated([&] {
        placeInstalledScreenSaver(p.layout, path, ini.readString(kSetupSection, "ScreenSaverSize"));
    });
    p.installTitle = ini.readString(kSetupSection, "InstallTitle");
    p.installMessage = ini.readString(kSetupSection, "InstallMessage");
    p.screensaverName = ini.readString(kSetupSection, "ScreensaverName", kDefaultScreensaverName);

    // The screen saver inside must itself be whole: its trailer and its project INI's length
    // must fit the stretch the installer gives it.
    const bool hasProject = translated([&] {
        Container scr(file, path, p.layout.screenSaverOffset, p.layout.screenSaverSize);
        return scr.hasProject();
    });
    if (!hasProject)
        throw SetupError(path + " is damaged: the screen saver inside carries no project.");
    return p;
}

InstallPlace defaultInstallPlace()
{
    InstallPlace place;
    // The order of precedence is GLIMMERFOLD_INSTALL_DIR, then an absolute XDG_DATA_HOME, then
    // ~/.local/share. With nothing set and HOME=/home/u, the folder is
    // /home/u/.local/share/screensavers.
    place.folder = environment("GLIMMERFOLD_INSTALL_DIR");
    if (place.folder.empty()) {
        std::string data = environment("XDG_DATA_HOME");
        if (data.empty() || data[0] != '/')
            data = homeFolder() + "/.local/share";
        place.folder = data + "/screensavers";
    }
    place.desktopFolder = environment("GLIMMERFOLD_DESKTOP_DIR");
    // For the desktop, GLIMMERFOLD_DESKTOP_DIR comes first, then user-dirs.dirs, then ~/Desktop.
    if (place.desktopFolder.empty())
        place.desktopFolder = desktopFromUserDirs();
    if (place.desktopFolder.empty())
        place.desktopFolder = homeFolder() + "/Desktop";
    return place;
}

std::string fileNameFor(const std::string& screensaverName)
{
    std::string name(profile::trimmed(screensaverName));
    // Unicode blanks around the name are trimmed too, as the tool trims them.
    for (char& c : name) {
        // Only the slash, the backslash and control characters are replaced here: "a/b" becomes
        // "a_b". "." and ".." would name folders, so they are replaced whole.
        if (c == '/' || c == '\\' || (static_cast<unsigned char>(c) < 32))
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = "Screen Saver";
    return name;
}

std::string desktopExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (const char c : quoted) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '%')
            out += "%%";
        else
            out += c;
    }
    return out;
}

// Escaping newlines keeps a name on one line, so it cannot start a new key in the launcher.
std::string desktopStringValue(const std::string& value)
{
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string desktopLauncher(const std::string& name, const std::string& program)
{
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + desktopStringValue(name) + "\n";
    text += "Comment=Slide-show screen saver\n";
    // The launcher runs the copied .scr itself with the "/s" switch.
    text += "Exec=" + desktopExecArgument(program) + " /s\n";
    text += "Icon=preferences-desktop-screensaver\n";
    text += "Terminal=false\n";
    text += "Categories=Graphics;\n";
    return text;
}

namespace
{
// Declared ahead so installScreenSaver can wrap it in the rollback of folders.
Installed installInto(const SetupPackage& package, const InstallPlace& place);
} // namespace

Installed installScreenSaver(const SetupPackage& package, const InstallPlace& place)
{
    // Both folders first: a place that cannot be had stops the install before anything is
    // copied. Whatever fails later, the folders this run made go again.
    std::vector<std::string> made;
    try {
        // `made` collects the folders of both calls, so the catch below removes only what this run
        // created.
        for (const std::string& folder : {place.folder, place.desktopFolder})
            makePath(folder, made);
        return installInto(package, place);
    } catch (...) {
        removeMadeFolders(made);
        throw;
    }
}

namespace
{

Installed installInto(const SetupPackage& package, const InstallPlace& place)
{
    // Uninstalling uses the same fileNameFor, so it finds exactly these two paths again.
    const std::string base = fileNameFor(package.screensaverName);
    Installed done;
    done.screenSaver = joined(place.folder, base + ".scr");
    done.launcher = joined(place.desktopFolder, base + ".desktop");
    // These are recorded before anything is written, so a rollback knows which files this run made
    // new.
    const bool hadScreenSaver = exists(done.screenSaver);
    const bool hadLauncher = exists(done.launcher);

    PosixFile source(package.file);
    const std::int64_t offset = package.layout.screenSaverOffset;
    const std::int64_t size = package.layout.screenSaverSize;
    // The stretch is checked as a whole screen saver again before any byte is copied.
    translated([&] {
        Container check(source, package.file, offset, size);
        check.checkPiece(offset, size);
    });
    writeThrough(done.screenSaver, 0755, [&](int fd) {
        // Copies in 1 MiB pieces. A short read means the package is shorter than its layout says:
        // with offset 120000 and size 3000000, the message names byte 3120000.
        std::vector<char> buffer(1 << 20);
        std::int64_t at = 0;
        while (at < size) {
            const std::size_t want =
                std::size_t(std::min<std::int64_t>(std::int64_t(buffer.size()), size - at));
            const std::size_t got = source.readAt(offset + at, buffer.data(), want);
            if (got != want)
                throw SetupError("Cannot read file " + package.file + ": it ends before byte " +
                                 std::to_string(offset + size));
            writeAll(fd, buffer.data(), got, done.screenSaver);
            at += std::int64_t(got);
        }
    });
    try {
        writeWholeFileText(done.launcher,
                           desktopLauncher(package.screensaverName, done.screenSaver), 0755);
    } catch (const SetupError& e) {
        // Half an installation is none: what this run wrote goes again, and the user reads
        // which step failed and what stays. A screen saver that was there before stays,
        // updated; a new one without its launcher would only be clutter.
        if (!hadLauncher)
            ::unlink(done.launcher.c_str());
        std::string after;
        if (hadScreenSaver)
            after =
                "The screen saver " + done.screenSaver + " that was there before stays, updated.";
        else if (::unlink(done.screenSaver.c_str()) == 0)
            after = "The copied screen saver " + done.screenSaver + " was removed again.";
        else
            after = "The copied screen saver " + done.screenSaver +
                    " could not be removed; delete it by hand.";
        throw SetupError(package.screensaverName + " was not installed: " + e.text() + "\n" +
                         after);
    }
    return done;
}

} // namespace

Uninstalled uninstallScreenSaver(const std::string& screensaverName, const InstallPlace& place)
{
    const std::string base = fileNameFor(screensaverName);
    Uninstalled done;
    // A missing file gives false, not an error. A failed delete throws and leaves any file already
    // removed gone.
    const auto remove = [](const std::string& path) {
        if (!exists(path))
            return false;
        if (::unlink(path.c_str()) != 0)
            throw SetupError("Cannot delete file " + path + ": " + errorText(errno));
        return true;
    };
    const std::string screenSaver = joined(place.folder, base + ".scr");
    const std::string launcher = joined(place.desktopFolder, base + ".desktop");
    // The launcher goes before the screen saver it points to.
    if (remove(launcher))
        done.removed.push_back(launcher);
    if (remove(screenSaver)) {
        done.removed.push_back(screenSaver);
        // The folder of screen savers goes with the last one.
        ::rmdir(place.folder.c_str());
    }
    // The path is returned even when nothing was removed, so the caller can name where it looked
    // and hand it to xscreensaver's list.
    done.screenSaver = screenSaver;
    return done;
}

} // namespace gf
