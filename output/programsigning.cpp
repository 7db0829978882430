/*
 * Signs a Windows program with Authenticode by running osslsigncode, which is found on the search
 * path, with arguments built from a SigningRequest. signProgram first checks that the request is
 * consistent and that its files exist. A typed password is written to an owner-only file inside a
 * temporary folder next to the output, and that folder is removed when the QTemporaryDir goes out
 * of scope. The process gets ten minutes; on a timeout, crash or non-zero exit the output is
 * deleted and an Error carries the tool's own reason. signProgramInPlace signs into a temporary
 * folder and then moves the result over the original.
 */
#include "output/programsigning.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace gf
{

namespace
{

// Signing a large screen saver hashes all of it; a time-stamp server may take its time.
constexpr int kSigningMilliseconds = 10 * 60 * 1000;

// A .pfx file, when given, takes the place of the certificate and key; the input and output always
// come last.
QStringList signArguments(const SigningRequest& s, const QString& input, const QString& output,
                          const QString& description)
{
    QStringList a{QStringLiteral("sign")};
    if (!s.pkcs12.isEmpty())
        a << QStringLiteral("-pkcs12") << s.pkcs12;
    else
        a << QStringLiteral("-certs") << s.certificate << QStringLiteral("-key") << s.key;
    // The password is read from its file, never shown on a command line.
    if (!s.passwordFile.isEmpty())
        a << QStringLiteral("-readpass") << s.passwordFile;
    a << QStringLiteral("-h") << QStringLiteral("sha256");
    if (!description.isEmpty())
        a << QStringLiteral("-n") << description;
    if (!s.timestampServer.isEmpty())
        a << QStringLiteral("-ts") << s.timestampServer;
    a << QStringLiteral("-in") << input << QStringLiteral("-out") << output;
    return a;
}

// What osslsigncode said, without its closing "Failed" and OpenSSL's internal lines.
QString reasonOf(QProcess& process)
{
    // Standard error comes before standard output, and the remaining lines are joined with spaces
    // into one sentence for the message.
    const QString said =
        QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput());
    QStringList lines;
    for (QString line : said.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line == QLatin1String("Failed") ||
            line.contains(QLatin1String(":error:")))
            continue;
        lines << line;
    }
    if (!lines.isEmpty())
        return lines.join(QLatin1Char(' '));
    // This is used only when the tool printed nothing useful; it reports a signal or the exit code
    // instead.
    return process.exitStatus() == QProcess::CrashExit
               ? QStringLiteral("osslsigncode was ended by a signal")
               : QStringLiteral("osslsigncode ended with code %1").arg(process.exitCode());
}

QString certificateName(const SigningRequest& s)
{
    return s.pkcs12.isEmpty() ? s.certificate : s.pkcs12;
}

} // namespace

QString osslsigncodeMissingText()
{
    return QStringLiteral(
        "Signing needs the osslsigncode program, which was not found. Install it (on Debian or "
        "Ubuntu: sudo apt install osslsigncode) and try again.");
}

void signProgram(const SigningRequest& signing, const QString& input, const QString& output,
                 const QString& description)
{
    // With neither a .pfx nor a key, the second check throws as well, naming the certificate
    // field.
    if (!signing.pkcs12.isEmpty() && !signing.certificate.isEmpty())
        throw Error(QStringLiteral("Sign with a .pfx file or with a certificate and its key, not "
                                   "with both."));
    if (signing.pkcs12.isEmpty() && signing.key.isEmpty())
        throw Error(QStringLiteral("Cannot sign with %1: its private key file is not given.")
                        .arg(signing.certificate));
    // Each given path must be an existing regular file before the tool starts, so a typo is
    // reported by its file name.
    for (const QString& file :
         {signing.pkcs12, signing.certificate, signing.key, signing.passwordFile}) {
        if (!file.isEmpty() && !QFileInfo(file).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(file));
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("osslsigncode"));
    if (program.isEmpty())
        throw Error(osslsigncodeMissingText());

    // A typed password goes to osslsigncode in a file only this user can read, never on its
    // command line, where every user sees it.
    SigningRequest s = signing;
    // The folder is created beside the output, on the same disk, whether or not a password was
    // typed; it is used only when one was.
    QTemporaryDir passwordFolder(
        QDir(QFileInfo(output).absolutePath()).filePath(QStringLiteral("password-XXXXXX")));
    if (!signing.password.isEmpty()) {
        if (!passwordFolder.isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                            .arg(QFileInfo(output).absolutePath(), passwordFolder.errorString()));
        // A typed password replaces any password file given in the request.
        s.passwordFile = passwordFolder.filePath(QStringLiteral("password"));
        QFile file(s.passwordFile);
        // Permissions are set before anything is written, so the password never sits in a file
        // others can read. It ends with a newline.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(signing.password.toUtf8() + '\n') < 0 || !file.flush())
            throw Error(
                QStringLiteral("Cannot write file %1: %2").arg(s.passwordFile, file.errorString()));
    }

    QProcess sign;
    sign.setProcessChannelMode(QProcess::SeparateChannels);
    // With standard input at the null device, a tool that asks for input gets end of file instead
    // of waiting.
    sign.setStandardInputFile(QProcess::nullDevice());
    sign.start(program, signArguments(s, input, output, description));
    if (!sign.waitForStarted())
        throw Error(osslsigncodeMissingText());
    sign.waitForFinished(kSigningMilliseconds);
    // waitForFinished returns after the time limit even when the tool is still running, so its
    // state is what tells a timeout apart.
    if (sign.state() != QProcess::NotRunning) {
        sign.kill();
        sign.waitForFinished();
        // Any partial output is removed, which keeps the promise that a failure leaves no
        // `output`.
        QFile::remove(output);
        throw Error(QStringLiteral("Cannot sign %1 with %2: osslsigncode did not finish within "
                                   "ten minutes.")
                        .arg(input, certificateName(signing)));
    }
    if (sign.exitStatus() != QProcess::NormalExit || sign.exitCode() != 0) {
        QFile::remove(output);
        throw Error(QStringLiteral("Cannot sign with %1: %2")
                        .arg(certificateName(signing), reasonOf(sign)));
    }
}

void signProgramInPlace(const SigningRequest& signing, const QString& path,
                        const QString& workFolder, const QString& description)
{
    QTemporaryDir work(QDir(workFolder).filePath(QStringLiteral("glimmerfold-signing-XXXXXX")));
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(workFolder, work.errorString()));
    // The signed copy keeps the original's file name, inside a fresh folder that is removed when
    // `work` goes out of scope.
    const QString signedCopy = work.filePath(QFileInfo(path).fileName());
    signProgram(signing, path, signedCopy, description);
    // QFile::rename does not overwrite an existing file, so the original is removed first.
    if (!QFile::remove(path) || !QFile::rename(signedCopy, path))
        throw Error(QStringLiteral("Cannot write file %1: the signed program cannot take its "
                                   "place.")
                        .arg(path));
}

} // namespace gf
