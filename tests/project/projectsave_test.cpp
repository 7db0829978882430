// Saving a project into a folder that another program (or the user) made read-only after the
// project was opened. As root chmod stops no write, so each save runs as another user.
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectcipher.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/support/otheruser.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::ChildReport;
using gf::test::readFile;

namespace
{

// Read and enter for everyone, and write for nobody.
constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kFolder = kReadOnlyFolder | QFile::WriteOwner;
constexpr QFile::Permissions kReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kFile = kReadOnlyFile | QFile::WriteOwner;

// Hidden and system entries are listed too, so any file a failed save left behind in the folder
// would show up.
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class ProjectSaveTest : public gf::test::FoldersTest
{
};

TEST_F(ProjectSaveTest, AFolderThatTurnsReadOnlyAfterOpeningKeepsTheOldFileAndTheChanges)
{
    // The cause names what cannot be written: the file, or the folder it would be made in.
    struct Case {
        const char* what;
        bool folderReadOnly;
        bool fileReadOnly;
        const char* cause;
    };
    // A read-only file gives the file message even when the folder is read-only too. Only a
    // read-only folder with a writable file gives the folder message, with the system's reason.
    const Case cases[] = {
        {"the folder and the file read-only", true, true, "Existing file FILE is not writable"},
        {"only the folder read-only", true, false,
         "the folder FOLDER cannot be written (Permission denied)"},
        {"only the file read-only", false, true, "Existing file FILE is not writable"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate folder for each case keeps one case's permissions from affecting the next;
        // the trailing slash lets the file name be appended.
        const QString folder = dirs.path(QStringLiteral("shows%1/").arg(++n));
        const QString sca = folder + QStringLiteral("beach.sca");
        Project project;
        project.store().writeString(section::CustomizeSettingDlg, key::Author, "Before");
        // Saving and then opening makes sca the project's path, and `before` holds the bytes that
        // must survive the refused save.
        project.saveTo(sca);
        project.open(sca);
        const QByteArray before = readFile(sca);
        // The user changes the project; then the folder turns read-only.
        project.store().writeString(section::CustomizeSettingDlg, key::Author, "After");
        // The modified mark must survive the refused save, and the child checks it.
        project.setModified();
        gf::test::handToOtherUser(dirs.root());
        QFile::setPermissions(folder, c.folderReadOnly ? kReadOnlyFolder : kFolder);
        QFile::setPermissions(sca, c.fileReadOnly ? kReadOnlyFile : kFile);

        // Child exit codes: 1 means the save went through, 2 means the project lost its modified
        // mark or its path, 3 means the old file changed, and 0 means all was kept.
        const ChildReport refused = gf::test::runAsOtherUser([&](QByteArray& text) {
            try {
                project.saveTo(sca);
                text = "saved";
                return 1;
            } catch (const Error& e) {
                text = e.text().toUtf8();
            }
            if (!project.isModified() || project.path() != sca)
                return 2;
            // The old file is whole, and its user can still read it.
            return readWholeFile(sca) == before ? 0 : 3;
        });
        EXPECT_EQ(refused.code, 0) << refused.text.toStdString();
        // FILE becomes the file path and FOLDER the folder's absolute path before comparing with
        // the error text.
        const QString cause = QString::fromLatin1(c.cause)
                                  .replace("FILE", sca)
                                  .replace("FOLDER", QDir(folder).absolutePath());
        EXPECT_EQ(refused.text.toStdString(),
                  QString("Cannot create file " + sca + ": " + cause).toStdString());
        EXPECT_EQ(readFile(sca), before);
        // Only the project file may remain; no temporary file from the refused attempt.
        EXPECT_EQ(everythingIn(folder), QStringList{"beach.sca"});

        // Writable again: the same save goes through.
        QFile::setPermissions(folder, kFolder);
        QFile::setPermissions(sca, kFile);
        // Exit codes: 1 means the save threw, with its message passed back, 2 means it left the
        // project still modified, and 0 means it saved cleanly.
        const ChildReport saved = gf::test::runAsOtherUser([&](QByteArray& text) {
            try {
                project.saveTo(sca);
            } catch (const Error& e) {
                text = e.text().toUtf8();
                return 1;
            }
            return project.isModified() ? 2 : 0;
        });
        EXPECT_EQ(saved.code, 0) << saved.text.toStdString();
        // The saved file is ciphered. Deciphered, it shows the new author and equals the working
        // project file byte for byte.
        EXPECT_TRUE(decipher(readFile(sca)).contains("Author=After"));
        EXPECT_EQ(decipher(readFile(sca)), readFile(workingProjectFile()));
        EXPECT_EQ(everythingIn(folder), QStringList{"beach.sca"});
    }
}
