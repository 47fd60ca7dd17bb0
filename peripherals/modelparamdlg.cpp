/*
 * Holds the common part of the parameter dialogs for peripherals: it sends the queries and
 * commands over UDP, matches replies to the device, and moves values between the replies and the
 * widgets of a Form. setIp starts the first round of queries, so the address comes before any
 * sending, and setUpForm must come before replies are shown. Serial settings live in m_uarts, with
 * the lists showing one record at a time; the other sections keep their values in the widgets and
 * are read back and checked when commands are built. Widgets missing from a Form are skipped.
 */
#include "peripherals/modelparamdlg.h"

#include <QComboBox>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/replywaitcontroller.h"
#include "net/udpclient.h"
#include "peripherals/ioirwidget.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/relaywidget.h"
#include "peripherals/serialportlists.h"

namespace Pc = PeripheralCommandCodec;

namespace {
// These four values fill each serial record until a reply from the device replaces them.
constexpr int kNewBaudrate = 115200;
constexpr int kNewDataWidth = 8;
constexpr int kNewStopBit = 1;
constexpr int kNewParity = 0;
// Enough of an unmatched reply for the log.
constexpr int kLoggedChars = 512;
} // namespace

ModelParamDlg::ModelParamDlg(int modelCode, int variantFlag, const QList<QByteArray> &queries, QWidget *parent)
    : QDialog(parent),
      m_modelCode(modelCode),
      m_variantFlag(variantFlag),
      m_queries(queries),
      m_client(std::make_unique<UDPClient>()),
      m_wait(new ReplyWaitController(this))
{
    connect(m_client.get(), &UDPClient::recvData, this, &ModelParamDlg::onDataRecv);
}

ModelParamDlg::~ModelParamDlg()
{
    // Cuts the connection before the members are destroyed, so a late datagram cannot reach the
    // slot while the dialog is being taken down.
    disconnect(m_client.get(), &UDPClient::recvData, this, &ModelParamDlg::onDataRecv);
}

void ModelParamDlg::setIp(const QString &ip)
{
    // Must be stored before the refresh, because onReflesh and sendMessage both read m_ip and do
    // nothing while it is empty.
    m_ip = ip;
    onReflesh();
}

// Sends each query and registers its "cmd" text with the wait controller; markAnswered later
// reports the reply under the name that Pc::replyName gives for its kind, so the two names have to
// agree.
void ModelParamDlg::onReflesh()
{
    if (m_ip.isEmpty())
        return;
    for (const QByteArray &q : m_queries) {
        sendMessage(q.constData(), q.size());
        // The queries are fixed texts of this program.
        m_wait->expect(QJsonDocument::fromJson(q).object().value(QStringLiteral("cmd")).toString());
    }
}

// Compares the sender with m_ip through the codec and logs the two kinds that carry no usable
// answer. The reply is returned in every case, so the caller still has to look at its kind.
PeripheralReply ModelParamDlg::matchReply(const QString &ip, const QByteArray &data) const
{
    const PeripheralReply reply = Pc::matchReply(ip, m_ip, data);
    if (reply.kind == PeripheralReply::Unmatched)
        logUnmatched(reply);
    else if (reply.kind == PeripheralReply::Malformed)
        qDebug().noquote() << "peripheral reply dropped:" << data.size() << "bytes that are no JSON answer";
    return reply;
}

void ModelParamDlg::markAnswered(PeripheralReply::Kind kind)
{
    const QString name = Pc::replyName(kind);
    // A kind without a reply name leaves the pending waits untouched.
    if (!name.isEmpty())
        m_wait->answered(name);
}

void ModelParamDlg::sendMessage(const char *data, int length)
{
    if (m_ip.isEmpty())
        return;
    const QByteArray ip = m_ip.toLatin1();
    m_client->sendData(data, length, ip.constData(), Pc::kCommandPort);
}

void ModelParamDlg::onClose()
{
    accept();
}

// Ignores the datagram; none of the take or show helpers is called from here.
void ModelParamDlg::onDataRecv(const QString &ip, const QByteArray &data)
{
    Q_UNUSED(ip);
    Q_UNUSED(data);
}

void ModelParamDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void ModelParamDlg::logUnmatched(const PeripheralReply &reply)
{
    qDebug().noquote() << "peripheral reply:"
                       << QString::fromUtf8(QJsonDocument(reply.object).toJson(QJsonDocument::Compact)).left(kLoggedChars);
}

// --- Serial port records --------------------------------------------------------

void ModelParamDlg::setUpForm(const Form &form, const QStringList &ports)
{
    m_form = form;
    // A Form without a port selector has no serial section, and m_uarts is then left as it is.
    if (m_form.uartId) {
        m_form.uartId->addItems(ports);
        SerialPortLists::fillBaudRates(m_form.baudrate);
        SerialPortLists::fillDataBits(m_form.dataCount);
        SerialPortLists::fillStopBits(m_form.stopbit);
        SerialPortLists::fillParities(m_form.parity);
        m_uarts.clear();
        // Record i belongs to entry i of the selector, which is why the selector's index can be
        // used directly to address m_uarts. With two ports the records get ids 0 and 1; these are
        // positions, and uartEntries puts in the ids to be sent.
        for (int i = 0; i < ports.size(); ++i) {
            UartInfo u;
            u.id = i;
            u.baudrate = kNewBaudrate;
            u.datawidth = kNewDataWidth;
            u.stopbit = kNewStopBit;
            u.parity = kNewParity;
            m_uarts.append(u);
        }
        // What the lists show from the start is what Apply would send.
        showRecord(0);
        connect(m_form.uartId, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ModelParamDlg::onUartIndexChange);
        setAttrHandlers(true);
    }
    // Local ports are shown from replies only, so the user cannot type into them.
    for (QLineEdit *local : m_form.local) {
        if (local)
            local->setReadOnly(true);
    }
    // The position in the list is the type value: 0 is the row's own IO, 1 is the relay.
    // showIoRemote and ioRemoteTargets rely on this order.
    const char *const kinds[2] = {"IO1", "IO2"};
    for (int i = 0; i < 2; ++i) {
        if (QComboBox *kind = m_form.ioRemote[i].kind)
            kind->addItems({QString::fromLatin1(kinds[i]), QStringLiteral("Relay")});
    }
}

// The same signal and slot must be named in both branches, or the disconnect would not match what
// was connected.
void ModelParamDlg::setAttrHandlers(bool attached)
{
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    for (QComboBox *box : {m_form.baudrate, m_form.dataCount, m_form.stopbit, m_form.parity}) {
        if (attached)
            connect(box, changed, this, &ModelParamDlg::onUartAttrChange);
        else
            disconnect(box, changed, this, &ModelParamDlg::onUartAttrChange);
    }
}

// Puts one record into the four lists with their handlers detached. When the user switches ports,
// the selector already points to the new record; with handlers attached, the first list to change
// would copy the three lists still showing the old port into it.
void ModelParamDlg::showRecord(int index)
{
    if (!m_form.uartId || index < 0 || index >= m_uarts.size())
        return;
    const UartInfo &u = m_uarts.at(index);
    // Showing a record never writes into one.
    setAttrHandlers(false);
    SerialPortLists::selectValue(m_form.baudrate, u.baudrate);
    SerialPortLists::selectValue(m_form.dataCount, u.datawidth);
    SerialPortLists::selectValue(m_form.stopbit, u.stopbit);
    SerialPortLists::selectParity(m_form.parity, u.parity);
    setAttrHandlers(true);
}

void ModelParamDlg::onUartIndexChange(int index)
{
    showRecord(index);
}

void ModelParamDlg::onUartAttrChange(int)
{
    // Without a selector the index is -1, and the range check below ends the call.
    const int index = m_form.uartId ? m_form.uartId->currentIndex() : -1;
    if (index < 0 || index >= m_uarts.size())
        return;
    UartInfo &u = m_uarts[index];
    // Three settings are parsed from the visible text, so "115200" becomes 115200, while parity is
    // stored as its list position. New parity entries must therefore keep the existing order.
    u.baudrate = m_form.baudrate->currentText().toInt();
    u.datawidth = m_form.dataCount->currentText().toInt();
    u.stopbit = m_form.stopbit->currentText().toInt();
    u.parity = m_form.parity->currentIndex();
}

// Copies the settings of known ports into the records and then returns the display to the first
// port. Ids other than the two known ones are ignored, RS485 is ignored when there is only one
// record, and if an id comes twice the later entry wins. A port absent from the reply keeps its
// old settings.
void ModelParamDlg::showUarts(const QVector<UartInfo> &uarts)
{
    for (const UartInfo &in : uarts) {
        int record = -1;
        if (in.id == Pc::kUartRs232Id)
            record = 0;
        else if (in.id == Pc::kUartRs485Id && m_uarts.size() >= 2)
            record = 1;
        if (record < 0)
            continue;
        UartInfo &u = m_uarts[record];
        u.baudrate = in.baudrate;
        u.datawidth = in.datawidth;
        u.stopbit = in.stopbit;
        u.parity = in.parity;
    }
    if (!m_form.uartId)
        return;
    {
        // Blocked so that moving the selector does not show the record once already. The explicit
        // call below is needed anyway, since setting index 0 when it is already 0 emits no signal.
        const QSignalBlocker block(m_form.uartId);
        m_form.uartId->setCurrentIndex(0);
    }
    showRecord(0);
}

bool ModelParamDlg::takeUarts(const QJsonObject &reply)
{
    QVector<UartInfo> uarts;
    // A reply that cannot be read changes neither records nor widgets, so the caller may try
    // another reader on it.
    if (!Pc::readUarts(reply, &uarts))
        return false;
    showUarts(uarts);
    return true;
}

// Each pair is the id to send and the record to take it from. With one record, the pairs (7,0) and
// (9,1) give a single entry with id 7, because record 1 does not exist. The id is changed on a
// copy, so m_uarts keeps its own.
QVector<UartInfo> ModelParamDlg::uartEntries(const QVector<QPair<int, int>> &idAndRecord) const
{
    QVector<UartInfo> out;
    for (const auto &p : idAndRecord) {
        if (p.second < 0 || p.second >= m_uarts.size())
            continue;
        UartInfo u = m_uarts.at(p.second);
        u.id = p.first;
        out.append(u);
    }
    return out;
}

// --- Targets, local ports, relay, IO/IR, mouse ------------------------------------

void ModelParamDlg::showRemote(const QVector<PeripheralRemoteTarget> &targets)
{
    for (const PeripheralRemoteTarget &t : targets) {
        // The type is used as an array index, so a value outside 0 to 2 is dropped before it
        // selects a row.
        if (t.type < 0 || t.type >= 3)
            continue;
        const TargetRow &row = m_form.remote[t.type];
        if (row.ip)
            row.ip->setText(t.ip);
        if (row.port)
            row.port->setText(QString::number(t.port));
    }
}

bool ModelParamDlg::takeRemote(const QJsonObject &reply)
{
    QVector<PeripheralRemoteTarget> targets;
    if (!Pc::readRemote(reply, &targets))
        return false;
    showRemote(targets);
    return true;
}

bool ModelParamDlg::takeLocal(const QJsonObject &reply)
{
    QVector<PeripheralLocalPort> ports;
    if (!Pc::readLocal(reply, &ports))
        return false;
    showLocal(ports);
    return true;
}

void ModelParamDlg::showIoRemote(const QVector<PeripheralIoRemoteTarget> &targets)
{
    for (const PeripheralIoRemoteTarget &t : targets) {
        if (t.id < 0 || t.id >= 2)
            continue;
        const TargetRow &row = m_form.ioRemote[t.id];
        if (row.ip)
            row.ip->setText(t.ip);
        if (row.port)
            row.port->setText(QString::number(t.port));
        // Checked against the entries present, since an index past the end would clear the
        // selection in the combo box; an unknown type leaves the earlier choice in place.
        if (row.kind && t.type >= 0 && t.type < row.kind->count())
            row.kind->setCurrentIndex(t.type);
    }
}

void ModelParamDlg::showLocal(const QVector<PeripheralLocalPort> &ports)
{
    for (const PeripheralLocalPort &p : ports) {
        if (p.type >= 0 && p.type < 5 && m_form.local[p.type])
            m_form.local[p.type]->setText(QString::number(p.port));
    }
}

void ModelParamDlg::showRelay(int status)
{
    if (!m_form.relay)
        return;
    m_form.relay->setChecked(status);
    // Set only once a state has been put into an existing widget, so it stays unchanged for a Form
    // without a relay.
    m_relayKnown = true;
}

// Entries are told apart by id, not by position, and one of the two is enough to set m_ioKnown.
// Other ids are passed over.
void ModelParamDlg::showIoIr(const QVector<PeripheralIoEntry> &entries)
{
    if (!m_form.ioir)
        return;
    for (const PeripheralIoEntry &e : entries) {
        if (e.id == Pc::kIoIrInputId) {
            m_form.ioir->setIOInType(e.mode);
            m_form.ioir->setIOInVal(e.val);
            m_ioKnown = true;
        } else if (e.id == Pc::kIoIrOutputId) {
            m_form.ioir->setIOOutType(e.mode);
            m_form.ioir->setIOOutVal(e.val);
            m_ioKnown = true;
        }
    }
}

void ModelParamDlg::showMouse(int deviceType)
{
    // Every value other than kMouseHost selects the device button.
    QRadioButton *button = deviceType == Pc::kMouseHost ? m_form.usbHost : m_form.usbDevice;
    if (button)
        button->setChecked(true);
}

QVector<PeripheralIoEntry> ModelParamDlg::ioIrState() const
{
    // Without the widget there is no state to report, so the list is empty. Otherwise only the
    // output's value is passed on; the input contributes just its type.
    if (!m_form.ioir)
        return {};
    return Pc::ioIrEntries(m_form.ioir->getIOInType() == 0, m_form.ioir->getIOOutType() == 0,
                           m_form.ioir->getIOOutVal());
}

// Checks one row's address and port text and hands the port pointer to the codec to be filled. The
// message is written only on failure and names the row by its caption.
bool ModelParamDlg::checkRow(const TargetRow &row, int *port, QString *message) const
{
    const QString ip = row.ip ? row.ip->text() : QString();
    const QString portText = row.port ? row.port->text() : QString();
    const QString name = row.caption ? row.caption->text() : QString();
    switch (Pc::checkTarget(ip, portText, port)) {
    case Pc::TargetBadIp:
        *message = tr("%1不是有效的IPv4地址!").arg(name);
        return false;
    case Pc::TargetBadPort:
        *message = tr("%1的端口必须是0到65535之间的数字!").arg(name);
        return false;
    default:
        return true;
    }
}

// Builds the three targets in type order and stops at the first bad row. If row 1 fails, the list
// still holds the target of row 0, so it must not be used after a false result.
bool ModelParamDlg::remoteTargets(QVector<PeripheralRemoteTarget> *targets, QString *message) const
{
    targets->clear();
    for (int type = 0; type < 3; ++type) {
        PeripheralRemoteTarget t;
        t.type = type;
        if (!checkRow(m_form.remote[type], &t.port, message))
            return false;
        t.ip = m_form.remote[type].ip ? m_form.remote[type].ip->text() : QString();
        targets->append(t);
    }
    return true;
}

bool ModelParamDlg::ioRemoteTargets(QVector<PeripheralIoRemoteTarget> *targets, QString *message) const
{
    targets->clear();
    for (int id = 0; id < 2; ++id) {
        const TargetRow &row = m_form.ioRemote[id];
        PeripheralIoRemoteTarget t;
        t.id = id;
        if (!checkRow(row, &t.port, message))
            return false;
        t.ip = row.ip ? row.ip->text() : QString();
        // A combo box with nothing selected reports -1, which is sent as type 0, as is a row
        // without one.
        t.type = row.kind ? qMax(0, row.kind->currentIndex()) : 0;
        targets->append(t);
    }
    return true;
}

// Checks all commands before sending the first, so settings are not applied in part: if the third
// of three is too long, none goes out. True means the sizes were accepted, not that the device has
// answered.
bool ModelParamDlg::sendCommands(const QList<QByteArray> &commands)
{
    for (const QByteArray &c : commands) {
        if (!Pc::fitsCommand(c)) {
            qWarning().noquote() << "peripheral command of" << c.size() << "bytes not sent:" << c.left(kLoggedChars);
            tell(tr("设置内容过长，设备无法接收，未发送任何设置"));
            return false;
        }
    }
    for (const QByteArray &c : commands)
        sendMessage(c.constData(), c.size());
    return true;
}
