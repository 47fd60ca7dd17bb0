#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace Ui {
class ChangeHsIotDlg;
}
class DeviceJsonChannel;
class ReplyWaitController;

// How the ticked devices reach their IoT (MQTT) platform: broker host and
// port, product ID and product secret. Reads the settings of the first
// device; sends the ticked fields, or the command to restore the devices' own
// defaults, to every device. Run modally; the opener passes the ticked rows'
// IPs in table order and destroys the dialog when exec() returns.
class ChangeHsIotDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ChangeHsIotDlg(QWidget *parent = nullptr);
    // The same, then setIpList(ips).
    explicit ChangeHsIotDlg(const QVector<QString> &ips, QWidget *parent = nullptr);
    ~ChangeHsIotDlg() override;

    // Keeps the devices and asks the first one for its settings; only that
    // device's replies are read. The dialog says it waits for them, and
    // when none came within 3 s that the device did not answer.
    void setIpList(const QVector<QString> &ips);
    // One datagram to the IoT port of `ip`.
    void sendMessage(const QString &ip, const char *data, int length);

public slots:
    void onSubmitBtnClicked();
    void onDefaultBtnClicked();
    void onQuitBtnClicked();
    void checkInputText(const QString &text);
    void onCheckBoxChanged(int state);

private slots:
    void slotReply(const QJsonObject &reply, const QByteArray &text);

private:
    void sendToAll(const QByteArray &message);
    void tellError(const QString &text);

    Ui::ChangeHsIotDlg *ui;
    DeviceJsonChannel *m_channel;
    ReplyWaitController *m_wait;
    QVector<QString> m_ips;
};
