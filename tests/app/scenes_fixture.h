#pragma once

#include "app/Unit1.h"
#include "app/globalval.h"
#include "app/startupstate.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <memory>

namespace gf::test
{

// A main window on a fresh temporary folder, with pictures made at run time.
class SceneWindowTest : public FoldersTest
{
protected:
    RecordingShell shell;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        // No tip of the day in the way.
        IniStore(runsIniPath()).writeBool(ini::section::Tip, ini::key::ShowAtStart, false);
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { form.reset(); }

    IniStore& store() { return form->store(); }
    ScriptedPrompts& prompts() { return scriptedPrompts(); }

    // A w x h bitmap of one colour.
    QString picture(const QString& name, QColor colour = Qt::red, int w = 40, int h = 30)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString p = dirs.path("pics/" + name);
        img.save(p, "BMP");
        return p;
    }
    QString corrupt(const QString& name)
    {
        return dirs.writeFile("pics/" + name, "this is not a picture at all");
    }

    // Adds pictures through the picture dialog.
    void add(const QStringList& files)
    {
        prompts().answerOpen(files);
        form->AddNewImage1Click();
    }
    // n pictures of distinct colours, named s0.bmp ...
    QStringList addScenes(int n)
    {
        QStringList files;
        for (int i = 0; i < n; ++i)
            files << picture(QStringLiteral("s%1.bmp").arg(i), QColor(40 * i, 255 - 40 * i, 90));
        add(files);
        return files;
    }

    QString sceneValue(int n, ini::SceneKey k)
    {
        return store().readString(ini::section::Pictures, ini::sceneKey(n, k), "<none>");
    }
    int imageCount()
    {
        return store().readInteger(ini::section::Picture, ini::key::ImageCount, -1);
    }
};

} // namespace gf::test
