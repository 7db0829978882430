#pragma once

#include "app/modalrunner.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace gf::test
{

// Records every dialog the main window shows modally, by object name, and closes it instead of
// waiting for a user: first `onShow` may work the dialog (tick boxes, press buttons), then,
// unless that closed it already, the dialog is closed as its close box would close it.
// Installed for the lifetime of the object. Without one, test_app's global runner closes each
// dialog the same way, so no test waits.
class ModalDialogs
{
public:
    std::function<void(QDialog&)> onShow;
    QStringList shown;

    ModalDialogs()
    {
        m_previous = setModalRunner([this](QDialog& dialog) {
            shown << dialog.objectName();
            dialog.setResult(-1);
            dialog.show();
            if (onShow)
                onShow(dialog);
            if (dialog.isVisible())
                dialog.close();
            return dialog.result();
        });
    }
    ~ModalDialogs() { setModalRunner(m_previous); }
    ModalDialogs(const ModalDialogs&) = delete;
    ModalDialogs& operator=(const ModalDialogs&) = delete;

private:
    ModalRunner m_previous;
};

} // namespace gf::test
