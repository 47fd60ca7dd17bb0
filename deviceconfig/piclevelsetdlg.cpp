/*
 * Connects a slider with the level controller in both directions. A move of the slider goes to the
 * controller as a level to send; a level read from the encoder's reply comes back and places the
 * slider with its signals blocked, so it is not sent again.
 */
#include "deviceconfig/piclevelsetdlg.h"

#include <QSignalBlocker>
#include <QSlider>

#include "deviceconfig/piclevelcontroller.h"
#include "ui_piclevelsetdlg.h"

PicLevelSetDlg::PicLevelSetDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PicLevelSetDlg)
    , m_controller(new PicLevelController(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->horizontalSlider->setRange(0, PicLevelController::kLevelCount - 1);
    ui->horizontalSlider->setPageStep(1);
    // Range and start value are set before the signals are connected, so placing the default does
    // not count as a user's move.
    ui->horizontalSlider->setValue(PicLevelController::kDefaultLevel);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &PicLevelSetDlg::onPicLevelChange);
    connect(m_controller, &PicLevelController::signalLevelPlaced, this, &PicLevelSetDlg::slotLevelPlaced);
}

PicLevelSetDlg::PicLevelSetDlg(const QString &ip, QWidget *parent) : PicLevelSetDlg(parent)
{
    // The delegated constructor has already connected the signals, so the reply to this query
    // finds its slot.
    setIp(ip);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
PicLevelSetDlg::~PicLevelSetDlg() = default;

void PicLevelSetDlg::setIp(const QString &ip)
{
    setWindowTitle(tr("设置图像清晰度") + QStringLiteral(": ") + ip);
    m_controller->setIp(ip);
}

QSlider *PicLevelSetDlg::slider() const
{
    return ui->horizontalSlider;
}

void PicLevelSetDlg::onPicLevelChange(int level)
{
    // Before the encoder has told its attributes there is nothing to send.
    m_controller->setLevel(level);
}

void PicLevelSetDlg::slotLevelPlaced(int level)
{
    // Placing the slider from a reply sends nothing back.
    const QSignalBlocker blocker(ui->horizontalSlider);
    ui->horizontalSlider->setValue(level);
}
