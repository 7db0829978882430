#pragma once

#include "project/inistore.h"

#include <QObject>
#include <QString>
#include <memory>

namespace gf
{

class ProjectHistory;
class SceneList;

// The project being edited: the working project store (plain INI text in the private working
// folder, which always holds the latest change), whether it changed since it was created,
// opened or saved, the project file it came from, and its readme text file. Every window works
// on this one object; none keeps a copy of the settings.
class Project : public QObject
{
    Q_OBJECT
public:
    // Starts with a new project: a fresh working project file and no scenes. Throws gf::Error
    // when the working file cannot be replaced.
    explicit Project(QObject* parent = nullptr);
    // Removes the working project file and the preview player.
    ~Project() override;

    IniStore& store() { return *m_store; }
    const IniStore& store() const { return *m_store; }
    SceneList& scenes() { return *m_scenes; }
    const SceneList& scenes() const { return *m_scenes; }
    // The undo history of the changes since the project was created or opened.
    ProjectHistory& history() { return *m_history; }

    // The project changed since it was created, opened or saved (or an undo went back there).
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true);

    // The .sca file of the project; empty for a new project.
    QString path() const { return m_path; }
    // The text file the screen saver's settings window shows as its readme; empty until the
    // user first writes a readme for the project (or the opened project names one).
    QString readmeTextFile() const { return m_readmeTextFile; }
    void setReadmeTextFile(const QString& path) { m_readmeTextFile = path; }
    // The readme text file to write the user's text to: the project's, or a fresh one chosen
    // (and created) now.
    QString readmeTextFileToWrite();

    // Replaces the project by a new one: a fresh working file, no scenes, no path, unchanged.
    void startNew();
    // Replaces the project by the deciphered project file at path. The scene list is emptied;
    // the caller loads the pictures (storedPaths()). Nothing changes when the file cannot be
    // read. Throws gf::Error.
    void open(const QString& path);
    // Writes the project enciphered to path; path becomes the project's path and the project
    // is unchanged, but only once the file is complete. Throws gf::Error and then leaves the
    // old file, the path and the modified flag as they were.
    void saveTo(const QString& path);

signals:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    // The working project was replaced (New, Open): every setting may have changed.
    void replaced();

private:
    void reopenStore();
    void releaseReadmeTextFile();

    std::unique_ptr<IniStore> m_store;
    std::unique_ptr<SceneList> m_scenes;
    std::unique_ptr<ProjectHistory> m_history;
    bool m_modified = false;
    QString m_path;
    QString m_readmeTextFile;
};

} // namespace gf
