#pragma once

#include <stdexcept>
#include <string>

namespace gf
{

// A failure inside the show engine that the user is to read: a file that cannot be decoded, a
// screen saver that is damaged. The text names the cause in plain words (UTF-8); the caller
// adds the file's name where the engine does not know it, and turns it into its own error type
// (the tool's gf::Error, a player's message).
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

} // namespace gf
