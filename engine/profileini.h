#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gf
{

// The one dialect of the project's INI ("profile") files, shared by the tool's store and the
// players. Text is UTF-8; a byte that does not belong to a valid UTF-8 sequence reads as the
// replacement character U+FFFD, one per byte.
//
// - a line whose first non-blank character is '[' opens a section, named by what stands
//   between it and the first ']' (or the rest of the line), trimmed;
// - in a section, a line with a '=' after its first non-blank character is a key line: the key
//   is the text before the first '=', the value the text after it, both trimmed of blanks,
//   and one pair of double or single quotes around the value is taken off;
// - everything else (comments, blank lines, lines before the first section) is no key;
// - section and key names match without regard to the case of ASCII letters; for a section or
//   a key (in its section) that stands twice, the first one counts;
// - a string value is read at most 2047 UTF-16 units long, never cutting a character beyond
//   the BMP in two;
// - integers: optional sign, then decimal digits, "0x" or "$" hexadecimal; surrounding blanks
//   allowed; 32 bits ("$FFFFFFFF" is -1); anything else does not parse and gives the default;
// - booleans are integers, true when not 0.
namespace profile
{

// The longest string value a read gives, in UTF-16 units.
inline constexpr int kMaxValueLength = 2047;

// The blanks a line or name is trimmed of: space, tab, LF, VT, FF, CR.
inline bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
std::string_view trimmed(std::string_view text);
bool isAscii(std::string_view text);

// The text with every byte that is no part of valid UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// A section or key name as it is compared: valid UTF-8, trimmed, ASCII letters lower-cased.
std::string normalName(std::string_view name);

enum class LineKind { Section, Key, Other };
// What a line (without its line end) is; `inSection` says whether a section header came
// before it.
LineKind classifyLine(std::string_view line, bool inSection);
// The name of a section header line, trimmed, as it is spelled.
std::string_view sectionName(std::string_view header);
// The key of a key line as spelled (trimmed), and its value as it stands: after the '=',
// trimmed, without one pair of quotes. Empty for a line without '='.
std::string_view keyText(std::string_view line);
std::string_view valueText(std::string_view line);

// A value in one pair of quotes, double or single, which reading takes off.
bool isQuoted(std::string_view value);

// A value as a string read gives it: valid UTF-8, cut at kMaxValueLength UTF-16 units (one
// less where the last one would be half of a character beyond the BMP).
std::string limitedValue(std::string_view value);
// True when limitedValue() gives the value unchanged (so a caller may keep the bytes).
bool isLimited(std::string_view value);

// Integer parsing of the dialect (see above). False when the text does not parse.
bool parseInteger(std::string_view text, int* value);
// A value read as an integer, the default when it does not parse.
int integerValue(std::string_view text, int def);
bool boolValue(std::string_view text, bool def);

// Decimal text exactly as writing an int of at most nine digits gives it, so that reading it
// as an integer and writing that gives the same text.
bool isPlainDecimal(std::string_view text);

// What a written value becomes in its line: a line break turns into a blank, and a value that
// reading would change (blanks at an end, one pair of quotes around it) goes into double
// quotes of its own. Returns the value itself when it needs neither, else `scratch`.
std::string_view writtenValue(std::string_view value, std::string& scratch);

} // namespace profile

// A whole profile-INI text parsed for reading, by the dialect above.
class ProfileIni
{
public:
    ProfileIni() = default;
    explicit ProfileIni(std::string_view text);

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The raw value text of a key (unquoted, not yet limited), or nothing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view def = {}) const;
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    // Sections and the keys of a section in file order, each once, as spelled.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys; // as spelled, value text
        std::unordered_map<std::string, std::size_t> index;    // normal name -> first entry
    };
    const Section* find(std::string_view section) const;

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace gf
