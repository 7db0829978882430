/*
 * Builds a throwaway code-signing setup by running the openssl command line four times in a row,
 * each step reading files that earlier steps wrote in the target folder. runProgram is the shared
 * process helper. openssl() wraps it and turns a non-zero exit into a non-fatal test failure that
 * shows the command and its output. makeTestCertificate fills the result's paths only after every
 * step has succeeded.
 */
#include "tests/support/testcertificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace gf::test
{

QString runProgram(const QString& program, const QStringList& arguments, int* code)
{
    QProcess p;
    // Standard input is the null device, so a program that asks for a pass phrase reads end of
    // input instead of hanging until the timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // waitForStarted uses Qt's default wait. A run that fails to start, takes longer than two
    // minutes or crashes gets code -1, and whatever output was captured is still returned.
    const bool ended = p.waitForStarted() && p.waitForFinished(120000);
    *code = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

namespace
{

bool openssl(const QStringList& arguments)
{
    int code = 0;
    const QString said = runProgram(QStringLiteral("openssl"), arguments, &code);
    EXPECT_EQ(code, 0) << "openssl " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                       << said.toStdString();
    return code == 0;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size()) << path.toStdString();
}

} // namespace

TestCertificate makeTestCertificate(const QString& folder)
{
    const QDir dir(folder);
    TestCertificate c;
    const QString caKey = dir.filePath(QStringLiteral("ca.key"));
    const QString ca = dir.filePath(QStringLiteral("ca.pem"));
    const QString key = dir.filePath(QStringLiteral("signer.key"));
    const QString request = dir.filePath(QStringLiteral("signer.csr"));
    const QString certificate = dir.filePath(QStringLiteral("signer.pem"));
    const QString extensions = dir.filePath(QStringLiteral("signer.ext"));
    const QString pkcs12 = dir.filePath(QStringLiteral("signer.pfx"));
    const QString password = dir.filePath(QStringLiteral("password.txt"));
    const QString wrong = dir.filePath(QStringLiteral("wrong-password.txt"));
    // openssl never reads the wrong-password file; it is written only so the caller has a bad pass
    // phrase at hand.
    writeText(password, "a test's own password\n");
    writeText(wrong, "not the password\n");
    writeText(extensions, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=codeSigning\n");
    const QString days = QStringLiteral("2");
    // The && chain stops at the first failing step, so no later step runs on missing inputs. The
    // steps are: a self-signed CA with an unencrypted key (-nodes), valid for two days; a signer
    // key and request; the request signed by the CA with the code-signing extensions and serial 2;
    // and finally key, certificate and CA certificate bundled into a .pfx, with openssl reading
    // the password from the password file.
    const bool made =
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 caKey, QStringLiteral("-out"), ca, QStringLiteral("-days"), days,
                 QStringLiteral("-subj"), QStringLiteral("/CN=Glimmerfold Test CA"),
                 QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                 QStringLiteral("-addext"),
                 QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
        openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                 request, QStringLiteral("-subj"),
                 QStringLiteral("/CN=Glimmerfold Test Signer")}) &&
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                 QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey,
                 QStringLiteral("-set_serial"), QStringLiteral("2"), QStringLiteral("-days"), days,
                 QStringLiteral("-extfile"), extensions, QStringLiteral("-out"), certificate}) &&
        openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), key,
                 QStringLiteral("-in"), certificate, QStringLiteral("-certfile"), ca,
                 QStringLiteral("-out"), pkcs12, QStringLiteral("-passout"),
                 QStringLiteral("file:") + password});
    // On failure every path in the result stays empty.
    if (!made)
        return c;
    c.caCertificate = ca;
    c.certificate = certificate;
    c.key = key;
    c.pkcs12 = pkcs12;
    c.passwordFile = password;
    c.wrongPasswordFile = wrong;
    return c;
}

} // namespace gf::test
