#pragma once

#include "platform/folders.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gf::test
{

// Points every folder of the tool (temporary, program, user data, desktop, runtime, working) at
// sub-folders of a fresh temporary folder for the lifetime of the object, fixes the screen
// at 1024 x 768 and clears the scripted prompts.
class TestFolders
{
public:
    TestFolders();
    ~TestFolders();

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    // A path inside the root; sub-folders are created as needed.
    QString path(const QString& relative) const;
    // Writes a file below the root and returns its path.
    QString writeFile(const QString& relative, const QByteArray& data) const;

private:
    QTemporaryDir m_dir;
    Folders m_previous;
};

// A gtest fixture holding TestFolders.
class FoldersTest : public ::testing::Test
{
protected:
    TestFolders dirs;
};

// Reads a whole file (empty when missing).
QByteArray readFile(const QString& path);

} // namespace gf::test
