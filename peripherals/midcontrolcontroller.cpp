/*
 * Sends queries and set commands to one box and sorts its replies into the record lists. A query
 * goes out through sendQuery, which also registers its name with the wait controller; the reply
 * comes in through onDataRecv, is dispatched by parseData and, once read, ends the wait and raises
 * signalListRead. The lists are shared with the owner, which edits the records in place through
 * the accessors, and the apply methods send whatever the records then hold. Set commands are sent
 * without waiting for an answer.
 */
#include "peripherals/midcontrolcontroller.h"

#include <QDebug>
#include <QJsonDocument>

#include "app/replywaitcontroller.h"
#include "app/untrustedjson.h"
#include "app/urlredaction.h"
#include "net/udpclient.h"
#include "peripherals/midcontrolcodec.h"

namespace Mc = MidControlCodec;

namespace {
// Enough of an unknown reply for the log.
constexpr int kLoggedChars = 512;
} // namespace

// The wait controller is a child object, while the client is owned by the unique_ptr alone and is
// destroyed with the members.
MidControlController::MidControlController(const QString &boxIp, QObject *parent)
    : QObject(parent), m_boxIp(boxIp), m_client(std::make_unique<UDPClient>()), m_wait(new ReplyWaitController(this))
{
    connect(m_client.get(), &UDPClient::recvData, this, &MidControlController::onDataRecv);
}

MidControlController::~MidControlController()
{
    // Members are destroyed in reverse order, so the record lists go before the client. Cutting
    // the connection first keeps a late datagram from reaching onDataRecv when the lists are gone.
    disconnect(m_client.get(), &UDPClient::recvData, this, &MidControlController::onDataRecv);
}

void MidControlController::sendMessage(const QByteArray &text)
{
    if (m_boxIp.isEmpty())
        return;
    // The named copy keeps the bytes behind constData() alive during the call.
    const QByteArray ip = m_boxIp.toLatin1();
    m_client->sendData(text.constData(), text.size(), ip.constData(), Mc::kBoxPort);
}

void MidControlController::sendQuery(const QString &name)
{
    // Tested here as well as in sendMessage, so that no wait is registered for a query that is not
    // sent.
    if (m_boxIp.isEmpty())
        return;
    sendMessage(Mc::queryText(name));
    m_wait->expect(name);
}

void MidControlController::sendQueries()
{
    // The lists are not emptied here; replies overwrite records with the same id and append new
    // ones.
    for (const QString &name : Mc::queryNames())
        sendQuery(name);
}

void MidControlController::refreshPort(Port port)
{
    // The readers only overwrite and append, so a record the box no longer reports would survive
    // the refresh without these calls.
    uarts(port).clear();
    locals(port).clear();
    remotes(port).clear();
    if (port == Rs232) {
        sendQuery(QString::fromLatin1(Mc::kGetRs232Info));
        sendQuery(QString::fromLatin1(Mc::kGetRs232Local));
        sendQuery(QString::fromLatin1(Mc::kGetRs232Remote));
    } else {
        sendQuery(QString::fromLatin1(Mc::kGetRs485Info));
        sendQuery(QString::fromLatin1(Mc::kGetRs485Local));
        sendQuery(QString::fromLatin1(Mc::kGetRs485Remote));
    }
}

void MidControlController::refreshIrIn()
{
    m_irIn.clear();
    // The input side is described by the remote endpoints, where received codes are forwarded; the
    // output side in refreshIrOut uses the local ones.
    sendQuery(QString::fromLatin1(Mc::kGetIrRemote));
}

void MidControlController::refreshIrOut()
{
    m_irOut.clear();
    sendQuery(QString::fromLatin1(Mc::kGetIrLocal));
}

void MidControlController::refreshRelay()
{
    m_relays.clear();
    sendQuery(QString::fromLatin1(Mc::kGetRelayInfo));
}

void MidControlController::refreshIo()
{
    m_ios.clear();
    sendQuery(QString::fromLatin1(Mc::kGetIoInfo));
}

// Sent means here only that the endpoint passed; nothing has gone out yet. The address is tested
// first, so with both wrong the caller hears of the address.
MidControlController::ApplyResult MidControlController::checkEndpoint(const CtUdpInfo &e)
{
    if (!Mc::isDottedQuad(Mc::endpointIp(e)))
        return BadTargetIp;
    if (!Mc::isPortNumber(e.port))
        return BadTargetPort;
    return Sent;
}

MidControlController::ApplyResult MidControlController::applyPort(Port port, int selectedId)
{
    // -1 is the callers' mark for no selection.
    if (selectedId == -1)
        return NothingToSend;
    const UartInfo *uart = Mc::findById(uarts(port), selectedId);
    const CtUdpInfo *remote = Mc::findById(remotes(port), selectedId);
    // The two commands belong together: a bad forwarding address stops both.
    if (remote) {
        const ApplyResult check = checkEndpoint(*remote);
        if (check != Sent)
            return check;
    }
    // One record is enough: with the serial record present and no endpoint, a single command goes
    // out and the result is still Sent.
    if (!uart && !remote)
        return NothingToSend;
    if (uart)
        sendMessage(Mc::buildSetUart(QString::fromLatin1(port == Rs232 ? Mc::kSetRs232Info : Mc::kSetRs485Info), *uart));
    if (remote)
        sendMessage(Mc::buildSetEndpoint(QString::fromLatin1(port == Rs232 ? Mc::kSetRs232Remote : Mc::kSetRs485Remote),
                                         *remote));
    return Sent;
}

MidControlController::ApplyResult MidControlController::applyEndpoint(const QString &cmd, const QVector<CtUdpInfo> &list,
                                                                      int selectedId)
{
    if (selectedId == -1)
        return NothingToSend;
    // The lookup finds nothing after a refresh until the reply has refilled the list, so an early
    // Apply sends nothing.
    const CtUdpInfo *e = Mc::findById(list, selectedId);
    if (!e)
        return NothingToSend;
    const ApplyResult check = checkEndpoint(*e);
    if (check != Sent)
        return check;
    sendMessage(Mc::buildSetEndpoint(cmd, *e));
    return Sent;
}

MidControlController::ApplyResult MidControlController::applyIrIn(int selectedId)
{
    return applyEndpoint(QString::fromLatin1(Mc::kSetIrRemote), m_irIn, selectedId);
}

MidControlController::ApplyResult MidControlController::applyRelay(int selectedId)
{
    if (selectedId == -1)
        return NothingToSend;
    const CtRelayInfo *r = Mc::findById(m_relays, selectedId);
    if (!r)
        return NothingToSend;
    sendMessage(Mc::buildSetRelay(*r));
    return Sent;
}

MidControlController::ApplyResult MidControlController::applyIo(int selectedId)
{
    if (selectedId == -1)
        return NothingToSend;
    const CtIoInfo *io = Mc::findById(m_ios, selectedId);
    if (!io)
        return NothingToSend;
    sendMessage(Mc::buildSetIo(*io));
    return Sent;
}

void MidControlController::onDataRecv(const QString &ip, const QByteArray &ba)
{
    // The addresses are compared as text, so the box address must be spelled the way the client
    // reports a sender.
    if (m_boxIp.isEmpty() || ip != m_boxIp)
        return;
    // The JSON text ends at the first zero byte; a terminator and whatever follows it are dropped
    // before parsing.
    const int zero = ba.indexOf('\0');
    const QJsonDocument doc = parseUntrustedJson(zero >= 0 ? ba.left(zero) : ba);
    if (doc.isNull() || !doc.isObject())
        return;
    parseData(doc.object());
}

void MidControlController::parseData(const QJsonObject &reply)
{
    const QJsonValue cmd = reply.value(QStringLiteral("cmd"));
    // A missing or non-text "cmd" becomes an empty name, which matches no route and ends in the
    // log.
    const QString name = cmd.isString() ? cmd.toString() : QString();
    if (name == QLatin1String(Mc::kGetVersion)) {
        parseVersion(reply);
        // The version query counts as answered even when neither version text is present, unlike
        // the list queries below.
        m_wait->answered(name);
        return;
    }
    struct Route
    {
        const char *name;
        List list;
    };
    // Local and remote replies of a section carry the same payload key, so only the name in "cmd"
    // tells which list they belong to.
    static const Route routes[] = {
        {Mc::kGetRs232Info, Rs232Uart},  {Mc::kGetRs232Local, Rs232Local}, {Mc::kGetRs232Remote, Rs232Remote},
        {Mc::kGetRs485Info, Rs485Uart},  {Mc::kGetRs485Local, Rs485Local}, {Mc::kGetRs485Remote, Rs485Remote},
        {Mc::kGetIoInfo, IoList},        {Mc::kGetRelayInfo, RelayList},   {Mc::kGetIrLocal, IrOutList},
        {Mc::kGetIrRemote, IrInList},
    };
    for (const Route &r : routes) {
        if (name != QLatin1String(r.name))
            continue;
        bool read = false;
        switch (r.list) {
        case Rs232Uart: read = Mc::readUarts(reply, m_rs232Uarts); break;
        case Rs232Local: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kRs232Key), m_rs232Local); break;
        case Rs232Remote: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kRs232Key), m_rs232Remote); break;
        case Rs485Uart: read = Mc::readUarts(reply, m_rs485Uarts); break;
        case Rs485Local: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kRs485Key), m_rs485Local); break;
        case Rs485Remote: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kRs485Key), m_rs485Remote); break;
        case IoList: read = Mc::readIos(reply, m_ios); break;
        case RelayList: read = Mc::readRelays(reply, m_relays); break;
        case IrOutList: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kIrKey), m_irOut); break;
        case IrInList: read = Mc::readEndpoints(reply, QString::fromLatin1(Mc::kIrKey), m_irIn); break;
        }
        // A reply with the right name but no array leaves the query open and raises no signal.
        if (read) {
            m_wait->answered(name);
            emit signalListRead(r.list);
        }
        // The name has matched, so the search ends here even if reading failed; only names without
        // a route get to the log.
        return;
    }
    // The box's answers to set commands land here too; nothing reads them.
    qDebug().noquote() << "mid control reply:"
                       << redactUrlCredentials(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)))
                              .left(kLoggedChars);
}

void MidControlController::parseVersion(const QJsonObject &reply)
{
    // The two texts are independent; one that is missing leaves its field in the dialog as it was.
    const QJsonValue hard = reply.value(QStringLiteral("hardversion"));
    if (hard.isString())
        emit signalHardVersion(hard.toString());
    const QJsonValue soft = reply.value(QStringLiteral("softversion"));
    if (soft.isString())
        emit signalSoftVersion(soft.toString());
}
