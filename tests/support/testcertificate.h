#pragma once

#include <QString>

namespace gf::test
{

// A code-signing certificate made with openssl for one test: a certificate authority of its
// own, a signer's certificate and key issued by it, the same as a .pfx file locked with a
// password, and that password in a file. Made in `folder`, which must exist.
struct TestCertificate {
    QString caCertificate; // to verify signatures with
    QString certificate;
    QString key;
    QString pkcs12;
    QString passwordFile;
    QString wrongPasswordFile;
};

// Makes the certificate; a failure of openssl fails the test and leaves the paths empty.
TestCertificate makeTestCertificate(const QString& folder);

// Runs `program` with `arguments` and returns what it wrote (its output, then its errors);
// *code is its exit code, -1 when it did not start or end normally.
QString runProgram(const QString& program, const QStringList& arguments, int* code);

} // namespace gf::test
