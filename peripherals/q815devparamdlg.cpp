/*
 * Serves two forms from one class, with the variant flag deciding what is shown, waited for and
 * sent. Replies go from onDataRecv through matchReply to handleReply, where a reader decodes into
 * a local value and touches the form only if that succeeded; this path is the same in both forms.
 * Apply runs the other way: the buildSet functions turn records and fields into commands, which
 * leave in a single sendCommands call. IO and relay commands also depend on ioKnown() and
 * relayKnown().
 */
#include "peripherals/q815devparamdlg.h"

#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/replywaitlabel.h"
#include "deviceconfig/driversetting.h"
#include "peripherals/ioirwidget.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/relaywidget.h"

#include "ui_q815devparamdlg.h"

namespace Pc = PeripheralCommandCodec;

Q815DevParamDlg::Q815DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, Pc::queryTexts(), parent),
      ui(new Ui::Q815DevParamDlg),
      m_usbGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));

    // The position is the record number used in buildSetUart. The reduced form names only RS232,
    // so there only record 0 may be used.
    QStringList ports{QStringLiteral("RS232")};
    if (isFullForm())
        ports << QStringLiteral("RS485");
    setUpForm(sharedForm(ui), ports);

    connect(ui->applyBtn, &QPushButton::clicked, this, &Q815DevParamDlg::onApply);
    connect(ui->closeBtn, &QPushButton::clicked, this, &ModelParamDlg::onClose);
    connect(ui->refleshBtn, &QPushButton::clicked, this, &ModelParamDlg::onReflesh);
    connect(ui->moreSettingBtn, &QPushButton::clicked, this, &Q815DevParamDlg::onMoreSetting);
    ui->moreSettingBtn->hide();

    ui->Relay00Widget->setName(tr("继电器"));
    // Needed because a click is the operator's way of making the relay known; without it onApply
    // would hold back setrelay until the device had reported one.
    connect(ui->Relay00Widget, &RelayWidget::signalStatusSel, this, [this] { setRelayKnown(); });
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOInTypeSel, this, &Q815DevParamDlg::onIOInTypeSet);
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOOutTypeSel, this, &Q815DevParamDlg::onIOOutTypeSet);
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOOutValSel, this, &Q815DevParamDlg::onIOOutValSet);
    ui->IOIRGroupBox->setVisible(isFullForm());

    m_usbGroup->setExclusive(true);
    m_usbGroup->addButton(ui->usbHostRadioButton, Pc::kMouseHost);
    m_usbGroup->addButton(ui->usbDeviceRadioButton, Pc::kMouseDevice);
    ui->usbSelectComboBox->addItem(QStringLiteral("PC"));
    // Hidden in both forms, so getmouseconfig is not among the parts waited for below.
    ui->groupBox->hide();

    // Only groups the operator can see are registered; the reduced form would otherwise name
    // missing answers for parts it does not show.
    ReplyWaitLabel::Parts parts{{QStringLiteral("getuart"), ui->groupBox_2->title()}};
    if (isFullForm()) {
        parts.append({QStringLiteral("getremote"), ui->groupBox_3->title()});
        parts.append({QStringLiteral("getioremote"), ui->groupBox_3->title()});
        parts.append({QStringLiteral("getlocal"), ui->groupBox_4->title()});
        parts.append({QStringLiteral("getrelay"), ui->RelayGroupBox->title()});
        parts.append({QStringLiteral("getio"), ui->IOIRGroupBox->title()});
    } else {
        // The list type is spelled out because the pointers have different widget classes and no
        // common type could be deduced. IOIRGroupBox is not listed, as setVisible() above has
        // already hidden it.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->groupBox_3, ui->labelRs485Target, ui->RS485TargetIP, ui->labelRs485Port, ui->RS485TargetPort,
                 ui->labelIo1Target, ui->IOTargetIP, ui->labelIo1Port, ui->IOTargetPort, ui->ioType,
                 ui->labelIo2Target, ui->IOTargetIP_2, ui->labelIo2Port, ui->IOTargetPort_2, ui->ioType_2,
                 ui->groupBox_4, ui->labelRs485Local, ui->RS485LocalUdpPort, ui->labelIoRelay, ui->IORelayPort,
                 ui->RelayGroupBox})
            w->hide();
    }
    ui->waitLabel->watch(replyWait(), parts);
}

Q815DevParamDlg::~Q815DevParamDlg()
{
    delete ui;
}

// --- Replies ------------------------------------------------------------------

void Q815DevParamDlg::onDataRecv(const QString &ip, const QByteArray &data)
{
    handleReply(matchReply(ip, data));
}

void Q815DevParamDlg::handleReply(const PeripheralReply &reply)
{
    // The readers act in both forms: hidden fields are filled all the same.
    bool read = false;
    switch (reply.kind) {
    case PeripheralReply::GetIo: read = parseIo(reply.object); break;
    case PeripheralReply::GetRelay: read = parseRelays(reply.object); break;
    case PeripheralReply::GetUart: read = takeUarts(reply.object); break;
    case PeripheralReply::GetRemote: read = takeRemote(reply.object); break;
    case PeripheralReply::GetIoRemote: read = parseIoRemote(reply.object); break;
    case PeripheralReply::GetUartSel: {
        // These models have no receive choice: the answer is taken and dropped.
        int choice = 0;
        // A readable answer still counts as answered, although its value is not used.
        read = Pc::readUartSel(reply.object, &choice);
        break;
    }
    case PeripheralReply::GetLocal: read = takeLocal(reply.object); break;
    case PeripheralReply::GetMouseConfig: read = parseMouse(reply.object); break;
    default: break;
    }
    // A reply the codec rejects leaves its part unmarked and the form unchanged.
    if (read)
        markAnswered(reply.kind);
}

// Reads the IO/IR form in every case, since this dialog has no pin rows; buildSetIo writes the
// same form.
bool Q815DevParamDlg::parseIo(const QJsonObject &reply)
{
    QVector<PeripheralIoEntry> entries;
    if (!Pc::readIo(reply, Pc::IoForm::IoIr, &entries))
        return false;
    showIoIr(entries);
    return true;
}

bool Q815DevParamDlg::parseRelays(const QJsonObject &reply)
{
    int status = 0;
    if (!Pc::readRelay(reply, &status))
        return false;
    showRelay(status);
    return true;
}


bool Q815DevParamDlg::parseIoRemote(const QJsonObject &reply)
{
    QVector<PeripheralIoRemoteTarget> targets;
    if (!Pc::readIoRemote(reply, &targets))
        return false;
    showIoRemote(targets);
    return true;
}


bool Q815DevParamDlg::parseMouse(const QJsonObject &reply)
{
    int type = 0;
    if (!Pc::readMouseConfig(reply, &type))
        return false;
    showMouse(type); // the group stays hidden
    return true;
}

// --- The operator's choices -------------------------------------------------------

void Q815DevParamDlg::onIOInTypeSet(int)
{
    // Lets the next Apply of the full form include setio, even if the device never answered getio.
    setIoKnown();
}

void Q815DevParamDlg::onIOOutTypeSet(int)
{
    setIoKnown();
}

void Q815DevParamDlg::onIOOutValSet(int)
{
    setIoKnown();
}

void Q815DevParamDlg::onMoreSetting()
{
    // Lives on the stack although it has a parent: exec() returns first and the dialog then
    // removes itself from its parent, so it is not deleted twice.
    DriverSetting dialog(this);
    dialog.setIp(ip());
    dialog.exec();
}

// --- Apply ----------------------------------------------------------------------

QByteArray Q815DevParamDlg::buildSetUart() const
{
    // The full form's ids 0 and 1 carry the RS232 record, 2 and 3 the RS485 one.
    if (isFullForm())
        return Pc::buildSetUart(uartEntries({{0, 0}, {1, 0}, {2, 1}, {Pc::kUartRs485Id, 1}}));
    return Pc::buildSetUart(uartEntries({{Pc::kUartRs232Id, 0}}));
}

// Does not test ioKnown() itself; a caller must do so first, as onApply does.
QByteArray Q815DevParamDlg::buildSetIo() const
{
    return Pc::buildSetIo(ioIrState(), Pc::IoForm::IoIr);
}

// On failure the command text is left untouched and false is returned; onApply then shows the
// message that was passed on to remoteTargets.
bool Q815DevParamDlg::buildSetRemote(QByteArray *text, QString *message) const
{
    QVector<PeripheralRemoteTarget> targets;
    if (!remoteTargets(&targets, message))
        return false;
    *text = Pc::buildSetRemote(targets);
    return true;
}

// Follows the same contract as buildSetRemote, so onApply can chain the two and stop at the first
// failure.
bool Q815DevParamDlg::buildSetIoRemote(QByteArray *text, QString *message) const
{
    QVector<PeripheralIoRemoteTarget> targets;
    if (!ioRemoteTargets(&targets, message))
        return false;
    *text = Pc::buildSetIoRemote(targets);
    return true;
}

QByteArray Q815DevParamDlg::buildSetRelay() const
{
    // isChecked() gives 1 even when neither state is selected, so without a relayKnown() test
    // before the call an unset relay would be sent as closed.
    return Pc::buildSetRelay(ui->Relay00Widget->isChecked());
}

void Q815DevParamDlg::onApply()
{
    // The serial parameters come first in both forms, and in the reduced form they are the only
    // command.
    QList<QByteArray> commands{buildSetUart()};
    if (isFullForm()) {
        QString message;
        QByteArray remote;
        QByteArray ioRemote;
        // Checked only in the full form, so the hidden target fields of the reduced one cannot
        // block Apply. A failure returns before anything is sent, and the setuart already in the
        // list is dropped with it.
        if (!buildSetRemote(&remote, &message) || !buildSetIoRemote(&ioRemote, &message)) {
            tell(message);
            return;
        }
        // Pins and relay the device never reported and the operator never
        // set would go out as whatever the form happens to hold.
        if (ioKnown()) {
            const QByteArray setio = buildSetIo();
            qDebug().noquote() << "setIOS: " + QString::fromUtf8(setio);
            commands << setio;
        }
        // The full form sends three commands when neither IO nor relay is known and five when both
        // are: setuart, setio, setremote, setioremote, setrelay.
        commands << remote << ioRemote;
        if (relayKnown())
            commands << buildSetRelay();
    }
    sendCommands(commands);
}
