#pragma once

#include <QString>

namespace gf
{

// A certificate to sign a Windows screen saver and installer with: a PKCS#12 file (.pfx, .p12)
// or a certificate and its private key (PEM or DER), the file that holds the password (of the
// .pfx, or of an encrypted key; none for a key without one) or the password itself, and a
// time-stamp server (RFC 3161) that vouches for the time of signing, so that the signature outlives
// the certificate.
struct SigningRequest {
    QString pkcs12;
    QString certificate;
    QString key;
    QString passwordFile;
    QString password; // typed in a window: handed to osslsigncode in a private file
    QString timestampServer;

    bool wanted() const { return !pkcs12.isEmpty() || !certificate.isEmpty(); }
};

// The text shown when the osslsigncode program is missing.
QString osslsigncodeMissingText();

// Signs the Windows program `input` into the new file `output` (which must not exist) with
// Authenticode, through the osslsigncode program, describing it by `description` (what Windows
// shows as the program's name when it asks whether to run it). Throws gf::Error with the reason
// (a wrong password, a certificate that cannot sign, osslsigncode missing) and leaves no
// `output`.
void signProgram(const SigningRequest& signing, const QString& input, const QString& output,
                 const QString& description);

// Signs `path` in place: the signed copy is made in `workFolder` and then replaces it.
void signProgramInPlace(const SigningRequest& signing, const QString& path,
                        const QString& workFolder, const QString& description);

} // namespace gf
