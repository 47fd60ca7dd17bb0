#include "peripherals/irlearnformdlg.h"

#include <QPushButton>

#include "app/hexhelpers.h"
#include "peripherals/irlearncontroller.h"
#include "peripherals/irlearnreportcodec.h"

#include "ui_irlearnformdlg.h"

IrLearnFormDlg::IrLearnFormDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::IrLearnFormDlg), m_controller(new IrLearnController(true, this))
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &IrLearnFormDlg::onStartLearn);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &IrLearnFormDlg::onEndLearn);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &IrLearnFormDlg::onClearContent);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &IrLearnFormDlg::onSave);
    connect(m_controller, &IrLearnController::signalReport, this, &IrLearnFormDlg::onTcpReadData);
    connect(m_controller, &IrLearnController::signalConnected, this, &IrLearnFormDlg::onTcpConnect);
    connect(m_controller, &IrLearnController::signalDisconnected, this, &IrLearnFormDlg::onTcpDisConnect);
}

IrLearnFormDlg::~IrLearnFormDlg()
{
    disconnect(m_controller, nullptr, this, nullptr);
    delete ui;
}

void IrLearnFormDlg::setDevInfo(const QString &ip, int port)
{
    m_controller->setDevInfo(ip, port);
    ui->lineEdit->setText(ip);
}

QString IrLearnFormDlg::getKeyCode() const
{
    return ui->textEdit->toPlainText();
}

int IrLearnFormDlg::getCarrier() const
{
    bool ok = false;
    const int v = ui->label_6->text().toInt(&ok, 10);
    return ok ? v : 0;
}

void IrLearnFormDlg::onStartLearn()
{
    m_controller->startLearn();
}

void IrLearnFormDlg::onEndLearn()
{
    m_controller->endLearn();
    ui->textEdit->clear();
}

void IrLearnFormDlg::onClearContent()
{
    ui->textEdit->clear();
}

void IrLearnFormDlg::onSave()
{
    accept();
}

void IrLearnFormDlg::onTcpReadData(const QByteArray &report)
{
    const IrLearnReportCodec::IrLearnReport r = IrLearnReportCodec::decode(report);
    if (!r.hasCode) {
        ui->textEdit->clear();
        return;
    }
    ui->label_6->setText(QString::number(r.carrierfrequency));
    ui->textEdit->setPlainText(byteArrayToHexSpacedTrimmed(r.code));
    m_hasReport = true;
}

void IrLearnFormDlg::onTcpConnect()
{
    ui->label_4->setText(tr("设备已连接"));
}

void IrLearnFormDlg::onTcpDisConnect()
{
    ui->label_4->setText(tr("设备断开"));
}
