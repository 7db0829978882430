#pragma once

#include "output/programsigning.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace gf
{

// "Sign with a certificate" on the building wizard's output page: a .pfx (with its password)
// or a certificate and its private key, and an optional time-stamp server. The fields show
// only while the box is ticked; the box is offered for Windows programs only.
class SigningPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SigningPanel(QWidget* parent = nullptr);

    // Whether signing is asked for.
    bool wanted() const;
    // Whether what is filled in can be tried: a certificate, and its key unless it is a .pfx.
    bool complete() const;
    // The signing as filled in (nothing when it is not asked for).
    SigningRequest request() const;
    // A .pfx or .p12 file carries its key; a certificate file needs one beside it.
    static bool isPkcs12(const QString& path);

signals:
    void changed();

private:
    void chooseCertificate();
    void chooseKey();
    void update();

    QCheckBox* m_sign = nullptr;
    QWidget* m_fields = nullptr;
    QLineEdit* m_certificate = nullptr;
    QLabel* m_keyLabel = nullptr;
    QLineEdit* m_key = nullptr;
    QWidget* m_keyRow = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_timestamp = nullptr;
};

} // namespace gf
