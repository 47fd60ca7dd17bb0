/*
 * Runs a receiving server for the dialog and turns its signals into lines of the text box. The
 * button goes through DataManager::toggleServer, which opens or closes the server and keeps
 * caption and log in step.
 */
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
    // Stopping during a transfer emits disconnected(false), so the slots are cut off first.
    m_server->disconnect(this);
    m_server->stopServer();
    delete ui;
}

void DataLoadDlg::openServerBtnClicked()
{
    DataManager::toggleServer(m_server, ui->pushButton, ui->textEdit, tr("Waiting for uploading"));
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
    // m_server is still null if a language change arrives early in construction.
    if (event->type() == QEvent::LanguageChange && m_server) {
        ui->retranslateUi(this);
        // retranslateUi puts back the form's caption, so the one for the current state is set
        // again. The strings belong to DataManager's translation context, hence its tr.
        ui->pushButton->setText(m_server->isListening() ? DataManager::tr("关闭服务") : DataManager::tr("打开服务"));
    }
    QDialog::changeEvent(event);
}
