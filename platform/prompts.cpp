#include "platform/prompts.h"

#include <QCoreApplication>

namespace gf
{

namespace
{
Prompts* g_prompts = nullptr;

QString applicationTitle()
{
    return QStringLiteral("Glimmerfold");
}
} // namespace

Prompts& prompts()
{
    Q_ASSERT_X(g_prompts, "prompts", "no prompts installed");
    return *g_prompts;
}

Prompts* setPrompts(Prompts* p)
{
    Prompts* old = g_prompts;
    g_prompts = p;
    return old;
}

void showInformation(const QString& text, const QString& title)
{
    prompts().message(Prompts::Kind::Information, title.isEmpty() ? applicationTitle() : title,
                      text, Prompts::Ok);
}

void showError(const QString& text, const QString& title)
{
    prompts().message(Prompts::Kind::Critical, title.isEmpty() ? applicationTitle() : title, text,
                      Prompts::Ok);
}

void showWarning(const QString& text, const QString& title)
{
    prompts().message(Prompts::Kind::Warning, title.isEmpty() ? applicationTitle() : title, text,
                      Prompts::Ok);
}

bool confirmOkCancel(const QString& text)
{
    return prompts().message(Prompts::Kind::Question, QStringLiteral("Confirm"), text,
                             Prompts::Ok | Prompts::Cancel) == Prompts::Ok;
}

QString toQtFilter(const QString& filter)
{
    // Qt shows a filter line as it is and takes the patterns from its last "(...)", split at
    // spaces. A label that ends in its own pattern list ("All Formats(*.gif;*.jpg)") is shown
    // once, with that list written the way Qt reads it; any other label gets the patterns
    // appended.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList lines;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const int open = label.lastIndexOf(QLatin1Char('('));
        if (label.endsWith(QLatin1Char(')')) && open >= 0)
            lines << label.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
        else
            lines << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    if (lines.isEmpty() && !filter.isEmpty())
        lines << filter;
    return lines.join(QStringLiteral(";;"));
}

QString soundFileFilter()
{
    return QStringLiteral(
        "All Sound Files(*.mp3;*.wav;*.mid;*.ogg;*.flac;*.opus)|"
        "*.mp3;*.wav;*.mid;*.ogg;*.flac;*.opus|MP3 File(*.mp3)|*.mp3|WAV File(*.wav)|*.wav|"
        "Midi File(*.mid)|*.mid|OGG File(*.ogg)|*.ogg|FLAC File(*.flac)|*.flac|"
        "Opus File(*.opus)|*.opus");
}

} // namespace gf
