/*
 * Shows a drawn monitor with a picture field laid over its screen, a Load button that lets the
 * user choose the picture, and a link edit, all filled from the project's CustomizePreviewDlg
 * section when the dialog is built. OK runs accept(), which writes the picture path and the link
 * in one batch and marks the project modified. An Error from those writes is shown, and the dialog
 * stays open with what the user entered. Cancel goes straight to QDialog::reject and writes
 * nothing.
 */
#include "output/previewcustomizationdialog.h"

#include "output/picturefield.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace gf
{

using namespace gf::ini;

namespace
{
// kScreen lies inside the monitor image, from (14, 12) to (166, 124). The picture field is sized
// to kScreen's size and moved to its top-left corner, so the picture covers exactly the black
// screen drawn here.
constexpr QSize kMonitorSize(180, 159);
constexpr QRect kScreen(14, 12, 152, 112);

// A monitor of 180 x 159 on a transparent ground, its screen where the picture goes.
QPixmap monitorDrawing()
{
    // The transparent fill lets the dialog's background show around the rounded case corners and
    // on either side of the stand.
    QPixmap pixmap(kMonitorSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The stand and its foot.
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(170, 170, 170));
    // The stand spans y 136 to 146 and the foot starts at 145, so the two overlap. The case is
    // drawn afterwards and ends at 137.5, so it covers the top of the stand.
    p.drawRect(QRectF(76, 136, 28, 10));
    p.drawRoundedRect(QRectF(46, 145, 88, 12), 4, 4);
    // The case, lit from above.
    QLinearGradient bezel(0, 0, 0, 138);
    bezel.setColorAt(0, QColor(225, 225, 225));
    bezel.setColorAt(1, QColor(160, 160, 160));
    p.setBrush(bezel);
    p.drawRoundedRect(QRectF(0.5, 0.5, 179, 137), 8, 8);
    // The screen's sunken edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // A dark rectangle 2 pixels larger on every side is drawn first, and the black screen is then
    // drawn over its middle. What remains is a 2-pixel frame around the screen.
    p.drawRect(kScreen.adjusted(-2, -2, 2, 2));
    p.setBrush(Qt::black);
    p.drawRect(kScreen);
    // The power light.
    p.setBrush(QColor(40, 200, 60));
    // The light sits at (162, 130), in the case's lower right corner, below the screen (which ends
    // at y 124) and inside the case (which ends at y 137.5).
    p.drawEllipse(QPointF(162, 130), 2.5, 2.5);
    return pixmap;
}
} // namespace

PreviewCustomizationDialog::PreviewCustomizationDialog(Project& project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("BuildingPreviewDlg"));
    setWindowTitle(QStringLiteral("Customize Preview Monitor"));

    auto* title = new QLabel(QStringLiteral("Customize the preview monitor. "));
    auto* group = new QGroupBox(QStringLiteral("Preview window"));
    auto* monitor = new QLabel;
    monitor->setObjectName(QStringLiteral("MonitorImage"));
    monitor->setFixedSize(kMonitorSize);
    monitor->setPixmap(monitorDrawing());
    // The field is a child of the monitor label, so move() positions it relative to the label and
    // it stays over the screen wherever the layout puts the label.
    m_picture = new PictureField(QStringLiteral("PreviewWindowImage"), kScreen.size(), monitor);
    m_picture->move(kScreen.topLeft());
    auto* load = new QPushButton(QStringLiteral("&Load"));
    load->setObjectName(QStringLiteral("LoadBitBtn"));
    m_link = new QLineEdit;
    m_link->setObjectName(QStringLiteral("PreviewLinkEdit"));
    auto* linkExample = new QLabel(QStringLiteral("(e.g. https://www.example.com/)"));
    // Disabled, the label draws greyed out, so the example reads as a hint and not as a value.
    linkExample->setEnabled(false);

    auto* groupLayout = new QVBoxLayout(group);
    auto* monitorRow = new QHBoxLayout;
    monitorRow->addStretch();
    monitorRow->addWidget(monitor);
    monitorRow->addStretch();
    groupLayout->addLayout(monitorRow);
    auto* loadRow = new QHBoxLayout;
    loadRow->addStretch();
    loadRow->addWidget(load);
    loadRow->addStretch();
    groupLayout->addLayout(loadRow);
    groupLayout->addWidget(new QLabel(QStringLiteral("Link:")));
    groupLayout->addWidget(m_link);
    groupLayout->addWidget(linkExample);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Clicking Load calls the field's own choose(); the dialog reads the result only in accept(),
    // through m_picture->path().
    connect(load, &QPushButton::clicked, m_picture, &PictureField::choose);

    // Only reads happen here. An absent PreviewLink key shows DefaultPreviewLink, and the stored
    // PreviewImage path is handed to the field to restore.
    const IniStore& store = m_project.store();
    m_picture->restore(store.readString(section::CustomizePreviewDlg, key::PreviewImage));
    m_link->setText(
        store.readString(section::CustomizePreviewDlg, key::PreviewLink, DefaultPreviewLink));
}

// Replaces QDialog::accept, so both OK and Enter come here before the dialog closes.
void PreviewCustomizationDialog::accept()
{
    try {
        IniStore& store = m_project.store();
        // The batch is opened before both writes and committed after them. If either write or the
        // commit throws an Error, setModified and QDialog::accept are skipped.
        IniBatch batch;
        store.writeString(section::CustomizePreviewDlg, key::PreviewImage, m_picture->path());
        store.writeString(section::CustomizePreviewDlg, key::PreviewLink, m_link->text());
        batch.commit();
        m_project.setModified();
    } catch (const Error& e) {
        showError(e.text());
        return;
    }
    // This is reached only after the batch committed and the project was marked modified.
    QDialog::accept();
}

} // namespace gf
