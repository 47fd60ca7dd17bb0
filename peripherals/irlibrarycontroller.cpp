/*
 * Moves infrared codes between the database table and fixed-size records, and sends them as UDP
 * packets to one kind of target. Code packets and JSON commands share one paced sender. Its sent
 * and failed signals feed the counters, and its idle signal turns those into one result for each
 * pending apply. Texts are cut at a whole character before they are copied into a record, so a
 * field stays zero-terminated.
 */
#include "peripherals/irlibrarycontroller.h"

#include <cstring>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "app/hexhelpers.h"
#include "db/irtable.h"
#include "net/udpclient.h"
#include "peripherals/ircodepacketcodec.h"
#include "peripherals/pacedsendcontroller.h"

namespace {

// The longest prefix of at most `limit` bytes that ends on a whole UTF-8 character.
QByteArray cutUtf8(const QByteArray &bytes, int limit)
{
    if (bytes.size() <= limit)
        return bytes;
    // at(end) is the first byte left out, so a continuation byte there means the cut falls inside
    // a character. With a three-byte character at offsets 254 to 256 and a limit of 255, end steps
    // back to 254 and the character is dropped whole.
    int end = limit;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

bool isAsciiSpace(char c)
{
    // Unlike std::isspace, this takes negative char values, which UTF-8 bytes can be, and does not
    // depend on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

template <size_t N>
void copyField(char (&field)[N], const QByteArray &bytes)
{
    std::memset(field, 0, N);
    // At most N - 1 bytes are copied, so the last zero from the memset remains as the terminator.
    std::memcpy(field, bytes.constData(), size_t(qMin<int>(bytes.size(), int(N) - 1)));
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

IrLibraryController::IrLibraryController(QObject *parent) : IrLibraryController(Target::Device, parent)
{
}

IrLibraryController::IrLibraryController(Target target, QObject *parent)
    : QObject(parent), m_target(target), m_client(std::make_unique<UDPClient>())
{
    m_sender = new PacedSendController(m_client.get(), this);
    connect(m_sender, &PacedSendController::signalIdle, this, &IrLibraryController::slotSenderIdle);
    connect(m_sender, &PacedSendController::signalSent, this, &IrLibraryController::slotSent);
    connect(m_sender, &PacedSendController::signalSendFailed, this, &IrLibraryController::slotSendFailed);
}

IrLibraryController::~IrLibraryController()
{
    // The sender was given a plain pointer to the client and, as a child of this object, is
    // deleted only after the m_client member is gone. Its queue is therefore cleared while the
    // client still exists.
    m_sender->clear();
}

quint16 IrLibraryController::codePort() const
{
    return m_target == Target::CentralControl ? IrCodePacketCodec::kCentralControlIrCodePort
                                              : IrCodePacketCodec::kIrCodePort;
}

quint16 IrLibraryController::commandPort() const
{
    return m_target == Target::CentralControl ? kCentralControlCommandPort : kCommandPort;
}

IrCodeInfo IrLibraryController::emptyCode()
{
    IrCodeInfo info;
    std::memset(&info, 0, sizeof info);
    info.carrierfrequency = kDefaultCarrier;
    return info;
}

void IrLibraryController::setName(IrCodeInfo &info, const QString &name)
{
    // Cut here first, because copyField alone counts bytes and could split a character.
    copyField(info.name, cutUtf8(name.toUtf8(), int(sizeof info.name) - 1));
}

void IrLibraryController::setData(IrCodeInfo &info, const QString &data)
{
    const QByteArray all = data.toUtf8();
    const int limit = int(sizeof info.data) - 1;
    QByteArray cut = cutUtf8(all, limit);
    // A token cut in two would be sent as a different byte.
    if (cut.size() < all.size() && !isAsciiSpace(all.at(cut.size()))) {
        // The first dropped byte is no blank, so the last token may be incomplete; go back to just
        // after the last blank. Were the limit 4, "AA BB" would be cut to "AA B" and then to "AA
        // ". A text without any blank ends up empty.
        int end = cut.size();
        while (end > 0 && !isAsciiSpace(cut.at(end - 1)))
            --end;
        cut = cut.left(end);
    }
    copyField(info.data, cut);
}

QList<IrCodeInfo> IrLibraryController::loadCodes()
{
    QList<IrCodeInfo> list;
    if (SQLiteDB::IrTable().getList(list) != 0)
        list.clear();
    return list;
}

int IrLibraryController::addCode(IrCodeInfo *info)
{
    SQLiteDB::IrTable table;
    // The id is written into the caller's record, which is how the dialog's new row comes to show
    // it.
    info->id = table.getMaxId() + 1;
    return table.insertOne(info);
}

int IrLibraryController::editCode(const IrCodeInfo &info)
{
    return SQLiteDB::IrTable().updateOne(&info);
}

int IrLibraryController::editCodeAndSort(const IrCodeInfo &info)
{
    return SQLiteDB::IrTable().updateEntry(&info);
}

int IrLibraryController::deleteCode(int id)
{
    return SQLiteDB::IrTable().deleteOne(id);
}

int IrLibraryController::storeLearned(IrCodeInfo *record, int carrierfrequency, const QString &keyCode)
{
    if (hexStringToByteArray(keyCode).isEmpty())
        return -1;
    // Work on a copy, so that a failed write leaves the caller's record as it was.
    IrCodeInfo learned = *record;
    setData(learned, keyCode);
    learned.carrierfrequency = carrierfrequency;
    const int rc = SQLiteDB::IrTable().updateData(learned.id, learned.carrierfrequency, learned.data);
    if (rc == 0)
        *record = learned;
    return rc;
}

bool IrLibraryController::learnedCodeFits(const QString &keyCode)
{
    // The same limit as in setData: when this is true, setData cuts nothing.
    return keyCode.toUtf8().size() <= int(sizeof(IrCodeInfo::data)) - 1;
}

void IrLibraryController::applyCodes(const QList<IrCodeInfo> &codes, const QStringList &ips)
{
    QVector<PacedSendController::Step> steps;
    // The pause is carried by the first packet of the next code, so one code reaches all addresses
    // without a gap. Two codes for two addresses get delays 0, 0, 10, 0 and a closing step of 10;
    // if a code without bytes stood between them, the second would start with 20.
    int pause = 0;
    for (const IrCodeInfo &code : codes) {
        const QByteArray packet = IrCodePacketCodec::encode(
            code.id, code.carrierfrequency, QString::fromUtf8(code.data, int(qstrnlen(code.data, sizeof code.data))));
        if (packet.isEmpty())
            ++m_codesWithoutBytes;
        else {
            for (const QString &ip : ips) {
                PacedSendController::Step s;
                s.delayMs = pause;
                s.ip = ip;
                s.port = codePort();
                s.data = packet;
                steps.append(s);
                pause = 0;
            }
        }
        // The pause follows every code, sent or not.
        pause += kCodePauseMs;
    }
    // The closing step carries only the remaining pause. It also keeps the list from being empty
    // when no code has bytes.
    PacedSendController::Step last;
    last.delayMs = pause;
    steps.append(last);
    // Counted before enqueue, so slotSenderIdle finds this apply pending whenever the sender goes
    // idle.
    ++m_appliesPending;
    m_sender->enqueue(steps);
}

void IrLibraryController::testCode(int id, const QStringList &ips, int irPort)
{
    QJsonObject o;
    if (m_target == Target::CentralControl) {
        o.insert(QStringLiteral("cmd"), QStringLiteral("call_ct_ir_number"));
        // For a box, "id" is the output and "irnumber" the code: code 12 on output 2 gives
        // {"cmd":"call_ct_ir_number","id":2,"irnumber":12}. For a device irPort is ignored.
        o.insert(QStringLiteral("id"), irPort);
    } else {
        o.insert(QStringLiteral("cmd"), QStringLiteral("callirnumber"));
    }
    o.insert(QStringLiteral("irnumber"), id);
    const QByteArray text = compact(o);
    for (const QString &ip : ips)
        m_sender->send(ip, commandPort(), text);
}

void IrLibraryController::clearNumbers(const QStringList &ips)
{
    QJsonObject o;
    o.insert(QStringLiteral("cmd"), m_target == Target::CentralControl ? QStringLiteral("clearctirnumber")
                                                                       : QStringLiteral("clearirnumber"));
    const QByteArray text = compact(o);
    for (const QString &ip : ips)
        m_sender->send(ip, commandPort(), text);
}

void IrLibraryController::slotSent(const QString &ip, quint16 port, const QByteArray &data)
{
    Q_UNUSED(ip);
    Q_UNUSED(data);
    // Commands go through the same sender to another port and must not count as code packets.
    if (port == codePort())
        ++m_sentPackets;
}

void IrLibraryController::slotSendFailed(const QString &ip, quint16 port, const QByteArray &data)
{
    Q_UNUSED(data);
    if (port != codePort())
        return;
    ++m_failedPackets;
    qWarning().noquote() << "infrared code packet not sent to" << ip;
}

void IrLibraryController::slotSenderIdle()
{
    // Applies queued behind each other share one count: none of them is
    // reported as sent while any packet of the run failed.
    const int sent = m_sentPackets;
    const int failed = m_failedPackets;
    const int empty = m_codesWithoutBytes;
    // A test or clear command also ends in idle; with no apply pending, nothing is reset or
    // reported. Two applies in one run with 3 and 4 sent packets are both reported with 7.
    if (m_appliesPending > 0) {
        m_sentPackets = 0;
        m_failedPackets = 0;
        m_codesWithoutBytes = 0;
    }
    while (m_appliesPending > 0) {
        --m_appliesPending;
        emit signalApplyFinished(sent, failed, empty);
    }
}

IrLibraryController::CodeCheck IrLibraryController::checkCode(const QString &name, const QString &carrierText,
                                                              const QString *data, int *carrier)
{
    // The first failed check decides the result. Trimming serves only the blank test; the length
    // below is that of the untrimmed text.
    if (name.trimmed().isEmpty())
        return NameEmpty;
    if (name.toUtf8().size() > int(sizeof(IrCodeInfo::name)) - 1)
        return NameTooLong;
    bool ok = false;
    const qlonglong typed = carrierText.trimmed().toLongLong(&ok, 10);
    // A number too large for qlonglong clears ok, so it is reported as out of range too.
    if (!ok || typed < kMinCarrier || typed > kMaxCarrier)
        return CarrierOutOfRange;
    if (data) {
        const QStringList tokens = data->split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The anchors make the whole token match: "5" and "0A" pass, "123" and "0x5" do not.
        static const QRegularExpression byteToken(QStringLiteral("\\A[0-9A-Fa-f]{1,2}\\z"));
        for (const QString &t : tokens) {
            if (!byteToken.match(t).hasMatch())
                return DataNotHex;
        }
        // Blanks count as well, since the text is stored as typed and setData would otherwise cut
        // it.
        if (data->toUtf8().size() > int(sizeof(IrCodeInfo::data)) - 1)
            return DataTooLong;
    }
    // Reached only when every check has passed; the range check makes the cast to int lossless.
    if (carrier)
        *carrier = int(typed);
    return CodeOk;
}
