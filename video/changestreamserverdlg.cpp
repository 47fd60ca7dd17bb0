/*
 * Queries one device over UDP for its stream service settings and shows the answer as read-only
 * text. setIpList stores the devices and sends the query to the first; the reply comes back later
 * through slotRecvData, which filters it by sender, parses it and fills the labels. Until a valid
 * reply arrives the labels keep their initial text and hasServerInfo stays false.
 */
#include "video/changestreamserverdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "net/udpclient.h"
#include "video/streamconfigcodec.h"

// The UDP client is made without a parent, so the destructor has to delete it.
ChangeStreamServerDlg::ChangeStreamServerDlg(QWidget *parent) : QDialog(parent), m_udpClient(new UDPClient)
{
    setObjectName(QStringLiteral("ChangeStreamServerDlg"));
    setWindowTitle(tr("流媒体设置"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_devices = new QLabel(this);
    m_devices->setObjectName(QStringLiteral("devicesLabel"));
    m_devices->setTextFormat(Qt::PlainText);
    m_devices->setWordWrap(true);
    layout->addWidget(m_devices);
    auto *form = new QFormLayout;
    // The captions are matched to values by position and must stay in the order of the Row enum.
    const QString captions[RowCount] = {tr("流服务IP"), tr("流服务端口"), tr("最大转发数"), tr("流转发级别"),
                                        tr("流服务版本")};
    for (int i = 0; i < RowCount; ++i) {
        m_values[i] = new QLabel(QStringLiteral("NULL"), this);
        // Device texts, never rich text.
        m_values[i]->setTextFormat(Qt::PlainText);
        m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(captions[i], m_values[i]);
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    connect(m_udpClient, &UDPClient::recvData, this, &ChangeStreamServerDlg::slotRecvData);
}

ChangeStreamServerDlg::~ChangeStreamServerDlg()
{
    delete m_udpClient;
}

QLabel *ChangeStreamServerDlg::valueLabel(int row) const
{
    return row >= 0 && row < RowCount ? m_values[row] : nullptr;
}

void ChangeStreamServerDlg::setIpList(const QStringList &ips)
{
    m_ips = ips;
    m_devices->setText(tr("设备：") + ips.join(QStringLiteral(", ")));
    // An empty list still updates the device label but sends no query.
    if (ips.isEmpty())
        return;
    const QByteArray query = StreamConfigCodec::buildQuery();
    const QByteArray ip = ips.first().toLatin1();
    m_udpClient->sendData(query.constData(), query.size(), ip.constData(), StreamConfigCodec::kPort);
}

void ChangeStreamServerDlg::slotRecvData(const QString &ip, const QByteArray &ba)
{
    // Addresses are compared as text, so the listed address must be spelled the way the client
    // reports the sender. Datagrams from other devices are dropped.
    if (m_ips.isEmpty() || ip != m_ips.first())
        return;
    StreamServerInfo info;
    // Parsing into a local keeps the last good settings, stored and shown, when a reply is
    // malformed.
    if (!StreamConfigCodec::parseReply(ba, &info))
        return;
    m_info = info;
    m_hasInfo = true;
    m_values[ServerIp]->setText(QString::fromUtf8(info.serverIp));
    m_values[ServerPort]->setText(QString::number(info.serverPort));
    m_values[MaxStreams]->setText(QString::number(info.maxStreams));
    m_values[Level]->setText(QString::number(info.level));
    m_values[Version]->setText(QString::fromUtf8(info.version));
    // Emitted last, so a connected slot already finds the new settings in serverInfo and the
    // labels.
    emit signalServerInfo();
}
