// The tool's message boxes open on the window the user works in.
#include "app/qtprompts.h"
#include "tests/support/modalwait.h"
#include "tests/support/testfolders.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

class PromptOwnerTest : public FoldersTest
{
protected:
    QtPrompts qt;
    Prompts* previous = nullptr;
    void SetUp() override { previous = setPrompts(&qt); }
    void TearDown() override { setPrompts(previous); }
};

// An error that reaches a modal dialog (a wizard whose build ends on another thread) while the
// main window is the active one opens on the dialog, not beside the main window.
TEST_F(PromptOwnerTest, ABoxOpensOnTheModalDialogEvenWhenAnotherWindowIsActive)
{
    QMainWindow main;
    main.show();
    QDialog wizard(&main);
    wizard.setModal(true);
    wizard.show();
    QApplication::setActiveWindow(&main);

    QWidget* owner = nullptr;
    whenModal([&](QDialog* box) {
        owner = box->parentWidget();
        box->reject();
    });
    showError(QStringLiteral("Cannot create file /nowhere/show.scr: No such file or directory"));
    EXPECT_EQ(owner, &wizard);
}

} // namespace
} // namespace gf::test
