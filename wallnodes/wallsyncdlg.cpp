/*
 * Lets the user pick a level and commits it through the delay controller. Moving the slider
 * changes only the label; nothing is stored or sent until OK. The remembered level follows the
 * slider only after a successful apply, so callers never read back an unsaved choice.
 */
#include "wallnodes/wallsyncdlg.h"

#include <QDebug>
#include <QSignalBlocker>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/wallpushcodec.h"

#include "ui_wallsyncdlg.h"

WallSyncDlg::WallSyncDlg(int wallId, QWidget *parent)
    : QDialog(parent), ui(new Ui::WallSyncDlg), m_delay(wallId)
{
    ui->setupUi(this);
    setWindowTitle(tr("同步级别"));
    ui->horizontalSlider->setRange(WallStreamDelayController::kMinLevel, WallStreamDelayController::kMaxLevel);
    ui->horizontalSlider->setPageStep(1);
    ui->horizontalSlider->setValue(0);
    // The slider is not connected yet, so the label is set by hand.
    ui->label_2->setText(QStringLiteral("0"));
    connect(ui->pushButton, &QPushButton::clicked, this, &WallSyncDlg::onSubmitClicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &WallSyncDlg::onCancelClicked);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &WallSyncDlg::onSliderValChane);
}

WallSyncDlg::~WallSyncDlg()
{
    delete ui;
}

void WallSyncDlg::setLevel(int level)
{
    // A stored level outside the slider's range would otherwise show beside
    // a slider that says something else, and OK would store the slider's.
    level = WallStreamDelayController::clampLevel(level);
    {
        const QSignalBlocker blocker(ui->horizontalSlider);
        ui->horizontalSlider->setValue(level);
    }
    ui->label_2->setText(QString::number(level));
    m_level = level;
}

void WallSyncDlg::onSliderValChane(int val)
{
    ui->label_2->setText(QString::number(val));
}

void WallSyncDlg::onSubmitClicked()
{
    const int level = ui->horizontalSlider->value();
    // Logs the delay in thousands: level 9 gives 170 for the 170000 sent.
    qDebug().noquote() << "onSliderValChane " << level * 10 + 80;
    // On failure the dialog stays open with the slider unmoved, so the user can retry or cancel.
    if (!m_delay.apply(level)) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("同步级别保存失败"), Notifier::Ok);
        return;
    }
    m_level = level;
    accept();
}

void WallSyncDlg::onCancelClicked()
{
    // The remembered level stays as it was, even if the slider was moved.
    reject();
}
