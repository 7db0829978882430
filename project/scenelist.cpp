/*
 * Keeps the in-memory paths and thumbnails in step with the store's per-scene key sets and records
 * each picture change for undo. An editing method writes the store inside an IniBatch, updates
 * m_paths and m_thumbnails, appends a SceneListEdit to m_recorded and emits a signal.
 * takeRecorded() hands out the edits gathered so far and empties the list. replay() applies them
 * forward or in reverse to the two lists only, never to the store. The loading methods only read
 * the store or change memory.
 */
#include "project/scenelist.h"

#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"

#include <algorithm>
#include <utility>

namespace gf
{

using namespace gf::ini;

SceneList::SceneList(Project& project) : m_project(project) {}

Scene SceneList::scene(int n) const
{
    return Scene::read(m_project.store(), n);
}

int SceneList::duration(int n) const
{
    // The fallback is a default Scene's field, the same value read() gives for a missing key.
    return m_project.store().readInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration),
                                         Scene().duration);
}

int SceneList::transitionMode(int n) const
{
    return m_project.store().readInteger(section::Pictures, sceneKey(n, SceneKey::TransitionMode),
                                         Scene().transitionMode);
}

void SceneList::setScene(int n, const Scene& scene)
{
    // The picture stays: replacePicture() changes it together with the thumbnail.
    Scene s = scene;
    // For an existing scene the stored path overrides the caller's, so File{N} keeps its picture;
    // an out-of-range n writes the caller's path.
    if (n >= 0 && n < count())
        s.path = m_paths[n];
    {
        // The keys are written in one batch, committed before changed(n) is emitted.
        IniBatch batch;
        s.write(m_project.store(), n);
        batch.commit();
    }
    emit changed(n);
}

void SceneList::append(const QString& path, const QImage& thumbnail)
{
    // The new scene's index is the old count: with 3 scenes it becomes File3.
    const int n = count();
    writeNewSceneKeys(m_project.store(), n, path);
    m_paths.append(path);
    m_thumbnails.append(thumbnail);
    SceneListEdit edit;
    edit.kind = SceneListEdit::Insert;
    edit.n = n;
    edit.path = path;
    // The compacted entry is taken after the append, so undo can put back exactly what the store
    // holds.
    edit.thumbnail = m_thumbnails.kept(n);
    m_recorded.push_back(std::move(edit));
    emit inserted(n);
}

void SceneList::writeCount()
{
    m_project.store().writeInteger(section::Picture, key::ImageCount, count());
}

void SceneList::move(int from, int to)
{
    // Equal or out-of-range indices change nothing and record nothing.
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    m_paths.move(from, to);
    m_thumbnails.move(from, to);
    SceneListEdit edit;
    edit.kind = SceneListEdit::Move;
    edit.n = from;
    edit.to = to;
    m_recorded.push_back(std::move(edit));
    {
        IniStore& store = m_project.store();
        IniBatch batch;
        // The moving scene waits under "temp" while the others shift by one.
        const QString temp = QStringLiteral("temp");
        copySceneKeys(store, QString::number(from), temp);
        // With from 4 and to 1: temp takes 4, then 4 takes 3, 3 takes 2, 2 takes 1, and 1 takes
        // temp. With from 1 and to 3, 1 takes 2 and 2 takes 3.
        if (to < from) {
            for (int i = from; i >= to + 1; --i)
                copySceneKeys(store, i - 1, i);
        } else {
            for (int i = from; i <= to - 1; ++i)
                copySceneKeys(store, i + 1, i);
        }
        copySceneKeys(store, temp, QString::number(to));
        // Without this the "temp" keys would stay in the file.
        deleteSceneKeys(store, temp);
        batch.commit();
    }
    emit moved(from, to);
}

void SceneList::remove(int n)
{
    if (n < 0 || n >= count())
        return;
    {
        IniStore& store = m_project.store();
        IniBatch batch;
        // count() is still the old count here. With 5 scenes and n 1, 1 takes 2, 2 takes 3 and 3
        // takes 4, and then key set 4 is deleted.
        for (int i = n; i <= count() - 2; ++i)
            copySceneKeys(store, i + 1, i);
        deleteSceneKeys(store, count() - 1);
        batch.commit();
    }
    SceneListEdit edit;
    edit.kind = SceneListEdit::Remove;
    edit.n = n;
    // The picture is captured before removeAt, so undo can reinsert it at n.
    edit.path = m_paths[n];
    edit.thumbnail = m_thumbnails.kept(n);
    m_recorded.push_back(std::move(edit));
    m_paths.removeAt(n);
    m_thumbnails.removeAt(n);
    emit removed(n);
    // Runs after removeAt, so ImageCount gets the reduced count.
    writeCount();
}

void SceneList::removeAll()
{
    SceneListEdit edit;
    edit.kind = SceneListEdit::Clear;
    edit.paths = m_paths;
    edit.thumbnails = m_thumbnails;
    m_recorded.push_back(std::move(edit));
    // Also emits reset().
    clearLoaded();
    m_project.store().writeInteger(section::Picture, key::ImageCount, 0);
}

void SceneList::replacePicture(int n, const QString& path, const QImage& thumbnail)
{
    if (n < 0 || n >= count())
        return;
    // Only File{N} changes, so this write needs no batch.
    m_project.store().writeString(section::Pictures, sceneKey(n, SceneKey::Path), path);
    SceneListEdit edit;
    edit.kind = SceneListEdit::Replace;
    edit.n = n;
    // The old picture is taken before it is overwritten, and the new one after replace() compacts
    // it.
    edit.path = m_paths[n];
    edit.thumbnail = m_thumbnails.kept(n);
    m_paths[n] = path;
    m_thumbnails.replace(n, thumbnail);
    edit.newPath = path;
    edit.newThumbnail = m_thumbnails.kept(n);
    m_recorded.push_back(std::move(edit));
    emit changed(n);
}

SceneListChange SceneList::takeRecorded()
{
    // Returns the gathered edits and leaves m_recorded empty.
    return std::exchange(m_recorded, {});
}

void SceneList::replay(const SceneListChange& change, bool forward)
{
    if (forward) {
        for (const SceneListEdit& e : change)
            applyEdit(e, true);
    } else {
        // Undo walks the edits from the last to the first, so each one is reverted in the state it
        // left.
        for (auto it = change.rbegin(); it != change.rend(); ++it)
            applyEdit(*it, false);
    }
}

void SceneList::applyEdit(const SceneListEdit& e, bool forward)
{
    switch (e.kind) {
    case SceneListEdit::Insert:
    case SceneListEdit::Remove:
        // A forward Insert and an undone Remove both insert; undoing the Remove of scene 2 puts
        // its path back at 2.
        if ((e.kind == SceneListEdit::Insert) == forward) {
            m_paths.insert(e.n, e.path);
            m_thumbnails.insert(e.n, e.thumbnail);
            emit inserted(e.n);
        } else {
            m_paths.removeAt(e.n);
            m_thumbnails.removeAt(e.n);
            emit removed(e.n);
        }
        break;
    case SceneListEdit::Move: {
        // Undoing a move swaps its ends: the scene goes back from `to` to `from`.
        const int from = forward ? e.n : e.to;
        const int to = forward ? e.to : e.n;
        m_paths.move(from, to);
        m_thumbnails.move(from, to);
        emit moved(from, to);
        break;
    }
    case SceneListEdit::Replace:
        m_paths[e.n] = forward ? e.newPath : e.path;
        m_thumbnails.replace(e.n, forward ? e.newThumbnail : e.thumbnail);
        emit changed(e.n);
        break;
    case SceneListEdit::Clear:
        if (forward) {
            m_paths.clear();
            m_thumbnails.clear();
        } else {
            m_paths = e.paths;
            m_thumbnails = e.thumbnails;
        }
        emit reset();
        break;
    }
}

QStringList SceneList::storedPaths() const
{
    const IniStore& store = m_project.store();
    // Opening refuses larger counts; the bound keeps any other file from asking for more.
    const int stored =
        std::clamp(store.readInteger(section::Picture, key::ImageCount, 0), 0, kMaxEntries);
    QStringList paths;
    paths.reserve(stored);
    for (int i = 0; i < stored; ++i)
        paths << store.readString(section::Pictures, sceneKey(i, SceneKey::Path));
    return paths;
}

void SceneList::clearLoaded()
{
    m_paths.clear();
    m_thumbnails.clear();
    emit reset();
}

void SceneList::appendLoaded(const QString& path, const QImage& thumbnail)
{
    m_paths.append(path);
    m_thumbnails.append(thumbnail);
    // After the append the new scene's index is count() - 1.
    emit inserted(count() - 1);
}

} // namespace gf
