#include "peripherals/q448devparamdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/replywaitlabel.h"
#include "peripherals/peripheralcommandcodec.h"

#include "ui_q448devparamdlg.h"

namespace Pc = PeripheralCommandCodec;

namespace {
// The forwarding channels of these models, by "type": RS232 and infrared.
constexpr int kRemoteRs232 = 0;
constexpr int kRemoteIr = 2;
// The local ports shown, by "type": RS232 UDP, IR UDP, IR learning TCP.
constexpr int kLocalRs232 = 0;
constexpr int kLocalIrUdp = 2;
constexpr int kLocalIrTcp = 3;
} // namespace

Q448DevParamDlg::Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, Pc::reducedQueryTexts(), parent), ui(new Ui::Q448DevParamDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));

    Form f;
    f.uartId = ui->uart_id;
    f.baudrate = ui->baudrate;
    f.dataCount = ui->dataCount;
    f.stopbit = ui->stopbit;
    f.parity = ui->parity;
    f.remote[kRemoteRs232] = {ui->labelRs232Target, ui->RS232TargetIP, ui->RS232TargetPort, nullptr};
    f.remote[kRemoteIr] = {ui->labelIrTarget, ui->IRTargetIP, ui->IRTargetPort, nullptr};
    f.local[kLocalRs232] = ui->RS232LocalUdpPort;
    f.local[kLocalIrUdp] = ui->IRLocalUdpPort;
    f.local[kLocalIrTcp] = ui->IRLocalTcpPort;
    setUpForm(f, {QStringLiteral("RS232")});

    connect(ui->applyBtn, &QPushButton::clicked, this, &Q448DevParamDlg::onApply);
    connect(ui->refleshBtn, &QPushButton::clicked, this, &ModelParamDlg::onReflesh);
    connect(ui->closeBtn, &QPushButton::clicked, this, &ModelParamDlg::onClose);

    ui->waitLabel->watch(replyWait(), {{QStringLiteral("getuart"), ui->groupBox_2->title()},
                                       {QStringLiteral("getremote"), ui->groupBox_3->title()},
                                       {QStringLiteral("getlocal"), ui->groupBox_4->title()}});
}

Q448DevParamDlg::~Q448DevParamDlg()
{
    delete ui;
}

void Q448DevParamDlg::onDataRecv(const QString &ip, const QByteArray &data)
{
    handleReply(matchReply(ip, data));
}

void Q448DevParamDlg::handleReply(const PeripheralReply &reply)
{
    bool read = false;
    switch (reply.kind) {
    // Id 3 (a second port), remote type 1 (RS485) and local types 1 and 4
    // have no place in this form and are passed over.
    case PeripheralReply::GetUart: read = takeUarts(reply.object); break;
    case PeripheralReply::GetRemote: read = takeRemote(reply.object); break;
    case PeripheralReply::GetLocal: read = takeLocal(reply.object); break;
    case PeripheralReply::GetUartSel: {
        // No receive choice on these models: the answer is taken and dropped.
        int choice = 0;
        read = Pc::readUartSel(reply.object, &choice);
        break;
    }
    case PeripheralReply::Ignored:
    case PeripheralReply::Unmatched: // logged by the matching
    case PeripheralReply::Malformed:
        break;
    default:
        // An answer to a query this dialog never sends.
        logUnmatched(reply);
        break;
    }
    if (read)
        markAnswered(reply.kind);
}

QByteArray Q448DevParamDlg::buildSetUart() const
{
    return Pc::buildSetUart(uartEntries({{Pc::kUartRs232Id, 0}}));
}

bool Q448DevParamDlg::buildSetRemote(QByteArray *text, QString *message) const
{
    QVector<PeripheralRemoteTarget> all;
    if (!remoteTargets(&all, message))
        return false;
    QVector<PeripheralRemoteTarget> targets;
    for (const PeripheralRemoteTarget &t : all) {
        if (t.type == kRemoteRs232 || t.type == kRemoteIr)
            targets.append(t);
    }
    *text = Pc::buildSetRemote(targets);
    return true;
}

void Q448DevParamDlg::onApply()
{
    QString message;
    QByteArray remote;
    if (!buildSetRemote(&remote, &message)) {
        tell(message);
        return;
    }
    sendCommands({buildSetUart(), remote});
}
