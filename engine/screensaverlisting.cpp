/*
 * Builds the text of the tool's --list and the list of files --extract writes, both from a
 * ScreenSaverReader. When the reader has no embedded project, the listing gives only the player's
 * size and a zero trailer with the caller's note, and extraction throws. Otherwise the listing is
 * a table of the player program, each embedded piece in the reader's order and the project INI,
 * followed by the INI length and the trailer. Extraction checks each stretch against the container
 * before adding it.
 */
#include "engine/screensaverlisting.h"

#include "engine/error.h"
#include "engine/screensaverreader.h"

namespace gf
{

namespace
{

// A number right-aligned in 12 places, as wide as it needs beyond that.
std::string column(std::int64_t value)
{
    // Pads on the left to 12 characters and never truncates: 42 becomes ten spaces then "42", and
    // a 13-digit value is kept whole.
    std::string text = std::to_string(value);
    if (text.size() < 12)
        text.insert(0, 12 - text.size(), ' ');
    return text;
}

std::string leftAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

std::string screenSaverListing(const ScreenSaverReader& reader, const std::string& bareNote)
{
    const Container& c = reader.container();
    const std::vector<EmbeddedPiece>& pieces = reader.pieces();
    std::string out;
    if (!reader.embedded()) {
        // With no pieces to go by, the container is asked for the player's length with an empty
        // piece list.
        out += "Player program: offset 0, size " + std::to_string(c.playerLength({})) + "\n";
        out += "Trailer: 0 (" + bareNote + ")\n";
        return out;
    }
    const std::int64_t playerLength = c.playerLength(pieces);
    // The player's row ends where the first embedded piece begins, or at the INI when there are no
    // pieces. Its offset is that point less the player's length.
    const std::int64_t firstEmbedded = pieces.empty() ? c.iniOffset() : pieces.front().offset;
    out += leftAligned("      Offset", 12) + "  " + leftAligned("        Size", 12) + "  " +
           leftAligned("Role", 20) + "  Type\n";
    out +=
        column(firstEmbedded - playerLength) + "  " + column(playerLength) + "  player program\n";
    for (const EmbeddedPiece& p : pieces)
        out += column(p.offset) + "  " + column(p.size) + "  " +
               leftAligned(pieceLabelText(p.role, p.index), 20) + "  " + p.type + "\n";
    out += column(c.iniOffset()) + "  " + column(c.iniLength()) + "  project INI\n";
    out += "INI length: " + std::to_string(c.iniLength()) + "\n";
    out += "Trailer: " + std::to_string(c.trailer()) + "\n";
    return out;
}

std::vector<ExtractedFile> extractedFiles(const ScreenSaverReader& reader)
{
    if (!reader.embedded())
        throw EngineError(reader.name() + " carries no project: it is the tool's preview player.");
    const Container& c = reader.container();
    std::vector<ExtractedFile> files;
    // The INI's stretch is checked before anything is pushed, so a bad INI throws before any file
    // is listed.
    c.checkPiece(c.iniOffset(), c.iniLength());
    files.push_back({"project.ini", c.iniOffset(), c.iniLength()});
    for (const EmbeddedPiece& p : reader.pieces()) {
        // Each piece is checked in turn, so one piece lying outside the screen saver throws and no
        // list is returned.
        reader.checkPiece(p);
        files.push_back({pieceFileNameText(p), p.offset, p.size});
    }
    return files;
}

} // namespace gf
