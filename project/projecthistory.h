#pragma once

#include "project/inistore.h"
#include "project/scenelist.h"

#include <QObject>
#include <QString>
#include <deque>

namespace gf
{

class Project;

// One step of the undo history: what one command changed in the project, named for the Edit
// menu ("Delete Scene 4"). The working project store's lines, as written and as they stood
// before, and the scene list's pictures.
struct ProjectStep {
    QString label;
    // Steps of one live edit (a slider dragged) carry the same key and merge into one.
    QString mergeKey;
    IniChange store;
    SceneListChange scenes;
    qint64 bytes = 0;

    bool isEmpty() const { return store.isEmpty() && scenes.empty(); }
};

// The project's undo history. Every change to the working project is recorded where it is
// made, in the store (line by line) and the scene list; a command names what it changes with a
// ProjectEdit, and what it recorded becomes one step. A change made outside any edit becomes
// a step of its own ("Change") before the next step, undo, redo or save, so nothing escapes the
// history and the recorded positions always stay in step with the file.
//
// The history is bounded in memory: it keeps at most kMaxSteps steps and drops the oldest
// while the steps hold more than kMemoryBudget bytes (their estimate of the lines and
// thumbnails they alone keep); the newest step is always kept, however large.
//
// The project's modified mark follows the history: back at the step where the project was
// opened, created or saved, the project is unchanged again.
class ProjectHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 1000;
    static constexpr qint64 kMemoryBudget = qint64(96) * 1024 * 1024;

    explicit ProjectHistory(Project& project);
    ~ProjectHistory() override;

    // Other bounds than kMaxSteps and kMemoryBudget (at least one step is always kept).
    void setLimits(int maxSteps, qint64 memoryBudget);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < int(m_steps.size()); }
    // The name of the step an undo or redo would take back or do again.
    QString undoLabel() const;
    QString redoLabel() const;
    int count() const { return int(m_steps.size()); }
    // Steps done (the others are undone, waiting for a redo).
    int index() const { return m_index; }
    bool isClean() const { return m_index == m_clean; }
    qint64 bytes() const { return m_bytes; }

    // Undoes the last step done / redoes the first step undone. Throws gf::Error when the
    // working project cannot be written, or when it was changed outside the tool (the history
    // is then lost).
    void undo();
    void redo();

    // A new history: nothing to undo; the project as it is now is the saved state.
    void clear();
    // The project as it is now was saved.
    void setClean();
    // The next step starts anew instead of merging into the last one (a live edit ended).
    void endMerging() { m_mergeOpen = false; }
    // A change recorded outside any edit becomes a step of its own.
    void collectStrays();

    // Used by ProjectEdit: the outermost edit of a command opens and ends the step.
    void beginEdit(const QString& label, const QString& mergeKey);
    void endEdit();

signals:
    // What can be undone or redone, or the labels, changed.
    void changed();
    // An undo or redo changed the project: every window shows it anew.
    void applied();

private:
    ProjectStep takeRecorded(const QString& label, const QString& mergeKey);
    void push(ProjectStep step);
    void trim();
    // Moves the history one step along; forward is a redo.
    void step(bool forward);
    void afterMove();

    Project& m_project;
    std::deque<ProjectStep> m_steps;
    int m_index = 0;
    int m_clean = 0; // -1: the saved state is gone from the history
    qint64 m_bytes = 0;
    bool m_mergeOpen = false;
    int m_editDepth = 0;
    int m_maxSteps = kMaxSteps;
    qint64 m_memoryBudget = kMemoryBudget;
    QString m_editLabel;
    QString m_editMergeKey;
};

// Names the change a command makes: everything it writes into the working project while the
// edit lives is one step of the undo history, named by the label ("Delete Scene 4"). Edits
// inside another edit belong to the outer one. Give the steps of a live edit (a slider dragged,
// a caption typed) one merge key, and they merge into one step until the history is told the
// live edit ended, or something else happens.
class ProjectEdit
{
public:
    ProjectEdit(Project& project, const QString& label, const QString& mergeKey = QString());
    ~ProjectEdit();
    ProjectEdit(const ProjectEdit&) = delete;
    ProjectEdit& operator=(const ProjectEdit&) = delete;

private:
    ProjectHistory& m_history;
};

} // namespace gf
