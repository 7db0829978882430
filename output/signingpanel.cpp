/*
 * Builds the signing box of the build wizard's output page: a check box and, under it, a grid of
 * certificate, key, password and time-stamp fields that is hidden while the box is clear. update()
 * keeps the grid's visibility and the key row's enabled state in step with the box and the
 * certificate path, then emits changed(). Key edits emit changed() directly. request() turns the
 * fields into a SigningRequest, filling either pkcs12 or certificate and key according to the
 * certificate's suffix.
 */
#include "output/signingpanel.h"

#include "platform/prompts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace gf
{

namespace
{

// A path field with its "..." button.
QWidget* pathRow(QLineEdit* edit, QToolButton* button)
{
    // With no margins the row lines up with the grid's other cells; the edit's stretch of 1 gives
    // it all spare width.
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(edit, 1);
    l->addWidget(button);
    return row;
}

QToolButton* chooseButton(const char* name)
{
    auto* b = new QToolButton;
    // The object name lets the button be found by name, for example with findChild.
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

SigningPanel::SigningPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SigningPanel"));
    m_sign = new QCheckBox(QStringLiteral("Sign with a certificate"));
    m_sign->setObjectName(QStringLiteral("SignCheckBox"));
    m_sign->setToolTip(QStringLiteral(
        "A signed screen saver and installer tell Windows who made them: SmartScreen and "
        "virus scanners trust them more. Signing needs the osslsigncode program."));

    m_fields = new QWidget;
    m_fields->setObjectName(QStringLiteral("SigningFields"));
    m_certificate = new QLineEdit;
    m_certificate->setObjectName(QStringLiteral("CertificateEdit"));
    m_certificate->setPlaceholderText(QStringLiteral(".pfx or .p12 file, or a certificate file"));
    auto* certificateButton = chooseButton("CertificateButton");
    m_key = new QLineEdit;
    m_key->setObjectName(QStringLiteral("KeyEdit"));
    auto* keyButton = chooseButton("KeyButton");
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("PasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_timestamp = new QLineEdit;
    m_timestamp->setObjectName(QStringLiteral("TimestampEdit"));
    m_timestamp->setPlaceholderText(
        QStringLiteral("optional, such as http://timestamp.digicert.com"));

    auto* grid = new QGridLayout(m_fields);
    // The left margin of 20 indents the fields under the check box.
    grid->setContentsMargins(20, 0, 0, 0);
    // The "&" marks the mnemonic letter, and the buddy takes the focus: Alt+E goes to the
    // certificate field.
    auto* certificateLabel = new QLabel(QStringLiteral("C&ertificate:"));
    certificateLabel->setBuddy(m_certificate);
    grid->addWidget(certificateLabel, 0, 0);
    grid->addWidget(pathRow(m_certificate, certificateButton), 0, 1);
    m_keyLabel = new QLabel(QStringLiteral("Private &key:"));
    m_keyLabel->setBuddy(m_key);
    // The whole row is kept, so that update() can enable or disable the key edit and its button
    // together.
    m_keyRow = pathRow(m_key, keyButton);
    grid->addWidget(m_keyLabel, 1, 0);
    grid->addWidget(m_keyRow, 1, 1);
    auto* passwordLabel = new QLabel(QStringLiteral("Pass&word:"));
    passwordLabel->setBuddy(m_password);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(m_password, 2, 1);
    auto* timestampLabel = new QLabel(QStringLiteral("&Time-stamp server:"));
    timestampLabel->setBuddy(m_timestamp);
    grid->addWidget(timestampLabel, 3, 0);
    grid->addWidget(m_timestamp, 3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sign);
    layout->addWidget(m_fields);

    // A change to the certificate goes through update(), because its suffix decides whether the
    // key row is enabled. A change to the key only affects completeness.
    connect(m_sign, &QCheckBox::toggled, this, &SigningPanel::update);
    connect(m_certificate, &QLineEdit::textChanged, this, &SigningPanel::update);
    connect(m_key, &QLineEdit::textChanged, this, &SigningPanel::changed);
    connect(certificateButton, &QToolButton::clicked, this, &SigningPanel::chooseCertificate);
    connect(keyButton, &QToolButton::clicked, this, &SigningPanel::chooseKey);
    // Brings the fields in line with the starting state of the box before the panel is first
    // shown.
    update();
}

bool SigningPanel::isPkcs12(const QString& path)
{
    // The suffix is compared in lower case, so "Signer.PFX" also counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pfx") || suffix == QLatin1String("p12");
}

bool SigningPanel::wanted() const
{
    // A disabled panel is never wanted, even when its box is still ticked.
    return isEnabled() && m_sign->isChecked();
}

bool SigningPanel::complete() const
{
    const QString certificate = m_certificate->text().trimmed();
    if (certificate.isEmpty())
        return false;
    // Example: "a.pem" with an empty key gives false, while "a.p12" gives true whatever the key
    // holds.
    return isPkcs12(certificate) || !m_key->text().trimmed().isEmpty();
}

SigningRequest SigningPanel::request() const
{
    SigningRequest r;
    // When signing is not wanted, a default SigningRequest is returned.
    if (!wanted())
        return r;
    const QString certificate = m_certificate->text().trimmed();
    if (isPkcs12(certificate)) {
        // For a .pfx or .p12, anything in the key field is ignored.
        r.pkcs12 = certificate;
    } else {
        r.certificate = certificate;
        r.key = m_key->text().trimmed();
    }
    // The password is taken untrimmed, because spaces may belong to it.
    r.password = m_password->text();
    r.timestampServer = m_timestamp->text().trimmed();
    return r;
}

void SigningPanel::chooseCertificate()
{
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Certificate");
    dialog.filter = QStringLiteral(
        "Certificates (*.pfx;*.p12;*.pem;*.crt;*.cer;*.spc)|*.pfx;*.p12;*.pem;*.crt;*.cer;*.spc|"
        "All files (*.*)|*.*");
    dialog.directory = m_certificate->text();
    // Only the first chosen file is used, and cancelling the dialog leaves the field as it was.
    const QStringList chosen = prompts().openFiles(dialog);
    if (!chosen.isEmpty())
        m_certificate->setText(chosen.front());
}

void SigningPanel::chooseKey()
{
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Private key");
    dialog.filter = QStringLiteral("Private keys (*.key;*.pem;*.pvk;*.der)|*.key;*.pem;*.pvk;*.der|"
                                   "All files (*.*)|*.*");
    // The key dialog starts at the key's path, or at the certificate's when the key is empty.
    dialog.directory = m_key->text().isEmpty() ? m_certificate->text() : m_key->text();
    const QStringList chosen = prompts().openFiles(dialog);
    if (!chosen.isEmpty())
        m_key->setText(chosen.front());
}

void SigningPanel::update()
{
    m_fields->setVisible(m_sign->isChecked());
    // A .pfx holds its key: the key's row is for a certificate file alone.
    const bool needsKey = !isPkcs12(m_certificate->text().trimmed());
    m_keyLabel->setEnabled(needsKey);
    m_keyRow->setEnabled(needsKey);
    emit changed();
}

} // namespace gf
