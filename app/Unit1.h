#pragma once

#include "project/inistore.h"
#include "scenes/cardbitmaps.h"
#include "scenes/scenelistview.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QToolBar;
class QMenu;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace gf
{

// The main window: the scene list inside its scroll box, the menu bar, the toolbar and the
// status bar. The window's commands live in the files named after them (Unit1_*.cpp).
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // commandLinePath: the project named on the command line, opened at the first activation.
    explicit TForm1(const QString& commandLinePath = QString(), QWidget* parent = nullptr);
    ~TForm1() override;

    // The shared store object on the working project file.
    IniStore& store() { return *m_store; }
    // Replaces the store object after the working project file was replaced (New, Open).
    void reopenStore();

    // Scene N is path N, thumbnail N and card N.
    QStringList FileList;     // the scene path list
    QList<QImage> ImageList1; // the thumbnails, 120 x 120 each
    QImage ThumbnailWork;     // a 120 x 120 work bitmap; loadThumbnail makes images of its own
    CardBitmaps Bitmaps;      // pointerbmp, clockbmp, typebmp, transitionbmp

    // The scene list; it also holds the selection and the drag state.
    SceneListView* ListView1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;

    int sceneCount() const { return FileList.size(); }

    // The status bar's three panels.
    void setStatusPanel(int index, const QString& text);
    QString statusPanel(int index) const;
    // Panel 0: "<count> Scenes".
    void setScenesPanel(int count);

    // The size rule of the window, applied to a proposed outer size. Returns false when the
    // size is refused; otherwise width and height hold the accepted size.
    bool FormCanResize(int& width, int& height);
    // Recomputes the scene list's height for the current columns and scene count.
    void UpdateListHeight();
    int columns() const { return m_columns; }
    int visibleRows() const { return m_rows; }

    // Shows the save-changes prompt when the project is modified; false when the caller must
    // stop (Cancel).
    bool AskToSave();

public slots:
    // Start-up and single instance.
    void FormActivate();
    void BringToFront();
    void OpenProjectFromOtherInstance(const QString& path);

    // Project.
    void NewScreenSaverProject1Click();
    void Load1Click();
    void SaveCurrentScreenSaverProject1Click();
    void SaveScreenSaverProjectAs1Click();
    void Exit1Click();
    // Opens a project by path; with prompt, the save-changes prompt comes first.
    void OpenProjectByPath(const QString& path, bool prompt);
    void RefreshStatusBar();

    // Images.
    void AddNewImage1Click();
    void ChangeImageFile1Click();
    void DeleteSelectedImage1Click();
    void RemoveAll2Click();
    void MoveToTheNextPosition1Click();
    void MoveToThePreviousPosition1Click();
    void ReloadAllImages1Click();
    void PreviewImageInFullScreen1Click();
    void ListView1DblClick();
    // Selection changed by the user in the list.
    void ListView1Click();
    // Adds scenes for these pictures at the end of the list, as dropping them does.
    void AddPictures(const QStringList& paths);

    // Context menu: the scene entries show only when a scene is selected.
    void PopupMenu1Popup(bool sceneSelected);

    // Options.
    void OptionToolButtonClick();
    void OptionsMenuClick();
    void General1Click();
    void SplashScreen1Click();
    void Background1Click();
    void Musics1Click();
    void ransitionEffects1Click();

    // Build.
    void PreviewScreenSaver1Click();
    void CustomizeSettingWindow1Click();
    void CustomizePreviewMonitor1Click();
    void ScreenSaverBuildingWizard1Click();

    // Help.
    void Contents1Click();
    void ipoftheDay1Click();
    void VisitOurWebsite1Click();
    void GetFreeUpdates1Click();
    void echnicalsupport1Click();
    void About1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Pictures dropped from a file manager become scenes.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void FormDestroy();
    void ShowTipOfTheDay();

    // The scene list (Unit1_scenes.cpp).
    SceneListView* createListView1();
    void ListView1ContextMenu(const QPoint& globalPos);
    // Moves scene `from` to position `to` in the thumbnails, the paths and the store.
    void MoveScene(int from, int to);
    // Copies the key sets of the scenes after k down by one and deletes the last key set.
    void RemoveSceneKeys(int k);
    // Empties the list, the thumbnails and the paths (the store is left as it is).
    void ClearScenes();
    // After the number of scenes changed: the list's height, its repaint and panel 0.
    void ScenesChanged();
    // Rebuilds the list from [Picture] ImageCount and the File{N} keys; missing and
    // undecodable pictures keep their place with the file-not-found card. Returns true when a
    // picture was missing.
    bool LoadScenesFromStore(const QString& progressCaption);
    // Replaces the working project by the deciphered project file and loads it.
    void OpenProjectFile(const QString& path);
    // Saves to `path`; the current project path follows only when the file was written.
    void SaveProjectTo(const QString& path);
    // While pictures load, the progress form lets events through to keep the window painted.
    // A drop or a project handed over by another start that arrives meanwhile runs only once
    // the list is complete (SceneBatch marks that time; Unit1_scenes.cpp).
    class SceneBatch
    {
    public:
        explicit SceneBatch(TForm1& form);
        ~SceneBatch();
        SceneBatch(const SceneBatch&) = delete;
        SceneBatch& operator=(const SceneBatch&) = delete;

    private:
        TForm1& m_form;
    };
    bool deferWhileLoading(const std::function<void()>& action);
    int m_sceneBatches = 0;
    QList<std::function<void()>> m_afterSceneBatch;

    std::unique_ptr<IniStore> m_store;
    QString m_commandLinePath;
    bool m_firstActivation = true;
    bool m_applyingSize = false;
    bool m_initialSize = true;
    int m_columns = 5;
    int m_rows = 3;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
};

} // namespace gf
