#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

#include "peripherals/peripheralcommandmessage.h"
#include "peripherals/uartinfo.h"

class IOIRWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class RelayWidget;
class ReplyWaitController;
class UDPClient;

// What the model-specific peripheral dialogs share: the device's model code
// and variant flag, its address, an own UDPClient whose datagrams come back
// to the dialog, the queries on port 6004, and the parts of their forms that
// work alike (serial port records, forwarding targets, local ports, relay,
// IO/IR panel and USB mouse mode). A dialog hands its widgets over with
// setUpForm; parts it does not have stay null and are left out.
class ModelParamDlg : public QDialog
{
    Q_OBJECT
public:
    ~ModelParamDlg() override;

    // Keeps the address and sends the dialog's queries, back to back.
    virtual void setIp(const QString &ip);
    QString ip() const { return m_ip; }
    int modelCode() const { return m_modelCode; }
    int variantFlag() const { return m_variantFlag; }
    UDPClient *client() const { return m_client.get(); }

    // One datagram to port 6004 of the device.
    void sendMessage(const char *data, int length);

    // The stored serial port records, one per entry of the port list.
    const QVector<UartInfo> &uartRecords() const { return m_uarts; }
    // Which queries the device left unanswered, keyed by the query's "cmd".
    ReplyWaitController *replyWait() const { return m_wait; }

public slots:
    void onClose();
    // The queries again.
    void onReflesh();
    void onUartIndexChange(int index);
    void onUartAttrChange(int index);
    virtual void onDataRecv(const QString &ip, const QByteArray &data);

protected:
    // A forwarding target row: its caption names it in messages.
    struct TargetRow
    {
        QLabel *caption = nullptr;
        QLineEdit *ip = nullptr;
        QLineEdit *port = nullptr;
        QComboBox *kind = nullptr; // IO rows only
    };
    struct Form
    {
        QComboBox *uartId = nullptr;
        QComboBox *baudrate = nullptr;
        QComboBox *dataCount = nullptr;
        QComboBox *stopbit = nullptr;
        QComboBox *parity = nullptr;
        TargetRow remote[3];   // by type: RS232, RS485, IR
        TargetRow ioRemote[2]; // by id: IO1, IO2
        QLineEdit *local[5] = {nullptr, nullptr, nullptr, nullptr, nullptr}; // by type
        RelayWidget *relay = nullptr;
        IOIRWidget *ioir = nullptr;
        QRadioButton *usbHost = nullptr;
        QRadioButton *usbDevice = nullptr;
    };

    ModelParamDlg(int modelCode, int variantFlag, const QList<QByteArray> &queries, QWidget *parent);

    // The shared parts of a designer form that names them as these dialogs'
    // forms do.
    template <typename UiForm>
    static Form sharedForm(UiForm *ui)
    {
        Form f;
        f.uartId = ui->uart_id;
        f.baudrate = ui->baudrate;
        f.dataCount = ui->dataCount;
        f.stopbit = ui->stopbit;
        f.parity = ui->parity;
        f.remote[0] = {ui->labelRs232Target, ui->RS232TargetIP, ui->RS232TargetPort, nullptr};
        f.remote[1] = {ui->labelRs485Target, ui->RS485TargetIP, ui->RS485TargetPort, nullptr};
        f.remote[2] = {ui->labelIrTarget, ui->IRTargetIP, ui->IRTargetPort, nullptr};
        f.ioRemote[0] = {ui->labelIo1Target, ui->IOTargetIP, ui->IOTargetPort, ui->ioType};
        f.ioRemote[1] = {ui->labelIo2Target, ui->IOTargetIP_2, ui->IOTargetPort_2, ui->ioType_2};
        f.local[0] = ui->RS232LocalUdpPort;
        f.local[1] = ui->RS485LocalUdpPort;
        f.local[2] = ui->IRLocalUdpPort;
        f.local[3] = ui->IRLocalTcpPort;
        f.local[4] = ui->IORelayPort;
        f.relay = ui->Relay00Widget;
        f.ioir = ui->IOIR00Widget;
        f.usbHost = ui->usbHostRadioButton;
        f.usbDevice = ui->usbDeviceRadioButton;
        return f;
    }

    // Fills the lists (the port list with `ports`), makes one record per
    // port and shows record 0, so that the lists show what Apply sends.
    void setUpForm(const Form &form, const QStringList &ports);

    // The datagram matched to its query (only from the device asked); what
    // no reader takes is logged.
    PeripheralReply matchReply(const QString &ip, const QByteArray &data) const;
    // A reader took the reply: its query is answered.
    void markAnswered(PeripheralReply::Kind kind);

    // Readers of the replies into the shared parts.
    void showUarts(const QVector<UartInfo> &uarts);
    void showRemote(const QVector<PeripheralRemoteTarget> &targets);
    void showIoRemote(const QVector<PeripheralIoRemoteTarget> &targets);
    void showLocal(const QVector<PeripheralLocalPort> &ports);
    void showRelay(int status);
    void showIoIr(const QVector<PeripheralIoEntry> &entries);
    void showMouse(int deviceType);
    // A reply read and shown by the readers above; false (nothing shown) when
    // its payload is missing or of the wrong type.
    bool takeUarts(const QJsonObject &reply);
    bool takeRemote(const QJsonObject &reply);
    bool takeLocal(const QJsonObject &reply);
    // The debug log line of a reply no reader takes.
    static void logUnmatched(const PeripheralReply &reply);

    // The records for "setuart": `ids` carry the record of the same index.
    QVector<UartInfo> uartEntries(const QVector<QPair<int, int>> &idAndRecord) const;
    // The typed targets; false with the message naming the first bad field.
    bool remoteTargets(QVector<PeripheralRemoteTarget> *targets, QString *message) const;
    bool ioRemoteTargets(QVector<PeripheralIoRemoteTarget> *targets, QString *message) const;
    // The IO/IR panel as "ios" entries.
    QVector<PeripheralIoEntry> ioIrState() const;

    // Until the device reported them or the operator chose them, the pins
    // and the relay show no state; Apply then leaves their command out.
    bool ioKnown() const { return m_ioKnown; }
    bool relayKnown() const { return m_relayKnown; }
    void setIoKnown() { m_ioKnown = true; }
    void setRelayKnown() { m_relayKnown = true; }

    // Sends the commands in order when every one fits what the device takes;
    // otherwise sends none and tells the operator.
    bool sendCommands(const QList<QByteArray> &commands);
    // A notice titled "提示".
    void tell(const QString &text);

    const Form &form() const { return m_form; }

private:
    void setAttrHandlers(bool attached);
    void showRecord(int index);
    bool checkRow(const TargetRow &row, int *port, QString *message) const;

    int m_modelCode;
    int m_variantFlag;
    QList<QByteArray> m_queries;
    QString m_ip;
    std::unique_ptr<UDPClient> m_client;
    ReplyWaitController *m_wait = nullptr;
    Form m_form;
    QVector<UartInfo> m_uarts;
    bool m_ioKnown = false;
    bool m_relayKnown = false;
};
