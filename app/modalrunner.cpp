/*
 * Keeps one process-wide runner in a function-local static. runModal calls it when it is
 * non-empty, else QDialog::exec. setModalRunner swaps it out.
 */
#include "app/modalrunner.h"

#include <QDialog>

#include <utility>

namespace gf
{

namespace
{
ModalRunner& currentRunner()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int runModal(QDialog& dialog)
{
    const ModalRunner& runner = currentRunner();
    return runner ? runner(dialog) : dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner)
{
    return std::exchange(currentRunner(), std::move(runner));
}

} // namespace gf
