#pragma once

#include "properties/scenewindows.h"

#include "properties/propertiesdialog.h"

#include <QPointer>

class QAction;
class QWidget;

namespace gf
{

class Project;
class SceneSelection;

// The real scene windows: the properties dialog, made once and kept for the program's life,
// and the full-screen preview of the selected scene.
class PropertiesWindows : public SceneWindows
{
public:
    // owner: the window the dialog belongs to and is centred on.
    PropertiesWindows(Project& project, SceneSelection& selection, QWidget* owner);
    ~PropertiesWindows() override;

    PropertiesDialog& dialog() { return *m_dialog; }
    // The action that opens the options dialog on its transition page.
    void setTransitionOptionsAction(QAction* action);

    bool propertiesVisible() const override;
    void showProperties() override;
    void bringPropertiesForward() override;
    void refreshProperties() override;
    void hideProperties() override;
    void previewFullScreen() override;

private:
    Project& m_project;
    SceneSelection& m_selection;
    QWidget* m_owner;
    QPointer<PropertiesDialog> m_dialog;
    bool m_placed = false; // placed beside the main window once
};

} // namespace gf
