#include "project/scenelist.h"

#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scenekeys.h"

#include <algorithm>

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
    if (n >= 0 && n < count())
        s.path = m_paths[n];
    {
        IniBatch batch;
        s.write(m_project.store(), n);
        batch.commit();
    }
    emit changed(n);
}

void SceneList::append(const QString& path, const QImage& thumbnail)
{
    const int n = count();
    writeNewSceneKeys(m_project.store(), n, path);
    m_paths.append(path);
    m_thumbnails.append(thumbnail);
    emit inserted(n);
}

void SceneList::writeCount()
{
    m_project.store().writeInteger(section::Picture, key::ImageCount, count());
}

void SceneList::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    m_paths.move(from, to);
    m_thumbnails.move(from, to);
    {
        IniStore& store = m_project.store();
        IniBatch batch;
        // The moving scene waits under "temp" while the others shift by one.
        const QString temp = QStringLiteral("temp");
        copySceneKeys(store, QString::number(from), temp);
        if (to < from) {
            for (int i = from; i >= to + 1; --i)
                copySceneKeys(store, i - 1, i);
        } else {
            for (int i = from; i <= to - 1; ++i)
                copySceneKeys(store, i + 1, i);
        }
        copySceneKeys(store, temp, QString::number(to));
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
        for (int i = n; i <= count() - 2; ++i)
            copySceneKeys(store, i + 1, i);
        deleteSceneKeys(store, count() - 1);
        batch.commit();
    }
    m_paths.removeAt(n);
    m_thumbnails.removeAt(n);
    emit removed(n);
    writeCount();
}

void SceneList::removeAll()
{
    clearLoaded();
    m_project.store().writeInteger(section::Picture, key::ImageCount, 0);
}

void SceneList::replacePicture(int n, const QString& path, const QImage& thumbnail)
{
    if (n < 0 || n >= count())
        return;
    m_project.store().writeString(section::Pictures, sceneKey(n, SceneKey::Path), path);
    m_paths[n] = path;
    m_thumbnails.replace(n, thumbnail);
    emit changed(n);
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
    emit inserted(count() - 1);
}

} // namespace gf
