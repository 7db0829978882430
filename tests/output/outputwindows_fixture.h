#pragma once

#include "output/stubfile.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"
#include "tests/support/modalwait.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace gf::test
{

// A project on fresh folders with stand-in player and installer stubs beside the program, for
// the building wizard and the customisation dialogs.
class OutputWindowsTest : public FoldersTest
{
protected:
    RecordingShell shell;
    std::unique_ptr<Project> model;
    QByteArray playerImage = QByteArray("\x7f"
                                        "ELF-player ") +
                             QByteArray(100, 'P');
    QByteArray setupImage = QByteArray("\x7f"
                                       "ELF-setup ") +
                            QByteArray(80, 'S');

    void SetUp() override
    {
        dirs.writeFile(QStringLiteral("program/SS.dat"), packStub(playerImage));
        dirs.writeFile(QStringLiteral("program/ST.dat"), packStub(setupImage));
        model = std::make_unique<Project>();
    }
    void TearDown() override { model.reset(); }

    ScriptedPrompts& prompts() { return scriptedPrompts(); }
    IniStore& store() { return model->store(); }

    // A w x h bitmap of one colour.
    QString picture(const QString& name, QColor colour = Qt::red, int w = 40, int h = 30)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString p = dirs.path("pics/" + name);
        img.save(p, "BMP");
        return p;
    }
    // Scenes in the store, one per picture path.
    void scenes(const QStringList& pictures)
    {
        for (int n = 0; n < pictures.size(); ++n)
            store().writeString(ini::section::Pictures, ini::sceneKey(n, ini::SceneKey::Path),
                                pictures[n]);
        store().writeInteger(ini::section::Picture, ini::key::ImageCount, int(pictures.size()));
    }

    template <class T> static T* child(const QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(const QWidget* w, const char* name)
    {
        if (auto* b = child<QAbstractButton>(w, name))
            b->click();
    }
    // Runs `action` on the next modal dialog once it shows (it must close it); a dialog that
    // does not come, or stays open, fails the test instead of hanging it.
    static void whenModal(std::function<void(QDialog*)> action)
    {
        gf::test::whenModal(std::move(action));
    }
};

} // namespace gf::test
