#include "platform/error.h"
#include "platform/folders.h"
#include "project/project.h"
#include "project/workingfiles.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gf;

namespace
{

class WorkingFilesTest : public gf::test::FoldersTest
{
protected:
    QString runtime = dirs.path("run/");
    QString temp = dirs.path("shared-tmp/");
    QString cache = dirs.path("home/.cache/");
    QString tempCandidate() const { return temp + QStringLiteral("glimmerfold-%1").arg(geteuid()); }

    static int mode(const QString& path)
    {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 0777);
    }
};

TEST_F(WorkingFilesTest, TheFirstCandidateThatCanBePrivateIsTaken)
{
    QDir().mkpath(runtime);
    QDir().mkpath(temp);
    // The runtime folder when there is one, made private.
    EXPECT_EQ(privateFolder(runtime, temp, cache), runtime + "glimmerfold/");
    EXPECT_EQ(mode(runtime + "glimmerfold"), 0700);
    // Without it, a folder of our own in the temporary folder.
    EXPECT_EQ(privateFolder(QString(), temp, cache), tempCandidate() + "/");
    EXPECT_EQ(mode(tempCandidate()), 0700);
    // A folder of ours that others could enter is closed first.
    ASSERT_EQ(::chmod(QFile::encodeName(tempCandidate()).constData(), 0755), 0);
    EXPECT_EQ(privateFolder(QString(), temp, cache), tempCandidate() + "/");
    EXPECT_EQ(mode(tempCandidate()), 0700);
}

TEST_F(WorkingFilesTest, TrapsInTheSharedTemporaryFolderAreNeverUsed)
{
    QDir().mkpath(temp);
    const QString elsewhere = dirs.path("elsewhere/");
    QDir().mkpath(elsewhere);
    // A link put in the folder's place, then a plain file: the cache folder is taken instead.
    ASSERT_TRUE(QFile::link(elsewhere, tempCandidate()));
    EXPECT_EQ(privateFolder(QString(), temp, cache), cache + "glimmerfold/");
    QFile::remove(tempCandidate());
    dirs.writeFile("shared-tmp/" + QFileInfo(tempCandidate()).fileName(), "a trap");
    EXPECT_EQ(privateFolder(QString(), temp, cache), cache + "glimmerfold/");
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // A folder that belongs to somebody else (only root can make one here).
    if (geteuid() == 0) {
        QFile::remove(tempCandidate());
        QDir().mkpath(tempCandidate());
        ASSERT_EQ(::chown(QFile::encodeName(tempCandidate()).constData(), 65534, 65534), 0);
        EXPECT_EQ(privateFolder(QString(), temp, cache), cache + "glimmerfold/");
    }

    // Nothing usable at all: no folder, and the working files say why.
    EXPECT_EQ(privateFolder(QString(), QString(), QString()), QString());
}

TEST_F(WorkingFilesTest, WithoutAPrivateFolderTheProjectCannotStartAndSaysWhy)
{
    Folders f = folders();
    f.working.clear();
    setFolders(f);
    try {
        Project project;
        FAIL() << "a project started without a working folder";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("No private working folder")) << e.what();
    }
}

TEST_F(WorkingFilesTest, ASecondUserStartsBesideTheFirstOnesFiles)
{
    // The first user's working project lies in the shared temporary folder under the old
    // fixed name, and cannot be deleted by us (here: a folder with something in it).
    QDir().mkpath(temp + "globalscreensaverini.ini/held");
    QDir().mkpath(temp + "previewscreensaver.scr");
    Folders f = folders();
    f.temp = temp;
    f.working = privateFolder(QString(), temp, cache);
    ASSERT_FALSE(f.working.isEmpty());
    setFolders(f);

    Project project;
    EXPECT_EQ(workingProjectFile(), tempCandidate() + "/globalscreensaverini.ini");
    EXPECT_EQ(mode(tempCandidate()), 0700);
    EXPECT_TRUE(QFileInfo(workingProjectFile()).isFile());
    EXPECT_TRUE(QFileInfo(temp + "globalscreensaverini.ini/held").isDir());
}

} // namespace

namespace
{

class ReadmeFileTest : public gf::test::FoldersTest
{
};

TEST_F(ReadmeFileTest, AChosenReadmeFileIsCreatedSoTheNextChoiceDiffers)
{
    const QString first = chooseReadmeTextFile();
    EXPECT_TRUE(first.endsWith("/program/1.txt"));
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_EQ(QFileInfo(first).size(), 0);
    EXPECT_TRUE(chooseReadmeTextFile().endsWith("/program/2.txt"));
}

TEST_F(ReadmeFileTest, OnlyNumberedTextFilesInTheReadmeFoldersAreAccepted)
{
    const struct {
        QString path;
        bool accepted;
    } cases[] = {
        {folders().program + "1.txt", true},
        {folders().program + "42.txt", true},
        {folders().userData + "3.txt", true},
        {folders().program + "0.txt", false},
        {folders().program + "01.txt", false},
        {folders().program + "readme.txt", false},
        {folders().program + "1.txt.sh", false},
        {folders().program + "sub/1.txt", false},
        {folders().program + "sub/../../1.txt", false},
        {dirs.path("elsewhere/1.txt"), false},
        {"/etc/passwd", false},
        {"1.txt", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isReadmeTextFile(c.path), c.accepted) << c.path.toStdString();
}

TEST_F(ReadmeFileTest, AnOpenedProjectNamingAnotherFileKeepsNoneOfIt)
{
    const QString outside = dirs.writeFile("elsewhere/7.txt", "someone else's file");
    const QString sca = dirs.path("projects/shared.sca");
    {
        Project project;
        project.setReadmeTextFile(outside);
        project.saveTo(sca);
    }
    Project project;
    project.open(sca);
    EXPECT_TRUE(project.readmeTextFile().isEmpty());
    EXPECT_EQ(gf::test::readFile(outside), QByteArray("someone else's file"));
    // Saved again, the project no longer names the other file.
    project.saveTo(sca);
    EXPECT_FALSE(project.store().valueExists("Readme", "ReadmeFile"));

    // One of the tool's own readme files is taken as it is.
    const QString own = dirs.writeFile("program/5.txt", "text");
    project.setReadmeTextFile(own);
    project.saveTo(sca);
    Project again;
    again.open(sca);
    EXPECT_EQ(again.readmeTextFile(), own);
}

TEST_F(ReadmeFileTest, AReadmeFileIsMadeOnlyWhenTheUserWritesOne)
{
    QString written;
    {
        // Starting and ending the tool leaves no file, also when it is killed before the end.
        Project project;
        EXPECT_TRUE(project.readmeTextFile().isEmpty());
        project.startNew();
        EXPECT_TRUE(project.readmeTextFile().isEmpty());
        EXPECT_TRUE(QDir(folders().program).entryList({"*.txt"}, QDir::Files).isEmpty());
    }
    {
        Project project;
        written = project.readmeTextFileToWrite();
        EXPECT_TRUE(written.endsWith("/program/1.txt"));
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept\n");
        f.close();
        project.startNew();
        EXPECT_NE(project.readmeTextFile(), written);
    }
    EXPECT_EQ(gf::test::readFile(written), QByteArray("kept\n"));
}

} // namespace
