#include "peripherals/modelparamdlg.h"

#include <QPushButton>

#include "net/udpclient.h"
#include "peripherals/peripheralcommandcodec.h"

#include "ui_modelparamdlg.h"

ModelParamDlg::ModelParamDlg(int modelCode, int variantFlag, const QList<QByteArray> &queries, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::ModelParamDlg),
      m_modelCode(modelCode),
      m_variantFlag(variantFlag),
      m_queries(queries),
      m_client(std::make_unique<UDPClient>())
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));
    connect(ui->closeButton, &QPushButton::clicked, this, &ModelParamDlg::onClose);
}

ModelParamDlg::~ModelParamDlg()
{
    delete ui;
}

void ModelParamDlg::setIp(const QString &ip)
{
    m_ip = ip;
    ui->lineEdit->setText(ip);
    for (const QByteArray &q : m_queries)
        sendMessage(q.constData(), q.size());
}

void ModelParamDlg::sendMessage(const char *data, int length)
{
    if (m_ip.isEmpty())
        return;
    const QByteArray ip = m_ip.toLatin1();
    m_client->sendData(data, length, ip.constData(), PeripheralCommandCodec::kCommandPort);
}

void ModelParamDlg::onClose()
{
    accept();
}
