/*
 * Declares the dialog that shows and edits the port settings of one central-control box, given by
 * its IP address. The private helpers are typed with the lists, ports and apply results of
 * MidControlController, while the dialog itself keeps the selected id of each section and the
 * button groups. RS232 and RS485 have separate public slots, but the helpers behind them take a
 * Port, so one set of signatures covers both.
 */
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "peripherals/midcontrolcontroller.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace Ui {
class MidControlDevParamDlg;
}

// The settings of one central-control box: versions, the RS232 and RS485
// ports with their pass-through endpoints, infrared inputs and outputs,
// relays and IO pins. Every opening starts from the box's answers; a
// section's "应用" sends the values of its selected entry.
class MidControlDevParamDlg : public QDialog
{
    Q_OBJECT
public:
    // The same number as MidControlIRDlg::kLearnPort, held as a separate constant, so changing one
    // does not change the other.
    static constexpr int kLearnPort = 20002;

    explicit MidControlDevParamDlg(const QString &ip, QWidget *parent = nullptr);
    ~MidControlDevParamDlg() override;

    MidControlController *controller() const { return m_controller; }
    // The selected ids of the sections (-1: nothing selected).
    int selectedRs232Id() const { return m_rs232Id; }
    int selectedRs485Id() const { return m_rs485Id; }
    int selectedIoId() const { return m_ioId; }
    int selectedRelayId() const { return m_relayId; }
    int selectedIrInId() const { return m_irInId; }
    int selectedIrOutId() const { return m_irOutId; }

public slots:
    void onDataRecv(const QString &ip, const QByteArray &ba);
    void onUartIndexChange(int index);
    void onUartAttrChange(int index);
    void onRS232TargetIPChange();
    void onRS232TargetPortChange();
    void onUartIndex2Change(int index);
    void onUartAttr2Change(int index);
    void onRS485TargetIPChange();
    void onRS485TargetPortChange();
    void onIrInChange(int index);
    void onIRInTargetIPChange();
    void onIRInTargetPortChange();
    void onIrOutChange(int index);
    void onRelayChange(int index);
    void onIOChange(int index);
    void onApply232();
    void onReflesh232();
    void onApply485();
    void onReflesh485();
    void onApplyIrIn();
    void onRefleshIrIn();
    void onRefleshIrOut();
    void onApplyIO();
    void onRefleshIO();
    void onApplyRelay();
    void onRefleshRelay();
    void onReflesh();
    void onClose();
    void onMoreSetting();
    void onIODirectionSel(int id);
    void onIOValSel(int id);
    void onRelaySel(int id);

private:
    using Port = MidControlController::Port;
    // The widgets of one serial port section.
    struct PortForm
    {
        // Plain pointers to one port's widgets; portForm returns the struct by value, and copying
        // it copies no widget.
        QComboBox *uartId;
        QComboBox *baudrate;
        QComboBox *dataCount;
        QComboBox *stopbit;
        QComboBox *parity;
        QLineEdit *localPort;
        QLineEdit *targetIp;
        QLineEdit *targetPort;
    };

    void slotListRead(MidControlController::List list);
    PortForm portForm(Port port) const;
    // Returns a reference, so an assignment goes into the member: selectedId(Rs232) = 2 sets
    // m_rs232Id to 2. Any value other than Rs232 falls to m_rs485Id.
    int &selectedId(Port port) { return port == MidControlController::Rs232 ? m_rs232Id : m_rs485Id; }
    void setAttrHandlers(Port port, bool attached);
    void showUarts(Port port);
    void showUartAttrs(Port port, const UartInfo &uart);
    void showLocal(Port port);
    void showRemote(Port port);
    void chooseUart(Port port, int index);
    void editUartAttrs(Port port);
    // The list comes in by non-const reference, so an edit can change the caller's entries. An
    // address must fit CtUdpInfo::ip, at most 19 characters and the zero.
    void editTargetIp(QVector<CtUdpInfo> &list, QComboBox *selector, QLineEdit *field);
    void editTargetPort(QVector<CtUdpInfo> &list, QComboBox *selector, QLineEdit *field);
    void showIos();
    void showIo(const CtIoInfo &io);
    void showRelays();
    void showRelay(const CtRelayInfo &relay);
    void showIrOuts();
    void showIrIns();
    void tellApplyResult(MidControlController::ApplyResult result);
    void setLevelsEnabled(bool enabled);

    Ui::MidControlDevParamDlg *ui;
    MidControlController *m_controller;
    QButtonGroup *m_dirGroup;
    QButtonGroup *m_valGroup;
    QButtonGroup *m_relayGroup;
    // All six ids start at -1, so code that uses one must first rule out that value.
    int m_rs232Id = -1;
    int m_rs485Id = -1;
    int m_ioId = -1;
    int m_relayId = -1;
    int m_irInId = -1;
    int m_irOutId = -1;
};
