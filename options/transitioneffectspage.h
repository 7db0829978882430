#pragma once

#include "options/optionspage.h"

#include <QImage>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace gf
{

class TPicShow;

// The "Transition Effects" page: the set of styles a random transition draws from, shown group
// by group, with a live preview of the highlighted style.
class TransitionEffectsPage : public OptionsPage
{
public:
    explicit TransitionEffectsPage(QWidget* parent = nullptr);
    ~TransitionEffectsPage() override;

    // The set as the page holds it, one check per list position.
    const std::vector<bool>& checks() const { return m_checked; }
    bool anyChecked() const;

    // The preview plays while the page is the one shown and the dialog is open.
    void setActive(bool active);
    void stopPreview();

private:
    void loadOwn(const ShowOptions& options) override;
    void saveOwn(ShowOptions& options) const override;
    void showGroup(int group);
    void toggled(QListWidgetItem* item);
    void checkShownGroup(bool on);
    void previewTick();
    void previewComplete();

    std::vector<bool> m_checked;
    int m_groupStart = 0;
    bool m_active = false;
    QComboBox* m_groups = nullptr;
    QListWidget* m_shown = nullptr;
    QCheckBox* m_previewOn = nullptr;
    TPicShow* m_previewShow = nullptr;
    QTimer* m_previewTimer = nullptr;
    QImage m_sampleA;
    QImage m_sampleB;
    int m_previewToggle = 0;
};

} // namespace gf
