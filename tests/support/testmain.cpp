// The main of every test program: an offscreen application object, so widget tests run
// without a display, and scripted prompts installed before any test runs.
#include "tests/support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound never goes through JACK (directly or through OpenAL) in the tests, nor in the
    // players they start: a player ended while it opens a JACK client leaves JACK's shared
    // database locked, and every later test that plays a sound would wait for ever.
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK",
                "jackaudiosink:NONE,jackaudiosrc:NONE,jackdeviceprovider:NONE,openalsink:NONE,"
                "openalsrc:NONE");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QString runtime = QDir::tempPath() + QStringLiteral("/gf-test-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    gf::test::ScriptedPrompts prompts;
    gf::setPrompts(&prompts);
    return RUN_ALL_TESTS();
}
