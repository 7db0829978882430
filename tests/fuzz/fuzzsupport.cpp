#include "tests/fuzz/fuzzsupport.h"

#include "platform/folders.h"
#include "project/inistore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace gf::fuzz
{

namespace
{
QTemporaryDir* g_root = nullptr;
int g_argc = 1;
char g_name[] = "fuzz";
char* g_argv[] = {g_name, nullptr};
} // namespace

void initialize(bool gui)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (gui)
        new QGuiApplication(g_argc, g_argv);
    else
        new QCoreApplication(g_argc, g_argv);
    g_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/gf-fuzz-XXXXXX"));
    std::atexit([] { delete g_root; }); // libFuzzer ends the run with exit()
    const QString root = g_root->path() + QLatin1Char('/');
    Folders f;
    f.temp = root + QStringLiteral("tmp/");
    f.program = root + QStringLiteral("program/");
    f.userData = root + QStringLiteral("userdata/");
    f.userDesktop = root + QStringLiteral("share/");
    f.runtime = root + QStringLiteral("runtime/");
    f.working = root + QStringLiteral("working/");
    for (const QString& d : {f.temp, f.program, f.userData, f.userDesktop, f.runtime, f.working})
        QDir().mkpath(d);
    for (const QString& d : {f.runtime, f.working})
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setFolders(f);
}

QString path(const QString& name)
{
    return folders().temp + name;
}

QString writeInput(const QString& name, const QByteArray& bytes)
{
    const QString p = path(name);
    IniStore::removeFile(p);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write the input file", QFile::encodeName(p));
    return p;
}

void fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "FINDING: %s %s\n", what, detail.toHex(' ').left(400).constData());
    std::abort();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace gf::fuzz
