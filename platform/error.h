#pragma once

#include <QString>
#include <stdexcept>

namespace gf
{

// A run-time error that reaches the user as a message box (or, on the command line, as a
// line on stderr). The text is what the user reads, so it names the file and the cause.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace gf
