/*
 * Keeps the project's undo history as a deque of steps. Each step holds the store lines and
 * scene-list edits recorded between two points. takeRecorded drains both recordings into a step;
 * push appends it, or merges it into the top step, and trim then drops the oldest steps past the
 * limits. m_index counts the steps done, m_clean is the index of the saved state, and m_bytes is
 * the sum of the steps' estimates. undo and redo first turn stray recordings into a step, then
 * step replays one step on the store and the scene list.
 */
#include "project/projecthistory.h"

#include "platform/error.h"
#include "project/project.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace gf
{

namespace
{

const QString kStrayLabel = QStringLiteral("Change");

// What a step of the scene list holds that nothing else keeps: the paths, and the thumbnails
// of scenes taken out of the list (those of scenes still in it are shared with it).
qint64 sceneBytes(const SceneListChange& change)
{
    // Counts the allocated edits, plus two bytes per UTF-16 character of each path.
    qint64 total = qint64(change.capacity() * sizeof(SceneListEdit));
    for (const SceneListEdit& e : change) {
        total += 2 * (e.path.size() + e.newPath.size());
        switch (e.kind) {
        // A removed scene's thumbnail is kept only by this edit, so it counts in full.
        case SceneListEdit::Remove:
            total += e.thumbnail.pixelBytes();
            break;
        case SceneListEdit::Replace:
            total += e.thumbnail.pixelBytes() + e.newThumbnail.pixelBytes();
            break;
        case SceneListEdit::Clear:
            total += e.thumbnails.pixelBytes();
            for (const QString& p : e.paths)
                total += qint64(sizeof(QString)) + 2 * p.size();
            break;
        case SceneListEdit::Insert:
        case SceneListEdit::Move:
            break;
        }
    }
    return total;
}

qint64 stepBytes(const ProjectStep& s)
{
    // The estimate is the struct itself, the label and merge key characters, and the estimates of
    // the store and scene changes.
    return qint64(sizeof(ProjectStep)) + 2 * (s.label.size() + s.mergeKey.size()) +
           s.store.bytes() + sceneBytes(s.scenes);
}

} // namespace

ProjectHistory::ProjectHistory(Project& project) : m_project(project) {}

ProjectHistory::~ProjectHistory() = default;

void ProjectHistory::setLimits(int maxSteps, qint64 memoryBudget)
{
    // At least one step is kept, and trim applies the new limits at once.
    m_maxSteps = std::max(1, maxSteps);
    m_memoryBudget = memoryBudget;
    trim();
    emit changed();
}

QString ProjectHistory::undoLabel() const
{
    return canUndo() ? m_steps[std::size_t(m_index - 1)].label : QString();
}

QString ProjectHistory::redoLabel() const
{
    return canRedo() ? m_steps[std::size_t(m_index)].label : QString();
}

ProjectStep ProjectHistory::takeRecorded(const QString& label, const QString& mergeKey)
{
    ProjectStep s;
    s.label = label;
    s.mergeKey = mergeKey;
    s.store = m_project.store().takeRecorded();
    s.scenes = m_project.scenes().takeRecorded();
    return s;
}

void ProjectHistory::collectStrays()
{
    // Inside an edit, the recording belongs to that edit's step.
    if (m_editDepth > 0)
        return;
    ProjectStep s = takeRecorded(kStrayLabel, QString());
    if (!s.isEmpty())
        push(std::move(s));
}

void ProjectHistory::beginEdit(const QString& label, const QString& mergeKey)
{
    if (m_editDepth == 0) {
        // Changes recorded before the outermost edit become their own step, so they are not filed
        // under this command's label.
        collectStrays();
        m_editLabel = label;
        m_editMergeKey = mergeKey;
    }
    ++m_editDepth;
}

void ProjectHistory::endEdit()
{
    // Only the outermost end takes the step; an edit that recorded nothing adds none.
    if (--m_editDepth > 0)
        return;
    ProjectStep s = takeRecorded(m_editLabel, m_editMergeKey);
    if (!s.isEmpty())
        push(std::move(s));
}

void ProjectHistory::push(ProjectStep step)
{
    // A new step drops the steps undone: they can no longer be redone.
    while (int(m_steps.size()) > m_index) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    // If the saved state lay among the dropped undone steps, it can no longer be reached: with
    // index 2 and clean 3, clean becomes -1.
    if (m_clean > m_index)
        m_clean = -1;
    ProjectStep* top = m_steps.empty() ? nullptr : &m_steps.back();
    // A step merges only when merging is open, the keys match and are non-empty, and the top step
    // is not the saved state. After a save with index 3 and clean 3, the next drag therefore
    // starts step 4, and undo returns to the saved state.
    if (top && m_mergeOpen && !step.mergeKey.isEmpty() && step.mergeKey == top->mergeKey &&
        m_clean != m_index) {
        // The merged step's estimate is recomputed whole rather than added to.
        m_bytes -= top->bytes;
        top->store.append(std::move(step.store));
        for (SceneListEdit& e : step.scenes)
            top->scenes.push_back(std::move(e));
        top->bytes = stepBytes(*top);
        m_bytes += top->bytes;
    } else {
        step.bytes = stepBytes(step);
        m_bytes += step.bytes;
        m_steps.push_back(std::move(step));
        ++m_index;
    }
    m_mergeOpen = true;
    trim();
    m_project.setModified(m_index != m_clean);
    emit changed();
}

void ProjectHistory::trim()
{
    // The newest step stays even when it alone exceeds the budget.
    while (m_steps.size() > 1 && (int(m_steps.size()) > m_maxSteps || m_bytes > m_memoryBudget)) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
        --m_index;
        // The saved index moves down with the steps. If it was 0, the state before the dropped
        // step is gone, so it becomes -1.
        m_clean = m_clean > 0 ? m_clean - 1 : -1;
    }
}

void ProjectHistory::undo()
{
    // Not in the middle of a command's edit: its step is not complete yet.
    if (m_editDepth > 0)
        return;
    // A stray change becomes a step first, so the undo takes it back. Before a redo, such a step
    // drops the undone steps, and nothing is left to redo.
    collectStrays();
    if (canUndo())
        step(false);
}

void ProjectHistory::redo()
{
    if (m_editDepth > 0)
        return;
    collectStrays();
    if (canRedo())
        step(true);
}

void ProjectHistory::step(bool forward)
{
    m_mergeOpen = false;
    // A redo applies the step at m_index; an undo applies the one before it.
    const ProjectStep& s = m_steps[std::size_t(forward ? m_index : m_index - 1)];
    IniBatch batch;
    IniStore& store = m_project.store();
    if (!(forward ? store.redo(s.store) : store.undo(s.store))) {
        // The path is taken before clear, since clear empties the history.
        const QString path = store.path();
        clear();
        throw Error(QStringLiteral("Cannot undo or redo: the working project %1 was changed by "
                                   "another program. The history of changes is cleared.")
                        .arg(path));
    }
    m_index += forward ? 1 : -1;
    m_project.scenes().replay(s.scenes, forward);
    // The lines already stand as the step says; should the file fail to take them, the error
    // is shown after the windows show the project as it now is.
    std::exception_ptr failure;
    // A failed commit is held, so the windows still refresh through afterMove and applied before
    // the error is rethrown.
    try {
        batch.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    afterMove();
    emit applied();
    if (failure)
        std::rethrow_exception(failure);
}

void ProjectHistory::afterMove()
{
    m_project.setModified(m_index != m_clean);
    emit changed();
}

void ProjectHistory::clear()
{
    // Pending recordings are discarded so they never turn into a stray step later.
    m_project.store().takeRecorded();
    m_project.scenes().takeRecorded();
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    m_bytes = 0;
    m_mergeOpen = false;
    emit changed();
}

void ProjectHistory::setClean()
{
    // Strays are collected first so the saved index covers them, and closing merging keeps the
    // next edit out of the saved step.
    collectStrays();
    m_clean = m_index;
    m_mergeOpen = false;
    emit changed();
}

ProjectEdit::ProjectEdit(Project& project, const QString& label, const QString& mergeKey)
    : m_history(project.history())
{
    m_history.beginEdit(label, mergeKey);
}

ProjectEdit::~ProjectEdit()
{
    // Anything endEdit throws is swallowed here.
    try {
        m_history.endEdit();
    } catch (...) {
        // Nothing leaves a destructor; what was recorded stays for the next step.
    }
}

} // namespace gf
