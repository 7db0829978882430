/*
 * Builds one line about the missing display from DISPLAY and WAYLAND_DISPLAY, then installs a
 * message handler that swallows the platform plugin's messages and, on Qt's fatal message, prints
 * that line and exits. displayReady puts the earlier handler back. The line and the earlier
 * handler live in file-level state shared by the three functions.
 */
#include "platform/displaycheck.h"

#include "platform/cli.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gf
{

namespace
{

std::string g_program;
std::string g_line;
QtMessageHandler g_previous = nullptr;

void holdPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", g_line.c_str());
        std::fflush(stderr);
        // _Exit ends the process at once, without exit handlers or destructors, so nothing more is
        // printed after the line.
        std::_Exit(CliFailed);
    }
    // The platform plugin's own words about the display it could not open are held back;
    // everything else passes.
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    if (category.startsWith("qt.qpa"))
        return;
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

const char* noDisplayLine()
{
    return g_line.c_str();
}

void sayWhenThereIsNoDisplay(const char* program)
{
    g_program = program ? program : "";
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::string where;
    if (!x11.isEmpty())
        where = "the display " + x11.toStdString() + " cannot be opened";
    else if (!wayland.isEmpty())
        where = "the display " + wayland.toStdString() + " cannot be opened";
    else
        where = "no display is set (DISPLAY is empty)";
    g_line = g_program + ": cannot show anything: " + where + ".";
    g_previous = qInstallMessageHandler(holdPlatformMessages);
}

void displayReady()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

} // namespace gf
