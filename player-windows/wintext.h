#pragma once

#include <string>

namespace gf
{

// UTF-8 (the engine's texts) to UTF-16 (Windows' wide calls) and back.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

// Line ends as an edit box of Windows shows them: CR LF for every CR, LF or CR LF.
std::string windowsLineEnds(const std::string& text);

// The text of a Windows error code ("Access is denied."), without the line end.
std::string systemErrorText(unsigned long code);

} // namespace gf
