/*
 * Shows the settings of one box and lets the operator edit and send them, section by section. The
 * constructor wires the widgets and sends all queries; each reply fills a list in the controller,
 * whose signalListRead leads through slotListRead to the matching show function. Edits are written
 * straight into the controller's records, and the Apply slots send the record whose id the dialog
 * remembers for that section. Since filling a widget can raise the same signals as an operator's
 * choice, the show functions detach handlers or block signals while they work. Combo box entries
 * carry record ids, which need not equal their row numbers.
 */
#include "peripherals/midcontroldevparamdlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "peripherals/midcontrolcodec.h"
#include "peripherals/midcontrolirdlg.h"
#include "peripherals/serialportlists.h"

#include "ui_midcontroldevparamdlg.h"

namespace Mc = MidControlCodec;
using Ctl = MidControlController;

namespace {
// The RS485 side of the boxes runs at 9600 and above only.
constexpr int kRs485MinBaudRate = 9600;

// These values are at once the contents of the record fields dir, val and status and the ids of
// the radio buttons, so a clicked id can be stored without translation.
constexpr int kDirOutput = 0;
constexpr int kDirInput = 1;
constexpr int kValLow = 0;
constexpr int kValHigh = 1;
constexpr int kRelayOpen = 0;
constexpr int kRelayClosed = 1;

// The id an entry stands for; false for no entry.
bool entryId(const QComboBox *box, int index, int *id)
{
    // Clearing a combo box reports index -1, which ends here; the change handlers rely on this to
    // ignore it.
    if (index < 0 || index >= box->count())
        return false;
    bool ok = false;
    *id = box->itemData(index).toInt(&ok);
    // *id is already overwritten when this is false, so callers may use it only after a true
    // result.
    return ok;
}

bool currentId(const QComboBox *box, int *id)
{
    return entryId(box, box->currentIndex(), id);
}

// The label counts from 1 and the data holds the id itself: id 0 with "RS232_" shows as RS232_1.
// The sum is made in 64 bits so that the largest int id does not overflow. Clearing and adding
// change the current index, so callers must first silence the box's handlers.
template <typename T>
void fillEntries(QComboBox *box, const QString &prefix, const QVector<T> &list)
{
    box->clear();
    for (const T &r : list)
        box->addItem(prefix + QString::number(qint64(r.id) + 1), r.id);
}

int indexOfId(const QComboBox *box, int id)
{
    // Gives -1 when no entry carries the id, which showIrIns uses as its test for a vanished
    // entry.
    return box->findData(id);
}
} // namespace

MidControlDevParamDlg::MidControlDevParamDlg(const QString &ip, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::MidControlDevParamDlg),
      m_controller(nullptr),
      m_dirGroup(new QButtonGroup(this)),
      m_valGroup(new QButtonGroup(this)),
      m_relayGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("中控设置"));

    // Created after setupUi because the connections below need the widgets. As a child of the
    // dialog it is deleted by the QObject base, after the destructor body.
    m_controller = new MidControlController(ip, this);
    connect(m_controller, &Ctl::signalHardVersion, ui->hardVersionLineEdit, &QLineEdit::setText);
    connect(m_controller, &Ctl::signalSoftVersion, ui->softwareVersionlineEdit, &QLineEdit::setText);
    connect(m_controller, &Ctl::signalListRead, this, &MidControlDevParamDlg::slotListRead);

    namespace Spl = SerialPortLists;
    // The value lists are filled before any handler is connected, so the index changes this causes
    // do not reach the edit slots.
    Spl::fillBaudRates(ui->baudrate);
    Spl::fillBaudRates(ui->baudrate_2, kRs485MinBaudRate);
    for (QComboBox *box : {ui->dataCount, ui->dataCount_2})
        Spl::fillDataBits(box);
    for (QComboBox *box : {ui->stopbit, ui->stopbit_2})
        Spl::fillStopBits(box);
    for (QComboBox *box : {ui->parity, ui->parity_2})
        Spl::fillParities(box);

    // currentIndexChanged is overloaded in Qt 5; this picks the form that passes the index.
    const auto idx = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->uart_id, idx, this, &MidControlDevParamDlg::onUartIndexChange);
    connect(ui->uart_id_2, idx, this, &MidControlDevParamDlg::onUartIndex2Change);
    setAttrHandlers(Ctl::Rs232, true);
    setAttrHandlers(Ctl::Rs485, true);
    // editingFinished comes from Return or loss of focus, not from setText(), so the show
    // functions can fill these fields without writing back into the records.
    connect(ui->RS232TargetIP, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onRS232TargetIPChange);
    connect(ui->RS232TargetPort, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onRS232TargetPortChange);
    connect(ui->RS485TargetIP, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onRS485TargetIPChange);
    connect(ui->RS485TargetPort, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onRS485TargetPortChange);
    connect(ui->ir_in_select, idx, this, &MidControlDevParamDlg::onIrInChange);
    connect(ui->IRInTargetIP, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onIRInTargetIPChange);
    connect(ui->IRInTargetPort, &QLineEdit::editingFinished, this, &MidControlDevParamDlg::onIRInTargetPortChange);
    connect(ui->ir_out_select, idx, this, &MidControlDevParamDlg::onIrOutChange);
    connect(ui->relay_select, idx, this, &MidControlDevParamDlg::onRelayChange);
    connect(ui->ioselect, idx, this, &MidControlDevParamDlg::onIOChange);
    connect(ui->pushButton, &QPushButton::clicked, this, &MidControlDevParamDlg::onApply232);
    connect(ui->refleshBtn, &QPushButton::clicked, this, &MidControlDevParamDlg::onReflesh232);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &MidControlDevParamDlg::onApply485);
    connect(ui->refleshBtn_6, &QPushButton::clicked, this, &MidControlDevParamDlg::onReflesh485);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &MidControlDevParamDlg::onApplyIrIn);
    connect(ui->refleshBtn_5, &QPushButton::clicked, this, &MidControlDevParamDlg::onRefleshIrIn);
    connect(ui->irBtn, &QPushButton::clicked, this, &MidControlDevParamDlg::onMoreSetting);
    connect(ui->refleshBtn_3, &QPushButton::clicked, this, &MidControlDevParamDlg::onRefleshIrOut);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &MidControlDevParamDlg::onApplyRelay);
    connect(ui->refleshBtn_4, &QPushButton::clicked, this, &MidControlDevParamDlg::onRefleshRelay);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &MidControlDevParamDlg::onApplyIO);
    connect(ui->refleshBtn_2, &QPushButton::clicked, this, &MidControlDevParamDlg::onRefleshIO);
    ui->refleshBtn_3->hide();

    for (QLineEdit *e : {ui->hardVersionLineEdit, ui->softwareVersionlineEdit, ui->rs232LocalUdpPort,
                         ui->rs485LocalUdpPort, ui->irLearnLocalPort, ui->irOutLocalUdpPort})
        e->setReadOnly(true);
    ui->irLearnLocalPort->setText(QString::number(kLearnPort));

    // idClicked is raised by the operator's clicks but not by setChecked(), so showIo and
    // showRelay can set the buttons without blocking signals.
    m_dirGroup->setExclusive(true);
    m_dirGroup->addButton(ui->outputSel, kDirOutput);
    m_dirGroup->addButton(ui->inputSel, kDirInput);
    m_valGroup->setExclusive(true);
    m_valGroup->addButton(ui->lowSel, kValLow);
    m_valGroup->addButton(ui->highSel, kValHigh);
    m_relayGroup->setExclusive(true);
    m_relayGroup->addButton(ui->radioButton, kRelayOpen);
    m_relayGroup->addButton(ui->radioButton_2, kRelayClosed);
    const auto clicked = &QButtonGroup::idClicked;
    connect(m_dirGroup, clicked, this, &MidControlDevParamDlg::onIODirectionSel);
    connect(m_valGroup, clicked, this, &MidControlDevParamDlg::onIOValSel);
    connect(m_relayGroup, clicked, this, &MidControlDevParamDlg::onRelaySel);

    // Pairs a query name with the title of the group box it fills, so the wait label can name the
    // section. The serial sections have three queries each and therefore appear three times.
    auto part = [](const char *query, const QGroupBox *group) {
        return qMakePair(QString::fromLatin1(query), group->title());
    };
    ui->waitLabel->watch(m_controller->replyWait(),
                         {part(Mc::kGetVersion, ui->groupInfo), part(Mc::kGetRs232Info, ui->group232),
                          part(Mc::kGetRs232Local, ui->group232), part(Mc::kGetRs232Remote, ui->group232),
                          part(Mc::kGetRs485Info, ui->group485), part(Mc::kGetRs485Local, ui->group485),
                          part(Mc::kGetRs485Remote, ui->group485), part(Mc::kGetIrRemote, ui->groupIrIn),
                          part(Mc::kGetIrLocal, ui->groupIrOut), part(Mc::kGetRelayInfo, ui->groupRelay),
                          part(Mc::kGetIoInfo, ui->groupIo)});

    // Last on purpose: the handlers and the wait label are in place before the first query is
    // registered and the first reply can arrive.
    m_controller->sendQueries();
}

MidControlDevParamDlg::~MidControlDevParamDlg()
{
    // The controller outlives this body, so its signals to the dialog are cut before ui is
    // deleted; slotListRead would otherwise use a dead pointer.
    disconnect(m_controller, nullptr, this, nullptr);
    delete ui;
}

// Gathers the widgets of one serial section so that the code below serves both ports. The braces
// fill PortForm by position, so both lists must keep the same order as its fields.
MidControlDevParamDlg::PortForm MidControlDevParamDlg::portForm(Port port) const
{
    if (port == Ctl::Rs232)
        return {ui->uart_id,        ui->baudrate,      ui->dataCount,     ui->stopbit,
                ui->parity,         ui->rs232LocalUdpPort, ui->RS232TargetIP, ui->RS232TargetPort};
    return {ui->uart_id_2,      ui->baudrate_2,    ui->dataCount_2,   ui->stopbit_2,
            ui->parity_2,       ui->rs485LocalUdpPort, ui->RS485TargetIP, ui->RS485TargetPort};
}

// Calls must come in pairs, detach and then attach: attaching twice would make every change run
// the edit slot twice. The constructor makes the first attachment.
void MidControlDevParamDlg::setAttrHandlers(Port port, bool attached)
{
    const PortForm f = portForm(port);
    const auto idx = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto slot = port == Ctl::Rs232 ? &MidControlDevParamDlg::onUartAttrChange
                                         : &MidControlDevParamDlg::onUartAttr2Change;
    for (QComboBox *box : {f.baudrate, f.dataCount, f.stopbit, f.parity}) {
        if (attached)
            connect(box, idx, this, slot);
        else
            disconnect(box, idx, this, slot);
    }
}

void MidControlDevParamDlg::onDataRecv(const QString &ip, const QByteArray &ba)
{
    // The controller drops datagrams from other addresses, so the sender is passed on unchanged.
    m_controller->onDataRecv(ip, ba);
}

// Runs after the controller has stored the records, so each show function reads the complete,
// merged list rather than the reply.
void MidControlDevParamDlg::slotListRead(MidControlController::List list)
{
    switch (list) {
    case Ctl::Rs232Uart: showUarts(Ctl::Rs232); break;
    case Ctl::Rs232Local: showLocal(Ctl::Rs232); break;
    case Ctl::Rs232Remote: showRemote(Ctl::Rs232); break;
    case Ctl::Rs485Uart: showUarts(Ctl::Rs485); break;
    case Ctl::Rs485Local: showLocal(Ctl::Rs485); break;
    case Ctl::Rs485Remote: showRemote(Ctl::Rs485); break;
    case Ctl::IoList: showIos(); break;
    case Ctl::RelayList: showRelays(); break;
    case Ctl::IrOutList: showIrOuts(); break;
    case Ctl::IrInList: showIrIns(); break;
    }
}

// Serial ports ---------------------------------------------------------------

void MidControlDevParamDlg::showUarts(Port port)
{
    const PortForm f = portForm(port);
    const QVector<UartInfo> &list = m_controller->uarts(port);
    const auto idx = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto chooser = port == Ctl::Rs232 ? &MidControlDevParamDlg::onUartIndexChange
                                            : &MidControlDevParamDlg::onUartIndex2Change;
    // Both the chooser and the attribute handlers are detached: clear() and addItem() move the
    // current index, and a half-filled form would otherwise be written into a record.
    disconnect(f.uartId, idx, this, chooser);
    setAttrHandlers(port, false);
    // Rebuilt from the list, so a repeated reply does not repeat the entries.
    fillEntries(f.uartId, QString::fromLatin1(port == Ctl::Rs232 ? "RS232_" : "RS485_"), list);
    if (!list.isEmpty()) {
        // The selection is remembered by id, not by row, so it survives a rebuild. If the id is
        // gone or none was chosen yet, the first record takes over and becomes the one Apply
        // sends.
        const UartInfo *u = Mc::findById(list, selectedId(port));
        if (!u) {
            u = &list.first();
            selectedId(port) = u->id;
        }
        f.uartId->setCurrentIndex(indexOfId(f.uartId, u->id));
        // Called directly, because the chooser that would normally do it is detached at this
        // point.
        showUartAttrs(port, *u);
    }
    setAttrHandlers(port, true);
    connect(f.uartId, idx, this, chooser);
}

// The attribute handlers must be detached before this call. editUartAttrs writes all four boxes at
// once, and u refers to the record itself: going from 9600/8 to a record with 115200/7, the baud
// rate change would store the old 8 over the 7 before it was shown.
void MidControlDevParamDlg::showUartAttrs(Port port, const UartInfo &u)
{
    const PortForm f = portForm(port);
    SerialPortLists::selectValue(f.baudrate, u.baudrate);
    SerialPortLists::selectValue(f.dataCount, u.datawidth);
    SerialPortLists::selectValue(f.stopbit, u.stopbit);
    SerialPortLists::selectParity(f.parity, u.parity);
}

void MidControlDevParamDlg::showLocal(Port port)
{
    const int id = selectedId(port);
    // Without a chosen serial port there is no id to match, so the reply stays in the list only;
    // chooseUart can show it later.
    if (id == -1)
        return;
    if (const CtUdpInfo *e = Mc::findById(m_controller->locals(port), id))
        portForm(port).localPort->setText(QString::number(e->port));
}

void MidControlDevParamDlg::showRemote(Port port)
{
    const int id = selectedId(port);
    if (id == -1)
        return;
    // Matched by id and not by position, since the box sends serial records and endpoints in
    // separate replies.
    if (const CtUdpInfo *e = Mc::findById(m_controller->remotes(port), id)) {
        portForm(port).targetIp->setText(Mc::endpointIp(*e));
        portForm(port).targetPort->setText(QString::number(e->port));
    }
}

void MidControlDevParamDlg::chooseUart(Port port, int index)
{
    const PortForm f = portForm(port);
    int id = 0;
    // Also reached with -1 when a refresh clears the box; the remembered id is kept then, so the
    // same port can be chosen again once the reply is in.
    if (!entryId(f.uartId, index, &id))
        return;
    // The three lists are looked up separately because their replies arrive separately; a record
    // not yet there leaves its fields unchanged.
    if (const UartInfo *u = Mc::findById(m_controller->uarts(port), id)) {
        selectedId(port) = id;
        setAttrHandlers(port, false);
        showUartAttrs(port, *u);
        setAttrHandlers(port, true);
    }
    if (const CtUdpInfo *r = Mc::findById(m_controller->remotes(port), id)) {
        f.targetIp->setText(Mc::endpointIp(*r));
        f.targetPort->setText(QString::number(r->port));
    }
    if (const CtUdpInfo *l = Mc::findById(m_controller->locals(port), id))
        f.localPort->setText(QString::number(l->port));
}

// Copies all four boxes into the record of the current entry, whichever of them changed. Nothing
// is sent before Apply.
void MidControlDevParamDlg::editUartAttrs(Port port)
{
    const PortForm f = portForm(port);
    int id = 0;
    if (!currentId(f.uartId, &id))
        return;
    UartInfo *u = Mc::findById(m_controller->uarts(port), id);
    if (!u)
        return;
    u->baudrate = f.baudrate->currentText().toInt();
    u->datawidth = f.dataCount->currentText().toInt();
    u->stopbit = f.stopbit->currentText().toInt();
    // Parity is stored as the row of the list, while the other three are stored as the number in
    // the text.
    u->parity = f.parity->currentIndex();
}

// The text is stored unchecked, shortened only to what the field holds; checkEndpoint judges it
// when Apply is pressed. The record is found through the selector's current entry.
void MidControlDevParamDlg::editTargetIp(QVector<CtUdpInfo> &list, QComboBox *selector, QLineEdit *field)
{
    int id = 0;
    if (!currentId(selector, &id))
        return;
    if (CtUdpInfo *e = Mc::findById(list, id))
        Mc::setEndpointIp(*e, field->text());
}

void MidControlDevParamDlg::editTargetPort(QVector<CtUdpInfo> &list, QComboBox *selector, QLineEdit *field)
{
    int id = 0;
    if (!currentId(selector, &id))
        return;
    CtUdpInfo *e = Mc::findById(list, id);
    if (!e)
        return;
    bool ok = false;
    // Parsed in 64 bits so that a long number is clamped instead of failing: "70000" is stored as
    // 70000 and "5000000000" as 2147483647, and Apply refuses both with BadTargetPort.
    const qlonglong port = field->text().toLongLong(&ok, 10);
    // Kept as typed (within int) so that Apply can refuse a port out of range.
    e->port = ok ? int32_t(qBound<qlonglong>(INT32_MIN, port, INT32_MAX)) : 0;
}

void MidControlDevParamDlg::onUartIndexChange(int index) { chooseUart(Ctl::Rs232, index); }
void MidControlDevParamDlg::onUartIndex2Change(int index) { chooseUart(Ctl::Rs485, index); }
// The new index is not needed, as editUartAttrs reads every box itself.
void MidControlDevParamDlg::onUartAttrChange(int) { editUartAttrs(Ctl::Rs232); }
void MidControlDevParamDlg::onUartAttr2Change(int) { editUartAttrs(Ctl::Rs485); }

void MidControlDevParamDlg::onRS232TargetIPChange()
{
    editTargetIp(m_controller->remotes(Ctl::Rs232), ui->uart_id, ui->RS232TargetIP);
}

void MidControlDevParamDlg::onRS232TargetPortChange()
{
    editTargetPort(m_controller->remotes(Ctl::Rs232), ui->uart_id, ui->RS232TargetPort);
}

void MidControlDevParamDlg::onRS485TargetIPChange()
{
    editTargetIp(m_controller->remotes(Ctl::Rs485), ui->uart_id_2, ui->RS485TargetIP);
}

void MidControlDevParamDlg::onRS485TargetPortChange()
{
    editTargetPort(m_controller->remotes(Ctl::Rs485), ui->uart_id_2, ui->RS485TargetPort);
}

// Infrared -------------------------------------------------------------------

void MidControlDevParamDlg::showIrOuts()
{
    const QVector<CtUdpInfo> &list = m_controller->irOuts();
    // Blocked to the end of the function, so onIrOutChange does not run and the id and port are
    // set by hand below.
    const QSignalBlocker block(ui->ir_out_select);
    fillEntries(ui->ir_out_select, QStringLiteral("IR_OUT_"), list);
    if (!list.isEmpty()) {
        // Unlike the other sections, each reply returns the choice to the first entry.
        ui->ir_out_select->setCurrentIndex(0);
        m_irOutId = list.first().id;
        ui->irOutLocalUdpPort->setText(QString::number(list.first().port));
    }
}

void MidControlDevParamDlg::showIrIns()
{
    const QVector<CtUdpInfo> &list = m_controller->irIns();
    // Must be read before the refill. An empty box means the dialog has just opened or
    // onRefleshIrIn has cleared it.
    const bool wasEmpty = ui->ir_in_select->count() == 0;
    int keep = 0;
    const bool hadCurrent = currentId(ui->ir_in_select, &keep);
    {
        const QSignalBlocker block(ui->ir_in_select);
        fillEntries(ui->ir_in_select, QStringLiteral("IR_IN_"), list);
    }
    if (list.isEmpty())
        return;
    // After an opening or a refresh the first entry is chosen; a repeated
    // reply keeps the operator's choice.
    int index = 0;
    // With ids 0 to 3 and id 2 chosen, a repeated reply finds row 2 again and IR_IN_3 stays
    // selected. If id 2 is no longer listed, row 0 is used.
    if (!wasEmpty && hadCurrent && indexOfId(ui->ir_in_select, keep) >= 0)
        index = indexOfId(ui->ir_in_select, keep);
    {
        const QSignalBlocker block(ui->ir_in_select);
        ui->ir_in_select->setCurrentIndex(index);
    }
    // Called by hand because the signal was blocked, and because it has to run even when the row
    // number is unchanged: the record behind it may be new.
    onIrInChange(index);
}

void MidControlDevParamDlg::onIrInChange(int index)
{
    int id = 0;
    if (!entryId(ui->ir_in_select, index, &id))
        return;
    const CtUdpInfo *e = Mc::findById(m_controller->irIns(), id);
    if (!e)
        return;
    // This id, not the row, is what onApplyIrIn passes on, so it changes only when the record
    // exists.
    m_irInId = id;
    ui->IRInTargetIP->setText(Mc::endpointIp(*e));
    ui->IRInTargetPort->setText(QString::number(e->port));
}

void MidControlDevParamDlg::onIRInTargetIPChange()
{
    editTargetIp(m_controller->irIns(), ui->ir_in_select, ui->IRInTargetIP);
}

void MidControlDevParamDlg::onIRInTargetPortChange()
{
    editTargetPort(m_controller->irIns(), ui->ir_in_select, ui->IRInTargetPort);
}

void MidControlDevParamDlg::onIrOutChange(int index)
{
    int id = 0;
    if (!entryId(ui->ir_out_select, index, &id))
        return;
    const CtUdpInfo *e = Mc::findById(m_controller->irOuts(), id);
    if (!e)
        return;
    m_irOutId = id;
    // Display only: the field is read-only and no set command exists for the output side.
    ui->irOutLocalUdpPort->setText(QString::number(e->port));
}

// Relays and IO --------------------------------------------------------------

void MidControlDevParamDlg::showRelays()
{
    const QVector<CtRelayInfo> &list = m_controller->relays();
    // Stays in force until the function returns, so setCurrentIndex() does not run onRelayChange;
    // showRelay is called directly instead.
    const QSignalBlocker block(ui->relay_select);
    fillEntries(ui->relay_select, QStringLiteral("Relay_"), list);
    if (list.isEmpty())
        return;
    // A relay chosen earlier stays chosen after a repeated reply or a refresh, as m_relayId is not
    // reset by either.
    const CtRelayInfo *r = Mc::findById(list, m_relayId);
    if (!r) {
        r = &list.first();
        m_relayId = r->id;
    }
    ui->relay_select->setCurrentIndex(indexOfId(ui->relay_select, r->id));
    showRelay(*r);
}

// Any status other than 0 is shown as closed. Setting the button does not alter the record, so an
// unusual value is kept until the operator clicks.
void MidControlDevParamDlg::showRelay(const CtRelayInfo &relay)
{
    (relay.status != 0 ? ui->radioButton_2 : ui->radioButton)->setChecked(true);
}

void MidControlDevParamDlg::onRelayChange(int index)
{
    int id = 0;
    if (!entryId(ui->relay_select, index, &id))
        return;
    // The id is remembered only if its record exists, which keeps m_relayId and the buttons on the
    // same relay.
    if (const CtRelayInfo *r = Mc::findById(m_controller->relays(), id)) {
        m_relayId = id;
        showRelay(*r);
    }
}

void MidControlDevParamDlg::showIos()
{
    const QVector<CtIoInfo> &list = m_controller->ios();
    const QSignalBlocker block(ui->ioselect);
    fillEntries(ui->ioselect, QStringLiteral("IO_"), list);
    if (list.isEmpty())
        return;
    // Same rule as for relays: keep the remembered id if it is still listed, otherwise fall back
    // to the first record.
    const CtIoInfo *io = Mc::findById(list, m_ioId);
    if (!io) {
        io = &list.first();
        m_ioId = io->id;
    }
    ui->ioselect->setCurrentIndex(indexOfId(ui->ioselect, io->id));
    showIo(*io);
}

// The level is shown for inputs too, but its buttons are locked there, since only an output's
// level can be chosen. Any direction other than 0 counts as input.
void MidControlDevParamDlg::showIo(const CtIoInfo &io)
{
    (io.val != 0 ? ui->highSel : ui->lowSel)->setChecked(true);
    if (io.dir != 0) {
        ui->inputSel->setChecked(true);
        setLevelsEnabled(false);
    } else {
        ui->outputSel->setChecked(true);
        setLevelsEnabled(true);
    }
}

void MidControlDevParamDlg::onIOChange(int index)
{
    int id = 0;
    if (!entryId(ui->ioselect, index, &id))
        return;
    if (const CtIoInfo *io = Mc::findById(m_controller->ios(), id)) {
        m_ioId = id;
        showIo(*io);
    }
}

void MidControlDevParamDlg::setLevelsEnabled(bool enabled)
{
    ui->highSel->setEnabled(enabled);
    ui->lowSel->setEnabled(enabled);
}

void MidControlDevParamDlg::onIODirectionSel(int id)
{
    // Only the record changes here; the box learns of it on Apply. The level stays in the record,
    // so switching to input and back does not lose it.
    if (m_ioId != -1) {
        if (CtIoInfo *io = Mc::findById(m_controller->ios(), m_ioId))
            io->dir = id;
    }
    setLevelsEnabled(id != kDirInput);
}

void MidControlDevParamDlg::onIOValSel(int id)
{
    if (m_ioId == -1)
        return;
    // The pointer is looked up anew on each click, since a refresh empties the list and a reply
    // may move its storage.
    if (CtIoInfo *io = Mc::findById(m_controller->ios(), m_ioId))
        io->val = id;
}

void MidControlDevParamDlg::onRelaySel(int id)
{
    if (m_relayId == -1)
        return;
    // During a refresh the list is empty, so a click then changes the button but no record.
    if (CtRelayInfo *r = Mc::findById(m_controller->relays(), m_relayId))
        r->status = id;
}

// Apply and refresh ----------------------------------------------------------

void MidControlDevParamDlg::tellApplyResult(MidControlController::ApplyResult result)
{
    // Only the two refusals are reported; Sent and NothingToSend pass silently, so a missing
    // selection gives no message.
    if (result == Ctl::BadTargetIp)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("转发目标IP不合法!"), Notifier::Ok);
    else if (result == Ctl::BadTargetPort)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("转发目标端口不合法!"), Notifier::Ok);
}

// The Apply slots use the remembered ids rather than the combo boxes. After a refresh has emptied
// the lists, such an id matches no record and nothing is sent.
void MidControlDevParamDlg::onApply232() { tellApplyResult(m_controller->applyPort(Ctl::Rs232, m_rs232Id)); }
void MidControlDevParamDlg::onApply485() { tellApplyResult(m_controller->applyPort(Ctl::Rs485, m_rs485Id)); }
void MidControlDevParamDlg::onApplyIrIn() { tellApplyResult(m_controller->applyIrIn(m_irInId)); }
void MidControlDevParamDlg::onApplyRelay() { tellApplyResult(m_controller->applyRelay(m_relayId)); }
void MidControlDevParamDlg::onApplyIO() { tellApplyResult(m_controller->applyIo(m_ioId)); }

void MidControlDevParamDlg::onReflesh232()
{
    // Emptied at once, not when the reply comes, so that the attribute and target fields have no
    // entry to write to in the meantime. The remembered id is left alone and showUarts selects it
    // again.
    ui->uart_id->clear();
    m_controller->refreshPort(Ctl::Rs232);
}

void MidControlDevParamDlg::onReflesh485()
{
    ui->uart_id_2->clear();
    m_controller->refreshPort(Ctl::Rs485);
}

void MidControlDevParamDlg::onRefleshIrIn()
{
    // The empty box is also the sign by which showIrIns knows to start again at the first entry.
    ui->ir_in_select->clear();
    m_controller->refreshIrIn();
}

void MidControlDevParamDlg::onRefleshIrOut()
{
    ui->ir_out_select->clear();
    m_controller->refreshIrOut();
}

void MidControlDevParamDlg::onRefleshRelay()
{
    // Clearing reports index -1 to onRelayChange, which ignores it and so keeps m_relayId for the
    // next showRelays.
    ui->relay_select->clear();
    m_controller->refreshRelay();
}

void MidControlDevParamDlg::onRefleshIO()
{
    ui->ioselect->clear();
    m_controller->refreshIo();
}

void MidControlDevParamDlg::onReflesh()
{
    // Neither the lists nor the boxes are emptied, so the replies merge into what is shown. Edits
    // not yet applied are overwritten by the values the box reports.
    m_controller->sendQueries();
}

void MidControlDevParamDlg::onClose()
{
    accept();
}

void MidControlDevParamDlg::onMoreSetting()
{
    if (m_controller->boxIp().isEmpty())
        return;
    // Lives on the stack for the length of exec(), which runs its own event loop, so replies for
    // this dialog are still handled meanwhile.
    MidControlIRDlg dlg(nullptr);
    dlg.setDeviceList({m_controller->boxIp()});
    QVector<int> ids;
    // The port list is a snapshot of the ids known at this moment; it is empty if the output reply
    // has not arrived, and later replies do not extend it.
    for (const CtUdpInfo &e : m_controller->irOuts())
        ids.append(e.id);
    dlg.setIrPortList(ids);
    dlg.exec();
}
