#include "peripherals/irleanwidget.h"

#include <QPushButton>

#include "app/hexhelpers.h"
#include "peripherals/irlearncontroller.h"

#include "ui_irleanwidget.h"

IRLeanWidget::IRLeanWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::IRLeanWidget), m_controller(new IrLearnController(false, this))
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &IRLeanWidget::startLearn);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &IRLeanWidget::endLearn);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &IRLeanWidget::onClearContent);
    connect(m_controller, &IrLearnController::signalReport, this, &IRLeanWidget::tcpReadData);
    connect(m_controller, &IrLearnController::signalConnected, this, &IRLeanWidget::tcpConnect);
    connect(m_controller, &IrLearnController::signalDisconnected, this, &IRLeanWidget::tcpDisConnect);
}

IRLeanWidget::~IRLeanWidget()
{
    disconnect(m_controller, nullptr, this, nullptr);
    delete ui;
}

void IRLeanWidget::setDevInfo(const QString &ip, int port)
{
    m_controller->setDevInfo(ip, port);
    ui->lineEdit->setText(ip);
}

QString IRLeanWidget::text() const
{
    return ui->textEdit->toPlainText();
}

QString IRLeanWidget::toHexString(const QByteArray &bytes)
{
    return byteArrayToHexSpaced(bytes);
}

void IRLeanWidget::startLearn()
{
    m_controller->startLearn();
}

void IRLeanWidget::endLearn()
{
    m_controller->endLearn();
    ui->textEdit->clear();
}

void IRLeanWidget::onClearContent()
{
    ui->textEdit->clear();
}

void IRLeanWidget::tcpReadData(const QByteArray &report)
{
    // Each report stands apart from what was shown before, the first one too.
    ui->textEdit->setPlainText(ui->textEdit->toPlainText() + QStringLiteral("\r\n\r\n") + toHexString(report));
}

void IRLeanWidget::tcpConnect()
{
    ui->label_4->setText(tr("设备已连接"));
}

void IRLeanWidget::tcpDisConnect()
{
    ui->label_4->setText(tr("设备断开"));
}
