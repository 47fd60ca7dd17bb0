#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>

namespace Ui {
class DriverSetting;
}
class DeviceJsonChannel;

// Which DAC and mini-screen driver ICs a device uses, chosen among the ICs
// the device itself reports. Run modally by the peripheral dialogs, which
// pass their device's IP; each command leaves at once, without queue.
class DriverSetting : public QDialog
{
    Q_OBJECT
public:
    explicit DriverSetting(QWidget *parent = nullptr);
    // The same, then setIp(ip).
    explicit DriverSetting(const QString &ip, QWidget *parent = nullptr);
    ~DriverSetting() override;

    // Stores the device's address and sends the three queries.
    void setIp(const QString &ip);
    // One datagram of exactly these bytes to port 6004 of the device.
    void sendMessage(const char *data, int length);

public slots:
    void onReflesh();
    void onApplay();

private slots:
    void slotReply(const QJsonObject &reply, const QByteArray &text);

private:
    void sendQueries();

    Ui::DriverSetting *ui;
    DeviceJsonChannel *m_channel;
};
