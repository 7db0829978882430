/*
 * Resolves a caption family and style to a font file through fontconfig and reads that file into
 * memory, keeping both results for the life of the process. Every cache sits behind the one mutex
 * of fontLock(): captionFontFile() takes it and resolves through resolveLocked(), which reads
 * candidate files through fileBytesLocked(), so the `Locked` functions expect the lock already
 * held. embeddedFontOf() takes the lock itself and so must not be called while it is held. The two
 * public builders gather the distinct styles of the scenes and turn each resolved file into an
 * EmbeddedFont carrying the shared bytes.
 */
#include "picshow/captionfontfiles.h"

#include "engine/truetypefont.h"

#include <QFile>
#include <algorithm>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace gf
{

namespace
{

// The single lock for both the file cache and the resolution cache; std::mutex is not recursive,
// so no function holding it may call one that takes it.
std::mutex& fontLock()
{
    static std::mutex lock;
    return lock;
}

// The bytes of font files, read once each.
std::shared_ptr<const std::string> fileBytesLocked(const QString& path)
{
    // A file that fails to open is stored as a null pointer too, so it is not retried later in the
    // process.
    static std::map<QString, std::shared_ptr<const std::string>> files;
    const auto found = files.find(path);
    if (found != files.end())
        return found->second;
    std::shared_ptr<const std::string> bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray all = file.readAll();
        bytes = std::make_shared<const std::string>(all.constData(), std::size_t(all.size()));
    }
    files[path] = bytes;
    return bytes;
}

QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Expects fontLock() held. On any fontconfig failure, or when no choice qualifies, the result
// keeps only the requested family and style with an empty file.
CaptionFontFile resolveLocked(const QString& family, bool bold, bool italic)
{
    CaptionFontFile result;
    result.family = family;
    result.bold = bold;
    result.italic = italic;
    if (!FcInit())
        return result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return result;
    // An empty family asks fontconfig for its generic "sans-serif" alias.
    const QByteArray name = family.isEmpty() ? QByteArray("sans-serif") : family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    // With trimming off, FcFontSort returns every candidate ordered from best match to worst, so
    // the loop below takes the first usable one in the desktop's order of preference.
    FcFontSet* choices = FcFontSort(nullptr, pattern, FcFalse, nullptr, &res);
    FcPatternDestroy(pattern);
    if (!choices)
        return result;
    // A choice is skipped when it has no file, the file cannot be read or the engine cannot parse
    // it; a parseable but non-embeddable face is skipped after recording its family.
    for (int i = 0; i < choices->nfont; ++i) {
        FcPattern* choice = choices->fonts[i];
        const QString file = patternString(choice, FC_FILE);
        if (file.isEmpty())
            continue;
        int index = 0;
        // A face without an index keeps 0, the first face in the file.
        FcPatternGetInteger(choice, FC_INDEX, 0, &index);
        const std::shared_ptr<const std::string> bytes = fileBytesLocked(file);
        if (!bytes)
            continue;
        const TrueTypeFont font(bytes, index);
        if (!font.isValid())
            continue;
        const QString face = patternString(choice, FC_FAMILY);
        if (!embeddingAllowed(font.embeddingBits())) {
            if (result.refusedFace.isEmpty())
                result.refusedFace = face;
            continue;
        }
        // The defaults stand when the pattern lacks these properties, so such a face is taken as
        // regular and upright.
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(choice, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(choice, FC_SLANT, 0, &slant);
        result.file = file;
        result.index = index;
        result.face = face;
        // A family without a bold or italic face is given one, as the desktop draws it.
        result.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
        // For example, bold asked of a regular face (weight 80, below demibold 180) sets embolden;
        // bold asked of a bold face (200) does not.
        result.oblique = italic && slant == FC_SLANT_ROMAN;
        break;
    }
    FcFontSetDestroy(choices);
    return result;
}

EmbeddedFont embeddedFontOf(const CaptionFontFile& f)
{
    EmbeddedFont font;
    font.family = f.family.toStdString();
    font.bold = f.bold;
    font.italic = f.italic;
    font.index = f.index;
    font.embolden = f.embolden;
    font.oblique = f.oblique;
    // Taken only for the byte cache; callers must not already hold it.
    std::lock_guard<std::mutex> hold(fontLock());
    font.bytes = fileBytesLocked(f.file);
    return font;
}

} // namespace

CaptionFontFile captionFontFile(const QString& family, bool bold, bool italic)
{
    // Keyed on the exact family string, so "Arial" and "arial" resolve and cache separately.
    static std::map<std::tuple<QString, bool, bool>, CaptionFontFile> resolved;
    std::lock_guard<std::mutex> hold(fontLock());
    const auto key = std::make_tuple(family, bold, italic);
    const auto found = resolved.find(key);
    if (found != resolved.end())
        return found->second;
    return resolved[key] = resolveLocked(family, bold, italic);
}

std::vector<CaptionFontFile> captionFontFilesOf(const std::vector<EngineScene>& scenes)
{
    std::vector<CaptionFontFile> files;
    for (const EngineScene& s : scenes) {
        if (!s.showCaption || s.caption.empty())
            continue;
        const QString family = QString::fromStdString(s.captionFontName);
        // A linear search keeps the first-use order of the scenes; each new combination resolves
        // through the process-wide cache.
        const bool known = std::any_of(files.begin(), files.end(), [&](const CaptionFontFile& f) {
            return f.family == family && f.bold == s.bold && f.italic == s.italic;
        });
        if (!known)
            files.push_back(captionFontFile(family, s.bold, s.italic));
    }
    return files;
}

std::vector<EmbeddedFont> desktopCaptionFonts(const std::vector<EngineScene>& scenes)
{
    std::vector<EmbeddedFont> fonts;
    for (const CaptionFontFile& f : captionFontFilesOf(scenes)) {
        // A style the desktop has no usable font for contributes nothing rather than an empty
        // entry.
        if (f.file.isEmpty())
            continue;
        EmbeddedFont font = embeddedFontOf(f);
        if (font.bytes)
            fonts.push_back(std::move(font));
    }
    return fonts;
}

std::vector<EmbeddedFont> desktopCaptionFont(const QString& family, bool bold, bool italic)
{
    std::vector<EmbeddedFont> fonts;
    const CaptionFontFile f = captionFontFile(family, bold, italic);
    if (f.file.isEmpty())
        return fonts;
    EmbeddedFont font = embeddedFontOf(f);
    if (font.bytes)
        fonts.push_back(std::move(font));
    return fonts;
}

} // namespace gf
