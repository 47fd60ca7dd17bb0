#pragma once

#include <QDialog>
#include <QStringList>

#include "video/streamserverinfo.h"

class QLabel;
class UDPClient;

// The stream-forwarding settings of one or more devices: reads the first
// device's service settings (UDP 9905) and shows them.
class ChangeStreamServerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ChangeStreamServerDlg(QWidget *parent = nullptr);
    ~ChangeStreamServerDlg() override;

    // Keeps the devices and asks the first one for its settings.
    void setIpList(const QStringList &ips);
    QStringList ipList() const { return m_ips; }

    bool hasServerInfo() const { return m_hasInfo; }
    StreamServerInfo serverInfo() const { return m_info; }

    QLabel *valueLabel(int row) const;
    enum Row { ServerIp, ServerPort, MaxStreams, Level, Version, RowCount };

signals:
    void signalServerInfo();

public slots:
    void slotRecvData(const QString &ip, const QByteArray &ba);

private:
    UDPClient *m_udpClient = nullptr;
    QStringList m_ips;
    QLabel *m_devices = nullptr;
    QLabel *m_values[RowCount] = {};
    StreamServerInfo m_info;
    bool m_hasInfo = false;
};
