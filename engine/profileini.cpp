/*
 * Implements the profile-INI dialect: UTF-8 checking and repair, trimming, line classification,
 * integer parsing and the quoting of written values, plus ProfileIni, which parses a whole text
 * once. The constructor splits the text into lines, classifies each with classifyLine, and keeps
 * sections and keys in file order in vectors, with hash maps from normalName to the first entry so
 * that later duplicates are dropped. Lookups normalise the asked-for name the same way, and the
 * read functions apply limitedValue or integerValue to the stored raw value text only when it is
 * read.
 */
#include "engine/profileini.h"

#include <cstdint>
#include <limits>

namespace gf
{
namespace profile
{

namespace
{

// Appended once for each byte that starts no valid sequence.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[i] (its code point in *cp), or 0 when the
// byte there starts none: overlong forms, surrogates and code points beyond U+10FFFF are no
// UTF-8.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t* cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    std::size_t need;
    char32_t c;
    char32_t least;
    // 0x80 to 0xBF are continuation bytes and 0xC0 or 0xC1 could only begin an overlong two-byte
    // form, so none of them starts a sequence.
    if (b < 0xC2)
        return 0;
    if (b < 0xE0) {
        need = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if (b < 0xF0) {
        need = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if (b < 0xF5) {
        need = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text does not count; i is inside the text, so the
    // subtraction cannot wrap.
    if (text.size() - i < need)
        return 0;
    for (std::size_t k = 1; k < need; ++k) {
        const unsigned char cont = byte(i + k);
        if ((cont & 0xC0) != 0x80)
            return 0;
        // Six bits per continuation byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC, a three-byte
        // sequence.
        c = (c << 6) | (cont & 0x3F);
    }
    // `least` rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    *cp = c;
    return need;
}

// The white space a number may stand in: the ASCII blanks and the Unicode spaces.
bool isSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The text without the white space (see isSpace) at either end.
std::string_view trimmedSpace(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        char32_t cp = 0;
        const std::size_t n = sequenceAt(text, begin, &cp);
        // An invalid byte stops the trimming, so it is never taken for a space.
        if (n == 0 || !isSpace(cp))
            break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // The last sequence: back over at most three continuation bytes.
        std::size_t start = end - 1;
        // start must then reach exactly from a lead byte to `end`: U+3000 (E3 80 80) backs up two
        // bytes and trims, while a stray continuation byte or a cut sequence ends the loop.
        while (start > begin && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        char32_t cp = 0;
        const std::size_t n = sequenceAt(text, start, &cp);
        if (n != end - start || !isSpace(cp))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

// Hex letters count only in base 16.
bool isDigitOf(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Meant only for characters isDigitOf accepted; anything else falls into the last branch.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only the ASCII blanks of isBlank; unlike trimmedSpace, Unicode spaces stay.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const std::size_t n = sequenceAt(text, i, &cp);
        // One replacement per invalid byte and scanning resumes at the next byte, so the output
        // can grow: a lone 0xFF byte becomes three bytes.
        if (n == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        out.append(text.data() + i, n);
        i += n;
    }
    return out;
}

std::string normalName(std::string_view name)
{
    // ASCII names skip the validating copy; lower-casing touches only bytes A to Z, so multi-byte
    // sequences are never altered.
    std::string out =
        isAscii(name) ? std::string(trimmed(name)) : std::string(trimmed(validUtf8(name)));
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

LineKind classifyLine(std::string_view line, bool inSection)
{
    const std::string_view t = trimmed(line);
    // A '[' line is a header even before any section and without a ']'.
    if (!t.empty() && t.front() == '[')
        return LineKind::Section;
    const std::size_t eq = t.find('=');
    // Outside a section a line with '=' is Other, so text before the first header never yields
    // keys.
    if (inSection && eq != std::string_view::npos && eq > 0 && !trimmed(t.substr(0, eq)).empty())
        return LineKind::Key;
    return LineKind::Other;
}

std::string_view sectionName(std::string_view header)
{
    const std::string_view t = trimmed(header);
    const std::size_t close = t.find(']');
    // Called on header lines, whose trimmed text starts with '['; "[ Main ] x" gives " Main " and
    // then "Main", a lone "[" an empty name.
    const std::string_view name =
        close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
    return trimmed(name);
}

std::string_view keyText(std::string_view line)
{
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, eq));
}

std::string_view valueText(std::string_view line)
{
    const std::size_t eq = line.find('=');
    std::string_view v = trimmed(eq == std::string_view::npos ? line : line.substr(eq + 1));
    // One pair is taken off: "\"a b\"" reads as a b, and "\"\"" as an empty value.
    if (isQuoted(v))
        v = v.substr(1, v.size() - 2);
    return v;
}

bool isQuoted(std::string_view v)
{
    // Two characters at least, so a lone quote is not both ends; mixed quotes such as "a' are not
    // a pair.
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

bool isLimited(std::string_view value)
{
    // Every UTF-16 unit takes at least one byte.
    return value.size() <= std::size_t(kMaxValueLength) && isAscii(value);
}

std::string limitedValue(std::string_view value)
{
    if (isLimited(value))
        return std::string(value);
    std::string out;
    out.reserve(std::min<std::size_t>(value.size(), 4 * kMaxValueLength));
    int units = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        char32_t cp = 0;
        const std::size_t n = sequenceAt(value, i, &cp);
        // A code point from U+10000 up takes a surrogate pair, two units; an invalid byte becomes
        // one U+FFFD, one unit.
        const int width = n != 0 && cp >= 0x10000 ? 2 : 1;
        // Stops before a character that would not fit whole: 2046 units followed by a four-byte
        // character gives 2046 units.
        if (units + width > kMaxValueLength)
            break;
        units += width;
        if (n == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(value.data() + i, n);
            i += n;
        }
    }
    return out;
}

bool parseInteger(std::string_view text, int* value)
{
    // Unicode spaces are allowed around the number, not only ASCII blanks.
    const std::string_view t = trimmedSpace(text);
    if (t.empty())
        return false;
    std::size_t pos = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        pos = 1;
    }
    int base = 10;
    // The prefix follows the sign, so "-0x10" gives -16, while "$-1" fails on its digits.
    if (t.size() - pos >= 2 && t[pos] == '0' && (t[pos + 1] == 'x' || t[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    } else if (t.size() - pos >= 1 && t[pos] == '$') {
        base = 16;
        pos += 1;
    }
    const std::string_view digits = t.substr(pos);
    if (digits.empty())
        return false;
    constexpr std::uint64_t kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t v = 0;
    for (char c : digits) {
        if (!isDigitOf(c, base))
            return false;
        const std::uint64_t d = std::uint64_t(digitValue(c));
        // v * base + d stays within the int64 maximum exactly when v is at most (kMax - d) / base,
        // rounded down, so the check needs no wider type.
        if (v > (kMax - d) / std::uint64_t(base))
            return false; // beyond 64 bits: no number
        v = v * std::uint64_t(base) + d;
    }
    // v is at most the int64 maximum, so the cast and the negation keep its value.
    std::int64_t n = std::int64_t(v);
    if (negative)
        n = -n;
    // Only unsigned hex from 0x80000000 to 0xFFFFFFFF takes its 32-bit two's complement:
    // "$80000000" is INT_MIN, while "2147483648" and "-$FFFFFFFF" fall outside and fail.
    if (base == 16 && !negative && n > std::numeric_limits<std::int32_t>::max() &&
        n <= std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        n = std::int64_t(std::int32_t(std::uint32_t(n))); // "$FFFFFFFF" is -1
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return false;
    *value = int(n);
    return true;
}

int integerValue(std::string_view text, int def)
{
    int v = 0;
    // Text of at most 2047 bytes has at most 2047 units and is parsed as it stands; longer text is
    // first cut as readString would cut it.
    if (text.size() <= std::size_t(kMaxValueLength))
        return parseInteger(text, &v) ? v : def;
    return parseInteger(limitedValue(text), &v) ? v : def;
}

bool boolValue(std::string_view text, bool def)
{
    return integerValue(text, def ? 1 : 0) != 0;
}

bool isPlainDecimal(std::string_view text)
{
    // "0", "42" and "-7" pass; "", "-", "+5", "007", "-0" and ten digits fail, and nine digits
    // always fit in an int.
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t digits = text.size() - sign;
    if (digits < 1 || digits > 9 || (text[sign] == '0' && (digits > 1 || sign)))
        return false;
    for (std::size_t i = sign; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

std::string_view writtenValue(std::string_view value, std::string& scratch)
{
    std::string_view v = value;
    // A line break would end the line in the file, so each CR or LF becomes a blank.
    if (v.find_first_of("\r\n") != std::string_view::npos) {
        scratch.assign(value);
        for (char& c : scratch) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        v = scratch;
    }
    // Text that reading would leave alone is returned unchanged: no blanks at its ends and no
    // quote pair around it.
    if (v.size() == trimmed(v).size() && !isQuoted(v))
        return v;
    // Built in a separate string because `v` may point into `scratch`; it is copied before scratch
    // is replaced. " x" is written "\" x\"" and "\"a\"" as "\"\"a\"\"", and reading takes one pair
    // off each.
    std::string quoted;
    quoted.reserve(v.size() + 2);
    quoted += '"';
    quoted += v;
    quoted += '"';
    scratch = std::move(quoted);
    return scratch;
}

} // namespace profile

ProfileIni::ProfileIni(std::string_view text)
{
    using namespace profile;
    Section* current = nullptr; // null before the first header, and in a repeated section
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // A CR is dropped only before a '\n'; a CR at the very end of the text stays, and trimming
        // removes it.
        if (!line.empty() && line.back() == '\r' && end < text.size())
            line.remove_suffix(1);
        // Past the '\n'; after a final '\n' the loop ends without an empty last line.
        pos = end + 1;
        switch (classifyLine(line, inSection)) {
        case LineKind::Section: {
            // Set for a repeated header too, so its key lines still classify as keys but are
            // dropped while `current` is null.
            inSection = true;
            const std::string_view name = sectionName(line);
            std::string lower = normalName(name);
            // Compared by normalName: "[Main]" and "[ MAIN ]" are the same section.
            if (m_index.count(lower) != 0) {
                current = nullptr; // a section that stands twice: the first one counts
                break;
            }
            m_index.emplace(std::move(lower), m_sections.size());
            m_sections.push_back(Section{validUtf8(name), {}, {}});
            // Taken again after each push_back, since growing m_sections may move its elements.
            current = &m_sections.back();
            break;
        }
        case LineKind::Key: {
            if (!current)
                break;
            const std::string_view key = keyText(line);
            std::string lower = normalName(key);
            // A key that stands twice in one section keeps its first value.
            if (current->index.count(lower) != 0)
                break;
            current->index.emplace(std::move(lower), current->keys.size());
            // The value is stored unquoted but neither repaired nor limited; limiting happens at
            // read.
            current->keys.emplace_back(validUtf8(key), std::string(valueText(line)));
            break;
        }
        case LineKind::Other:
            break;
        }
    }
}

const ProfileIni::Section* ProfileIni::find(std::string_view section) const
{
    auto it = m_index.find(profile::normalName(section));
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

bool ProfileIni::hasSection(std::string_view section) const
{
    return find(section) != nullptr;
}

std::optional<std::string_view> ProfileIni::value(std::string_view section,
                                                  std::string_view key) const
{
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    auto it = s->index.find(profile::normalName(key));
    if (it == s->index.end())
        return std::nullopt;
    // A view into the stored value, valid as long as this object lives.
    return std::string_view(s->keys[it->second].second);
}

bool ProfileIni::hasKey(std::string_view section, std::string_view key) const
{
    return value(section, key).has_value();
}

std::string ProfileIni::readString(std::string_view section, std::string_view key,
                                   std::string_view def) const
{
    const auto v = value(section, key);
    // The default passes through limitedValue too, so an over-long default is cut the same way.
    return profile::limitedValue(v ? *v : def);
}

int ProfileIni::readInteger(std::string_view section, std::string_view key, int def) const
{
    const auto v = value(section, key);
    // An absent key gives `def` at once; a present one that does not parse gives it through
    // integerValue.
    return v ? profile::integerValue(*v, def) : def;
}

bool ProfileIni::readBool(std::string_view section, std::string_view key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> ProfileIni::sections() const
{
    std::vector<std::string> out;
    // One name per section, from its first header, in file order and spelled as there with invalid
    // bytes repaired.
    for (const Section& s : m_sections)
        out.push_back(s.name);
    return out;
}

std::vector<std::string> ProfileIni::keys(std::string_view section) const
{
    std::vector<std::string> out;
    if (const Section* s = find(section)) {
        for (const auto& kv : s->keys)
            out.push_back(kv.first);
    }
    return out;
}

} // namespace gf
