/*
 * Builds one form for several device models, fills it from the device's replies and turns it back
 * into set commands. The constructor hides what a model lacks and registers the replies to wait
 * for. onDataRecv matches each reply to its query, lets the codec read it and marks the kind
 * answered only when that reading succeeded. The variant flag decides, in the constructor, the
 * replies and Apply alike, whether IO means the IO/IR panel or the pin rows. Apply sends IO and
 * relay settings only while ioKnown() and relayKnown() hold.
 */
#include "peripherals/q3devparamdlg.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPushButton>
#include <QRadioButton>

#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "deviceconfig/driversetting.h"
#include "peripherals/ioirwidget.h"
#include "peripherals/iowidget.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/relaywidget.h"

#include "ui_q3devparamdlg.h"

namespace Pc = PeripheralCommandCodec;

namespace {
// Access levels that may open the board and driver settings.
constexpr int kDriverAccessLow = 1;
constexpr int kDriverAccessHigh = 2;
} // namespace

// onApply asks this too: with the pin rows, a model outside the list sends choice 0 instead of
// reading the form.
bool Q3DevParamDlg::hasReceiveChoice(int modelCode)
{
    return modelCode == 52 || modelCode == 53 || modelCode == 54;
}

// Tested by exclusion, so a code not named here gets the USB group.
bool Q3DevParamDlg::hasUsb(int modelCode)
{
    return modelCode != 50 && modelCode != 51;
}

Q3DevParamDlg::Q3DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, Pc::queryTexts(), parent),
      ui(new Ui::Q3DevParamDlg),
      m_mouseGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));

    // The position in this list is the pin id: showIoPins looks rows up by the id in the reply and
    // ioPinState writes the position back as the id, so the order must stay.
    m_ioRows = {ui->IO00Widget, ui->IO01Widget, ui->IO02Widget, ui->IO03Widget,
                ui->IO04Widget, ui->IO05Widget, ui->IO06Widget, ui->IO07Widget};
    for (int pin = 0; pin < m_ioRows.size(); ++pin) {
        IOWidget *row = m_ioRows.at(pin);
        // Titles count from one with two digits while the ids count from zero: pin 0 is titled 01,
        // pin 7 is 08.
        row->setTitle(tr("IO%1设置").arg(pin + 1, 2, 10, QLatin1Char('0')));
        // Only the first two pins are wired on these devices; the others
        // still go out with every setio.
        if (pin >= 2)
            row->hide();
        connect(row, &IOWidget::signalIODirSel, this, &Q3DevParamDlg::onIODirSet);
        connect(row, &IOWidget::signalIOValSel, this, [this] { setIoKnown(); });
    }

    if (hasReceiveChoice(modelCode)) {
        // The position is the number receiveChoice() returns. The two buttons hidden below stay in
        // the list, so RS485 keeps position 3.
        m_receiveChoices = {ui->RS23200RecvSelect, ui->RS23201RecvSelect, ui->RS23202RecvSelect, ui->RS485RecvSelect};
        ui->RS23201RecvSelect->hide();
        ui->RS23202RecvSelect->hide();
    } else {
        ui->groupBox_5->hide();
    }

    // The order of the names gives the record numbers used in onApply: 0 for RS232, 1 for RS485.
    setUpForm(sharedForm(ui), {QStringLiteral("RS232"), QStringLiteral("RS485")});

    connect(ui->applyBtn, &QPushButton::clicked, this, &Q3DevParamDlg::onApply);
    connect(ui->closeBtn, &QPushButton::clicked, this, &ModelParamDlg::onClose);
    connect(ui->refleshBtn, &QPushButton::clicked, this, &ModelParamDlg::onReflesh);
    connect(ui->moreSettingBtn, &QPushButton::clicked, this, &Q3DevParamDlg::onMoreSetting);

    // Read once, while the dialog is built; a later change of the level does not show or hide the
    // button.
    const int level = UIData::getInstance()->m_accessLevel;
    ui->moreSettingBtn->setVisible(level == kDriverAccessLow || level == kDriverAccessHigh);

    ui->Relay00Widget->setName(tr("继电器"));
    // Only a click emits this signal, so filling the widget from a reply does not pass through
    // here.
    connect(ui->Relay00Widget, &RelayWidget::signalStatusSel, this, [this] { setRelayKnown(); });
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOInTypeSel, this, &Q3DevParamDlg::onIOInTypeSet);
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOOutTypeSel, this, &Q3DevParamDlg::onIOOutTypeSet);
    connect(ui->IOIR00Widget, &IOIRWidget::signalIOOutValSel, this, &Q3DevParamDlg::onIOOutValSet);

    // The panel also hides the receive choice, overriding the model test above: model 52 with a
    // nonzero flag shows no choice, and onApply sends none.
    if (hasIoIrPanel()) {
        ui->IOIRGroupBox->show();
        ui->IOGroupBox->hide();
        ui->groupBox_5->hide();
    } else {
        ui->IOIRGroupBox->hide();
        ui->IOGroupBox->show();
    }

    m_mouseGroup->setExclusive(true);
    m_mouseGroup->addButton(ui->usbHostRadioButton, Pc::kMouseHost);
    m_mouseGroup->addButton(ui->usbDeviceRadioButton, Pc::kMouseDevice);
    if (hasUsb(modelCode))
        ui->usbSelectComboBox->addItem(QStringLiteral("PC"));
    else
        ui->groupBox->hide();

    // Parts the device fills, named when it leaves them unanswered.
    ReplyWaitLabel::Parts parts;
    // Both branches wait for the same answer; only the title named to the operator differs.
    if (hasIoIrPanel())
        parts.append({QStringLiteral("getio"), ui->IOIRGroupBox->title()});
    else
        parts.append({QStringLiteral("getio"), ui->IOGroupBox->title()});
    parts.append({QStringLiteral("getrelay"), ui->RelayGroupBox->title()});
    parts.append({QStringLiteral("getuart"), ui->groupBox_2->title()});
    // The dialog is not on screen yet, so isVisible() would be false for every group here;
    // isHidden() is true only for those hidden explicitly.
    if (!ui->groupBox_5->isHidden())
        parts.append({QStringLiteral("getuartsel"), ui->groupBox_5->title()});
    // Two separate answers fill the same group, so its title is registered once for each.
    parts.append({QStringLiteral("getremote"), ui->groupBox_3->title()});
    parts.append({QStringLiteral("getioremote"), ui->groupBox_3->title()});
    parts.append({QStringLiteral("getlocal"), ui->groupBox_4->title()});
    if (!ui->groupBox->isHidden())
        parts.append({QStringLiteral("getmouseconfig"), ui->groupBox->title()});
    ui->waitLabel->watch(replyWait(), parts);
}

Q3DevParamDlg::~Q3DevParamDlg()
{
    // The Ui object is a plain struct without a Qt parent and must be deleted here; the widgets it
    // points to are children of the dialog and go with it.
    delete ui;
}

// --- Replies ------------------------------------------------------------------

void Q3DevParamDlg::onDataRecv(const QString &ip, const QByteArray &data)
{
    const PeripheralReply reply = matchReply(ip, data);
    // Stays false when the codec rejects a reply or the kind has no case, and the part is then not
    // marked answered.
    bool read = false;
    switch (reply.kind) {
    case PeripheralReply::GetIo: {
        QVector<PeripheralIoEntry> entries;
        // The form used for reading must be the one onApply uses for writing; both follow the
        // variant flag.
        if (hasIoIrPanel()) {
            read = Pc::readIo(reply.object, Pc::IoForm::IoIr, &entries);
            if (read)
                showIoIr(entries);
        } else {
            read = Pc::readIo(reply.object, Pc::IoForm::Pins, &entries);
            if (read)
                showIoPins(entries);
        }
        break;
    }
    case PeripheralReply::GetRelay: {
        int status = 0;
        read = Pc::readRelay(reply.object, &status);
        if (read)
            showRelay(status);
        break;
    }
    case PeripheralReply::GetUart:
        read = takeUarts(reply.object);
        break;
    case PeripheralReply::GetRemote: {
        QVector<PeripheralRemoteTarget> targets;
        read = Pc::readRemote(reply.object, &targets);
        if (read) {
            for (const PeripheralRemoteTarget &t : targets) {
                // Only the log singles out RS485; showRemote gets the targets of every type.
                if (t.type == 1)
                    qDebug().noquote() << "RS485 remote:" << t.ip << t.port;
            }
            showRemote(targets);
        }
        break;
    }
    case PeripheralReply::GetIoRemote: {
        QVector<PeripheralIoRemoteTarget> targets;
        read = Pc::readIoRemote(reply.object, &targets);
        if (read)
            showIoRemote(targets);
        break;
    }
    case PeripheralReply::GetUartSel: {
        int choice = 0;
        read = Pc::readUartSel(reply.object, &choice);
        if (read)
            selectReceiveChoice(choice);
        break;
    }
    case PeripheralReply::GetLocal:
        read = takeLocal(reply.object);
        break;
    case PeripheralReply::GetMouseConfig: {
        int type = 0;
        read = Pc::readMouseConfig(reply.object, &type);
        if (read)
            showMouse(type);
        break;
    }
    default:
        break;
    }
    if (read)
        markAnswered(reply.kind);
}

void Q3DevParamDlg::showIoPins(const QVector<PeripheralIoEntry> &entries)
{
    // A reply sets each pin by itself; its directions do not spread.
    for (const PeripheralIoEntry &e : entries) {
        // value() gives null for an id outside the list, so an entry for pin 8 is skipped instead
        // of reading past the eight rows.
        IOWidget *row = m_ioRows.value(e.id);
        if (!row)
            continue;
        row->setIOVal(e.val);
        row->setIODir(e.dir != 0 ? 1 : 0);
        // Set inside the loop, so a reply without a usable pin does not mark the IO state as known
        // and cannot by itself cause a setio.
        setIoKnown();
    }
}

void Q3DevParamDlg::selectReceiveChoice(int choice)
{
    // Same order as m_receiveChoices, which is empty on models without the choice; the buttons are
    // therefore named directly. A 3 checks RS485, while -1 or 4 leaves the selection as it was.
    QRadioButton *const choices[] = {ui->RS23200RecvSelect, ui->RS23201RecvSelect, ui->RS23202RecvSelect,
                                     ui->RS485RecvSelect};
    if (choice >= 0 && choice < 4)
        choices[choice]->setChecked(true);
}

// --- The operator's choices -------------------------------------------------------

void Q3DevParamDlg::onIODirSet(int dir)
{
    // One pin's direction goes to all of them, the hidden ones too.
    auto *source = qobject_cast<IOWidget *>(sender());
    // The row that sent the signal is left out because it already has the direction. Called
    // directly, the slot has no sender, and every row is set.
    for (IOWidget *row : m_ioRows) {
        if (row != source)
            row->setIODir(dir);
    }
    setIoKnown();
}

void Q3DevParamDlg::onIOInTypeSet(int)
{
    // The value passed in is not stored: onApply collects the panel's state through ioIrState().
    setIoKnown();
}

void Q3DevParamDlg::onIOOutTypeSet(int)
{
    setIoKnown();
}

void Q3DevParamDlg::onIOOutValSet(int)
{
    setIoKnown();
}

void Q3DevParamDlg::onMoreSetting()
{
    DriverSetting dialog(this);
    dialog.setIp(ip());
    dialog.exec();
}

// --- Apply ----------------------------------------------------------------------

QVector<PeripheralIoEntry> Q3DevParamDlg::ioPinState() const
{
    // Takes all eight rows, the hidden ones included, so setio describes pins 0 to 7 whatever the
    // form shows.
    QVector<PeripheralIoEntry> entries;
    for (int pin = 0; pin < m_ioRows.size(); ++pin) {
        PeripheralIoEntry e;
        e.id = pin;
        e.dir = m_ioRows.at(pin)->getIODir();
        e.val = m_ioRows.at(pin)->getIOVal();
        entries.append(e);
    }
    return entries;
}

int Q3DevParamDlg::receiveChoice() const
{
    for (int i = 0; i < m_receiveChoices.size(); ++i) {
        if (m_receiveChoices.at(i)->isChecked())
            return i;
    }
    return -1;
}

void Q3DevParamDlg::onApply()
{
    QString message;
    QVector<PeripheralRemoteTarget> remote;
    QVector<PeripheralIoRemoteTarget> ioRemote;
    // Both target lists are checked before any command is built, so a rejected entry sends nothing
    // rather than half of the settings. The second check is skipped when the first fails, and the
    // message is then the first one's.
    if (!remoteTargets(&remote, &message) || !ioRemoteTargets(&ioRemote, &message)) {
        tell(message);
        return;
    }

    QList<QByteArray> commands;
    // Pins and relay the device never reported and the operator never set
    // would go out as whatever the form happens to hold.
    if (ioKnown()) {
        const QByteArray setio = hasIoIrPanel() ? Pc::buildSetIo(ioIrState(), Pc::IoForm::IoIr)
                                                : Pc::buildSetIo(ioPinState(), Pc::IoForm::Pins);
        qDebug().noquote() << "setIOS: " + QString::fromUtf8(setio);
        commands << setio;
    }
    // Ids 0 to 2 are the RS232 ports, which share the RS232 record.
    const QByteArray setuart = Pc::buildSetUart(uartEntries({{0, 0}, {1, 0}, {2, 0}, {Pc::kUartRs485Id, 1}}));
    qDebug().noquote() << QString::fromUtf8(setuart);
    commands << setuart << Pc::buildSetRemote(remote) << Pc::buildSetIoRemote(ioRemote);
    // With the pin rows this command goes out for each model; with the IO/IR panel it is left out.
    if (!hasIoIrPanel())
        commands << Pc::buildSetUartSel(hasReceiveChoice(modelCode()) ? receiveChoice() : 0);
    if (relayKnown())
        commands << Pc::buildSetRelay(ui->Relay00Widget->isChecked());
    // With neither button checked no mouse command is sent, so the device is not given a mode
    // nobody selected.
    if (ui->usbHostRadioButton->isChecked() || ui->usbDeviceRadioButton->isChecked())
        commands << Pc::buildSetMouseConfig(ui->usbHostRadioButton->isChecked() ? Pc::kMouseHost : Pc::kMouseDevice);
    // The list varies in length: with pin rows, IO and relay known and a mouse mode checked it
    // holds seven commands; with the panel and none of these it holds three.
    sendCommands(commands);
}
