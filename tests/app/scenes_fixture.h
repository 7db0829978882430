#pragma once

#include "app/mainwindow.h"
#include "app/startupstate.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "scenes/scenelistview.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <memory>

namespace gf::test
{

// A main window on a fresh temporary folder, with pictures made at run time.
class SceneWindowTest : public FoldersTest
{
protected:
    RecordingShell shell;
    std::unique_ptr<Project> model;
    std::unique_ptr<MainWindow> form;

    void SetUp() override
    {
        // No tip of the day in the way.
        IniStore(runsIniPath()).writeBool(ini::section::Tip, ini::key::ShowAtStart, false);
        model = std::make_unique<Project>();
        form = std::make_unique<MainWindow>(*model);
    }
    void TearDown() override
    {
        form.reset();
        model.reset();
    }

    IniStore& store() { return model->store(); }
    // The scene list as the window shows it: paths and thumbnails.
    QStringList paths() const { return model->scenes().paths(); }
    QList<QImage> thumbnails() const
    {
        QList<QImage> all;
        for (int i = 0; i < model->scenes().count(); ++i)
            all << model->scenes().thumbnail(i);
        return all;
    }
    // Runs a command as the user does: through its action in the menus.
    void trigger(const char* name)
    {
        QAction* a = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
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
        form->addImages();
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
