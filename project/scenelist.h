#pragma once

#include "project/scene.h"
#include "project/thumbnailstore.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <vector>

namespace gf
{

class Project;

// One change to the scene list's pictures (paths and thumbnails), recorded for undo and redo;
// the scenes' keys are recorded by the store.
struct SceneListEdit {
    enum Kind { Insert, Remove, Move, Replace, Clear };
    Kind kind = Insert;
    int n = 0;  // the scene (Move: from)
    int to = 0; // Move: to
    // Insert, Remove: the scene's picture; Replace: the picture before.
    QString path;
    ThumbnailStore::Kept thumbnail;
    // Replace: the picture after.
    QString newPath;
    ThumbnailStore::Kept newThumbnail;
    // Clear: the whole list before.
    QStringList paths;
    ThumbnailStore thumbnails;
};
using SceneListChange = std::vector<SceneListEdit>;

// The scenes of the project in show order. Scene N is path N, thumbnail N and key set N of the
// working project store ("File" + N keys of [Pictures]); every change goes through here, so the
// three stay in step.
class SceneList : public QObject
{
    Q_OBJECT
public:
    explicit SceneList(Project& project);

    int count() const { return int(m_paths.size()); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    QString path(int n) const { return m_paths.value(n); }
    const QStringList& paths() const { return m_paths; }
    QImage thumbnail(int n) const { return m_thumbnails.at(n); }

    // The settings of scene n as the store holds them.
    Scene scene(int n) const;
    // What a card shows of scene n beside its picture, read as the list draws it: the duration
    // (3 seconds when missing) and the transition (-1, random, when missing). Two keys instead
    // of the whole set, since every card on screen is drawn anew with each repaint.
    int duration(int n) const;
    int transitionMode(int n) const;
    // Writes every key of scene n but its picture, which replacePicture() changes.
    void setScene(int n, const Scene& scene);
    // Tells the windows that a key of scene n was written directly into the store.
    void sceneEdited(int n) { emit changed(n); }

    // A new scene at the end for the picture at path: the key set a new scene gets (from the
    // scene defaults). [Picture] ImageCount is left to writeCount(), so that adding many
    // pictures writes it once.
    void append(const QString& path, const QImage& thumbnail);
    // [Picture] ImageCount = count().
    void writeCount();
    // Moves scene `from` to position `to`; the scenes between shift by one.
    void move(int from, int to);
    // Removes scene n: the key sets after it move down by one, the last one is deleted, and
    // ImageCount follows.
    void remove(int n);
    // Removes every scene: ImageCount becomes 0 (the key sets stay in the file unused).
    void removeAll();
    // Scene n shows another picture: File{N}, the path and the thumbnail change together.
    void replacePicture(int n, const QString& path, const QImage& thumbnail);

    // What the changes above did to the pictures since the last call (loading is not a change).
    SceneListChange takeRecorded();
    // Undoes (forward false) or redoes a recorded change, with the signals a change gives.
    void replay(const SceneListChange& change, bool forward);

    // Loading from the store (New, Open, Reload): nothing is written.
    // The pictures the store names: ImageCount paths from the File{N} keys.
    QStringList storedPaths() const;
    // Forgets every scene.
    void clearLoaded();
    // Takes the next stored scene with the picture's thumbnail.
    void appendLoaded(const QString& path, const QImage& thumbnail);

signals:
    // Everything changed (emptied).
    void reset();
    void inserted(int n);
    void removed(int n);
    void moved(int from, int to);
    // The picture or the settings of scene n changed.
    void changed(int n);

private:
    void applyEdit(const SceneListEdit& edit, bool forward);

    Project& m_project;
    QStringList m_paths;
    ThumbnailStore m_thumbnails;
    SceneListChange m_recorded;
};

} // namespace gf
