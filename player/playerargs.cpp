/*
 * Turns the program's arguments into a PlayerCommand using Qt strings. Every "--stats" is pulled
 * out first, wherever it stands, and the first remaining argument picks the mode. Named options
 * are matched exactly. Anything else goes to screenSaverSwitch() as a switch in the "/s" style.
 * Whatever matches neither becomes an Invalid command whose argument holds the reason. Window ids
 * come from parseWindowId(): from the next argument, from a value after a colon, or from the
 * environment text given for "-root" and "/s".
 */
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
    // A third character must be a colon, so "/s:123" passes, "/sx" gives 0, and "/s:" gives an
    // empty value.
    if (a.size() > 2 && a[2] != QLatin1Char(':'))
        return QChar();
    *value = a.mid(3);
    // The letter is lowered, so "/S" and "/s" pick the same mode.
    return a[1].toLower();
}

PlayerCommand invalid(const QString& why)
{
    PlayerCommand c;
    c.argument = why;
    return c;
}

// The window named by the environment, for a show started the way xscreensaver starts hacks.
void takeEnvironmentWindow(PlayerCommand& c, const QString& xscreensaverWindow)
{
    // A window already set is kept. Blank environment text leaves 0, which means a window of its
    // own.
    if (c.windowId == 0 && !xscreensaverWindow.trimmed().isEmpty())
        c.windowId = parseWindowId(xscreensaverWindow);
}
} // namespace

unsigned long long parseWindowId(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    unsigned long long id = 0;
    // Hexadecimal after a case-blind "0x" ("0x1A" gives 26), decimal otherwise. Text that does not
    // convert, a bare "0x" included, gives 0.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        id = t.mid(2).toULongLong(&ok, 16);
    else
        id = t.toULongLong(&ok, 10);
    return ok ? id : 0;
}

PlayerCommand parsePlayerArguments(const QStringList& given, const QString& xscreensaverWindow)
{
    QStringList args = given;
    // removeAll drops every "--stats", so the flag may stand anywhere and more than once.
    const bool stats = args.removeAll(QStringLiteral("--stats")) > 0;
    PlayerCommand c = [&]() -> PlayerCommand {
        PlayerCommand c;
        if (args.isEmpty()) {
            c.mode = PlayerCommand::Mode::Configure;
            return c;
        }
        const QString& first = args[0];
        if (first == QLatin1String("--list")) {
            // Nothing may follow "--list"; any extra argument makes the command Invalid with an
            // empty reason.
            c.mode = args.size() == 1 ? PlayerCommand::Mode::List : PlayerCommand::Mode::Invalid;
            return c;
        }
        if (first == QLatin1String("--extract")) {
            if (args.size() != 2)
                return invalid(QStringLiteral("--extract needs one folder."));
            c.mode = PlayerCommand::Mode::Extract;
            c.argument = args[1];
            return c;
        }
        if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
            c.mode = PlayerCommand::Mode::Help;
            return c;
        }
        if (first == QLatin1String("-root") || first == QLatin1String("--root")) {
            c.mode = PlayerCommand::Mode::Show;
            takeEnvironmentWindow(c, xscreensaverWindow);
            return c;
        }
        if (first == QLatin1String("-window-id") || first == QLatin1String("--window-id")) {
            // The id is read before the count is checked; args.value(1) is empty when the id is
            // missing, which parses to 0.
            c.windowId = parseWindowId(args.value(1));
            if (args.size() != 2 || c.windowId == 0)
                return invalid(QStringLiteral("-window-id needs a window id."));
            c.mode = PlayerCommand::Mode::Show;
            return c;
        }
        QString value;
        switch (screenSaverSwitch(first, &value).unicode()) {
        case 's':
            c.mode = PlayerCommand::Mode::Show;
            takeEnvironmentWindow(c, xscreensaverWindow);
            return c;
        case 'c':
            c.mode = PlayerCommand::Mode::Configure;
            c.argument = value;
            return c;
        case 'p':
            c.mode = PlayerCommand::Mode::PreviewMonitor;
            // The id may follow a colon ("/p:1234") or come as the next argument. With neither,
            // the preview has no window and is still valid.
            c.argument = !value.isEmpty() ? value : args.value(1);
            if (!c.argument.isEmpty()) {
                c.windowId = parseWindowId(c.argument);
                if (c.windowId == 0)
                    return invalid(QStringLiteral("/p needs a window id, not %1.").arg(c.argument));
            }
            return c;
        default:
            break;
        }
        return invalid(QStringLiteral("Unknown argument %1.").arg(first));
    }();
    // Set after the lambda, so every mode, Invalid included, carries the flag.
    c.stats = stats;
    return c;
}

} // namespace gf
