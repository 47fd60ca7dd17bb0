/*
 * Puts the crop form in a dialog and leaves the work to others: SourceCropForm reads and checks
 * the fields, and the controller talks to the encoder. The controller is a child of the dialog, so
 * a reply arriving after the dialog is destroyed is not handled.
 */
#include "sources/sourcecropdlg.h"

#include <QDebug>
#include <QPainter>
#include <QPushButton>

#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropform.h"
#include "ui_sourcecroppanel.h"

namespace {
// Almost clear: the area is painted, so it takes mouse presses.
const QColor kVeil(0, 127, 127, 1);
} // namespace

SourceCropDlg::SourceCropDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::SourceCropPanel), m_controller(new SourceCropController(this))
{
    ui->setupUi(this);
    setFocus();
    ui->label_6->hide();
    // The close button of the shared form is hidden and left unconnected here.
    ui->ExBtn->hide();
    SourceCropForm::setUp(ui);
    // Queued, so the slot runs after the button has finished handling its click; submitting may
    // open a message box.
    connect(ui->ApplyBtn, &QPushButton::clicked, this, &SourceCropDlg::onSubmitClicked, Qt::QueuedConnection);
    connect(ui->ResetBtn, &QPushButton::clicked, this, &SourceCropDlg::onResetClicked, Qt::QueuedConnection);
}

SourceCropDlg::~SourceCropDlg()
{
    delete ui;
}

void SourceCropDlg::queryInputSize()
{
    m_controller->queryInputSize();
}

void SourceCropDlg::onReturnData(const QString &ip, const QByteArray &ba)
{
    // The controller already listens to its own UDP client; this slot lets replies received
    // elsewhere take the same path and checks.
    m_controller->onReturnData(ip, ba);
}

void SourceCropDlg::onSubmitClicked()
{
    SourceCropForm::submit(ui, m_controller);
}

void SourceCropDlg::onResetClicked()
{
    m_controller->reset();
}

void SourceCropDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    qDebug("SourceCropDlg::paintEvent");
    QPainter painter(this);
    // The fill has an alpha of 1 out of 255, which is practically invisible.
    painter.fillRect(rect(), kVeil);
}
