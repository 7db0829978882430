#include "player/playerargs.h"

namespace gf
{

namespace
{
// "/s", "\s", "-s", "/S", "/s:123" -> 's' and "123"; 0 for anything else.
QChar screenSaverSwitch(const QString& arg, QString* value)
{
    const QString a = arg.trimmed();
    if (a.size() < 2)
        return QChar();
    const QChar lead = a[0];
    if (lead != QLatin1Char('/') && lead != QLatin1Char('\\') && lead != QLatin1Char('-'))
        return QChar();
    if (a.size() > 2 && a[2] != QLatin1Char(':'))
        return QChar();
    *value = a.mid(3);
    return a[1].toLower();
}
} // namespace

PlayerCommand parsePlayerArguments(const QStringList& args)
{
    PlayerCommand c;
    if (args.isEmpty()) {
        c.mode = PlayerCommand::Mode::Configure;
        return c;
    }
    const QString& first = args[0];
    if (first == QLatin1String("--list")) {
        c.mode = args.size() == 1 ? PlayerCommand::Mode::List : PlayerCommand::Mode::Invalid;
        return c;
    }
    if (first == QLatin1String("--extract")) {
        if (args.size() == 2) {
            c.mode = PlayerCommand::Mode::Extract;
            c.argument = args[1];
        } else {
            c.argument = QStringLiteral("--extract needs one folder.");
        }
        return c;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        c.mode = PlayerCommand::Mode::Help;
        return c;
    }
    QString value;
    switch (screenSaverSwitch(first, &value).unicode()) {
    case 's':
        c.mode = PlayerCommand::Mode::Show;
        return c;
    case 'c':
        c.mode = PlayerCommand::Mode::Configure;
        c.argument = value;
        return c;
    case 'p':
        c.mode = PlayerCommand::Mode::PreviewMonitor;
        c.argument = !value.isEmpty() ? value : args.value(1);
        return c;
    default:
        break;
    }
    c.argument = QStringLiteral("Unknown argument %1.").arg(first);
    return c;
}

} // namespace gf
