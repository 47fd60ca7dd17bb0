#include "sync/dataloaddlg.h"

#include <QEvent>

#include "sync/datamanager.h"
#include "sync/dataserver.h"

#include "ui_dataloaddlg.h"

DataLoadDlg::DataLoadDlg(QWidget *parent) : QDialog(parent), ui(new Ui::DataLoadDlg)
{
    ui->setupUi(this);
    m_server = new DataServer(this);
    m_server->setPort(DataManager::kTransferPort);
    connect(m_server, &DataServer::serverStartError, this, &DataLoadDlg::openServerReturn);
    connect(m_server, &DataServer::connected, this, &DataLoadDlg::onHasClientConnected);
    connect(m_server, &DataServer::writeDataError, this, &DataLoadDlg::onWriteDataError);
    connect(m_server, &DataServer::disconnected, this, &DataLoadDlg::onDisconnected);
    connect(ui->pushButton, &QPushButton::clicked, this, &DataLoadDlg::openServerBtnClicked, Qt::QueuedConnection);
    ui->labelLocalIp->setText(DataServer::getLocalIp());
}

DataLoadDlg::~DataLoadDlg()
{
    m_server->disconnect(this);
    m_server->stopServer();
    delete ui;
}

void DataLoadDlg::openServerBtnClicked()
{
    if (m_server->isListening()) {
        ui->pushButton->setText(tr("打开服务"));
        m_server->stopServer();
        ui->textEdit->clear();
        return;
    }
    m_server->startServer();
    if (m_server->isListening()) {
        ui->pushButton->setText(tr("关闭服务"));
        ui->textEdit->setText(tr("Waiting for uploading"));
    }
}

void DataLoadDlg::openServerReturn(const QString &text)
{
    ui->textEdit->setText(text);
}

void DataLoadDlg::onHasClientConnected(const QString &clientIP)
{
    ui->textEdit->setText(clientIP + QLatin1Char(' ') + tr("connected"));
}

void DataLoadDlg::onWriteDataError(const QString &text)
{
    ui->textEdit->append(text);
}

void DataLoadDlg::onDisconnected(bool success)
{
    ui->textEdit->append(success ? tr("Upload success !") : tr("Upload fail !"));
}

void DataLoadDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_server) {
        ui->retranslateUi(this);
        ui->pushButton->setText(m_server->isListening() ? tr("关闭服务") : tr("打开服务"));
    }
    QDialog::changeEvent(event);
}
