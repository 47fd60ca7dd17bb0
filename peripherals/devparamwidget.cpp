/*
 * Shows a device's serial, pin and forwarding settings in a form and sends the edited form back.
 * Values travel in from the controller's signals to the slots that fill the fields, and out
 * through onSetting(), which checks addresses and ports, raises the busy dialog and passes
 * settingsFromForm() to the controller. An apply ends with fresh queries, so the device's answers
 * then overwrite the fields. The pin mode also decides whether the level radios and the learning
 * button are usable, and both the user's click and the device's reply have to update them.
 */
#include "peripherals/devparamwidget.h"

#include <cstdio>

#include <QButtonGroup>
#include <QIntValidator>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/progressdialog.h"
#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "deviceconfig/controlframecodec.h"
#include "peripherals/devparamcontroller.h"
#include "peripherals/pacedsendcontroller.h"
#include "peripherals/serialportlists.h"

#include "ui_devparamwidget.h"

namespace {
// Both bounds are allowed. The validator and the check in onSetting() share them, as does the
// message shown to the user.
constexpr int kMinTargetPort = 10000;
constexpr int kMaxTargetPort = 60000;
constexpr int kBusyX = 860;
constexpr int kBusyY = 440;
constexpr int kBusySize = 200;
// These are button ids within a group, not levels: high has id 0 here, whereas slotOutputLevel()
// takes a level of 0 as low.
constexpr int kLevelHighId = 0;
constexpr int kLevelLowId = 1;

} // namespace

DevParamWidget::DevParamWidget(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::DevParamWidget),
      m_controller(new DevParamController(this)),
      m_busy(nullptr),
      m_modeGroup(new QButtonGroup(this)),
      m_inputGroup(new QButtonGroup(this)),
      m_outputGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    SerialPortLists::fillBaudRates(ui->baudrate);
    SerialPortLists::fillDataBits(ui->dataCount);
    SerialPortLists::fillStopBits(ui->stopbit);
    SerialPortLists::fillParities(ui->parity);

    // The mode constants serve as button ids, so onIOorIRSwitch() can compare the clicked id with
    // them directly.
    m_modeGroup->addButton(ui->IOSelect, ControlFrameCodec::kPinModeIo);
    m_modeGroup->addButton(ui->IRSendSelect, ControlFrameCodec::kPinModeIrSend);
    m_modeGroup->addButton(ui->IRRecvSelect, ControlFrameCodec::kPinModeIrReceive);
    m_inputGroup->addButton(ui->inputH, kLevelHighId);
    m_inputGroup->addButton(ui->inputL, kLevelLowId);
    m_outputGroup->addButton(ui->outputH, kLevelHighId);
    m_outputGroup->addButton(ui->outputL, kLevelLowId);
    // idClicked comes from user clicks only, not from setChecked(), which is why slotPinMode()
    // repeats the same updates itself.
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &DevParamWidget::onIOorIRSwitch);

    // The busy dialog belongs to the hosting dialog so that it covers it.
    m_busy = new ProgressDialog(parentWidget() ? parentWidget() : this);
    m_busy->hide();
    m_busy->setGeometry(kBusyX, kBusyY, kBusySize, kBusySize);

    auto *portValidator = new QIntValidator(kMinTargetPort, kMaxTargetPort, this);
    ui->RS232TargetPort->setValidator(portValidator);
    ui->IOTargetPort->setValidator(portValidator);
    ui->IRTargetPort->setValidator(portValidator);
    // The local ports are the device's own: slotLocalPorts() fills them in and settingsFromForm()
    // does not read them.
    ui->RS232LocalUdpPort->setReadOnly(true);
    ui->IOLocalUdpPort->setReadOnly(true);
    ui->IRLocalUdpPort->setReadOnly(true);
    ui->localTcpPort->setReadOnly(true);

    // The input level is kept for the device's replies but not shown.
    ui->label_5->hide();
    ui->line_2->hide();
    ui->inputH->hide();
    ui->inputL->hide();
    for (QWidget *radio : {static_cast<QWidget *>(ui->inputH), static_cast<QWidget *>(ui->inputL)}) {
        // Only slotInputLevel() is meant to change these radios, so mouse and keyboard focus are
        // kept away from them.
        radio->setAttribute(Qt::WA_TransparentForMouseEvents);
        radio->setFocusPolicy(Qt::NoFocus);
    }
    // Stays off until infrared receive is selected, by the user or by a pin mode reply.
    ui->pushButton_2->setEnabled(false);

    connect(ui->pushButton, &QPushButton::clicked, this, &DevParamWidget::onSetting);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &DevParamWidget::onIRLearn);
    connect(m_controller, &DevParamController::signalPinMode, this, &DevParamWidget::slotPinMode);
    connect(m_controller, &DevParamController::signalOutputLevel, this, &DevParamWidget::slotOutputLevel);
    connect(m_controller, &DevParamController::signalInputLevel, this, &DevParamWidget::slotInputLevel);
    connect(m_controller, &DevParamController::signalUart, this, &DevParamWidget::slotUart);
    connect(m_controller, &DevParamController::signalRemote, this, &DevParamWidget::slotRemote);
    connect(m_controller, &DevParamController::signalLocalPorts, this, &DevParamWidget::slotLocalPorts);
    connect(m_controller, &DevParamController::signalApplyFinished, this, &DevParamWidget::slotApplyFinished);

    // The labels use the same keys as the controller's waits. Three subcommands share the title of
    // groupBox_2, as the pin mode and both levels belong to that one box.
    const auto key = &DevParamController::replyKey;
    ui->waitLabel->watch(m_controller->replyWait(),
                         {{key(ControlFrameCodec::kUartGetSubcmd), ui->groupBox->title()},
                          {key(ControlFrameCodec::kIoPinModeSubcmd), ui->groupBox_2->title()},
                          {key(ControlFrameCodec::kIoPinInValSubcmd), ui->groupBox_2->title()},
                          {key(ControlFrameCodec::kIoPinOutValSubcmd), ui->groupBox_2->title()},
                          {key(ControlFrameCodec::kRemoteGetSubcmd), ui->groupBox_3->title()},
                          {key(ControlFrameCodec::kLocalGetSubcmd), ui->groupBox_4->title()}});
}

DevParamWidget::~DevParamWidget()
{
    // The controller and the button are children of this widget and outlive ui, which is deleted
    // below. Cutting the connections first keeps a late signal from reaching a slot that would use
    // the deleted ui.
    disconnect(m_controller, nullptr, this, nullptr);
    disconnect(ui->pushButton, &QPushButton::clicked, this, &DevParamWidget::onSetting);
    delete ui;
}

void DevParamWidget::setIp(const QString &ip)
{
    m_controller->setIp(ip);
}

QString DevParamWidget::ip() const
{
    return m_controller->ip();
}

void DevParamWidget::sendMessage(const char *data, int length)
{
    // A null pointer or a length of zero or less sends nothing. Otherwise the bytes are copied
    // into the QByteArray, so the caller may reuse its buffer afterwards.
    if (!data || length <= 0)
        return;
    m_controller->sender()->send(m_controller->ip(), ControlFrameCodec::kControlPort, QByteArray(data, length));
}

DevParamSettings DevParamWidget::settingsFromForm() const
{
    DevParamSettings s;
    s.uart.baudrate = ui->baudrate->currentText().toUInt();
    s.uart.dataBits = ui->dataCount->currentText().toInt();
    s.uart.stopBits = ui->stopbit->currentText().toInt();
    // Parity is taken as the position in the list, not as its text, so the order of that list is
    // part of what gets sent.
    s.uart.parity = ui->parity->currentIndex();
    // With none of the three radios checked, s.mode keeps the default of DevParamSettings.
    if (ui->IOSelect->isChecked())
        s.mode = DevParamSettings::Io;
    else if (ui->IRRecvSelect->isChecked())
        s.mode = DevParamSettings::IrReceive;
    else if (ui->IRSendSelect->isChecked())
        s.mode = DevParamSettings::IrSend;
    s.outputHigh = ui->outputH->isChecked();
    const QLineEdit *ips[3] = {ui->RS232TargetIP, ui->IOTargetIP, ui->IRTargetIP};
    const QLineEdit *ports[3] = {ui->RS232TargetPort, ui->IOTargetPort, ui->IRTargetPort};
    // The row number doubles as the target's kind: 0 for RS232, 1 for IO, 2 for IR. slotRemote()
    // relies on the same order when it fills the rows.
    for (int i = 0; i < 3; ++i) {
        s.targets[i].kind = uint32_t(i);
        s.targets[i].ip = ips[i]->text();
        s.targets[i].port = ports[i]->text().toUInt();
    }
    return s;
}

void DevParamWidget::onSetting()
{
    const QLineEdit *ips[3] = {ui->RS232TargetIP, ui->IOTargetIP, ui->IRTargetIP};
    const QString messages[3] = {tr("RS232目标地址输入的IP不合法!"), tr("IO目标地址输入的IP不合法!"),
                                 tr("IR目标地址输入的IP不合法!")};
    for (int i = 0; i < 3; ++i) {
        const QString typed = ips[i]->text();
        QString printed;
        const DevParamController::IpCheck check = DevParamController::checkTargetIp(typed, &printed);
        if (check == DevParamController::IpOk)
            continue;
        if (check == DevParamController::IpZero)
            std::printf("Ip invalid 2\n");
        else
            std::printf("Ip invalid 3,pAddr:%s,destIP:%s\n", typed.toLatin1().constData(), printed.toLatin1().constData());
        // stdout is fully buffered when it goes to a file or pipe, so the line would otherwise
        // appear late.
        std::fflush(stdout);
        GlobalData::getInstance()->showInformation(tr("提示"), messages[i], Notifier::Ok);
        return;
    }
    // The validator lets a shorter number through while it is typed; what
    // Apply sends must be within its range, never an empty field sent as 0.
    const QLineEdit *ports[3] = {ui->RS232TargetPort, ui->IOTargetPort, ui->IRTargetPort};
    const QString portMessages[3] = {tr("RS232目标端口必须在%1到%2之间!"), tr("IO目标端口必须在%1到%2之间!"),
                                     tr("IR目标端口必须在%1到%2之间!")};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int port = ports[i]->text().toInt(&ok, 10);
        // An empty field fails through ok and 9999 through the range, while 10000 and 60000 pass.
        if (ok && port >= kMinTargetPort && port <= kMaxTargetPort)
            continue;
        GlobalData::getInstance()->showInformation(
            tr("提示"), portMessages[i].arg(kMinTargetPort).arg(kMaxTargetPort), Notifier::Ok);
        return;
    }
    // Laid over the hosting dialog as a see-through child: a window of its
    // own would show a black square where no compositor draws it.
    m_busy->showOver(this, kBusySize, parentWidget() ? parentWidget() : this);
    // Called after the busy dialog is up, so that signalApplyFinished always finds it open to
    // close. The form is read only here, once every check has passed.
    m_controller->apply(settingsFromForm());
}

void DevParamWidget::slotApplyFinished()
{
    // Reached when the last query has gone out, not when it is answered; replies may still be
    // filling the form after the dialog closes.
    m_busy->finish();
}

void DevParamWidget::onIRLearn()
{
    // The port is read back from the read-only field, and toInt() yields 0 as long as that field
    // holds no number.
    emit siganlIRLearn(m_controller->ip(), ui->localTcpPort->text().toInt());
}

void DevParamWidget::onIOorIRSwitch(int id)
{
    setLevelRowsEnabled(id == ControlFrameCodec::kPinModeIo);
    updateLearnButton();
}

void DevParamWidget::setLevelRowsEnabled(bool enabled)
{
    // The casts give the braced list one element type; labels and radio buttons together would not
    // let the compiler deduce it.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_5), static_cast<QWidget *>(ui->label_6),
                       static_cast<QWidget *>(ui->inputH), static_cast<QWidget *>(ui->inputL),
                       static_cast<QWidget *>(ui->outputH), static_cast<QWidget *>(ui->outputL)})
        w->setEnabled(enabled);
}

void DevParamWidget::updateLearnButton()
{
    // Reads the radio itself, so it has to run after the selection has changed.
    ui->pushButton_2->setEnabled(ui->IRRecvSelect->isChecked());
}

void DevParamWidget::slotPinMode(int mode)
{
    // Any mode other than Io and IrReceive selects the infrared send radio.
    if (mode == ControlFrameCodec::kPinModeIo)
        ui->IOSelect->setChecked(true);
    else if (mode == ControlFrameCodec::kPinModeIrReceive)
        ui->IRRecvSelect->setChecked(true);
    else
        ui->IRSendSelect->setChecked(true);
    setLevelRowsEnabled(mode == ControlFrameCodec::kPinModeIo);
    updateLearnButton();
}

// Any level other than 0 counts as high. The group is exclusive, so checking one radio clears the
// other.
void DevParamWidget::slotOutputLevel(int level)
{
    (level != 0 ? ui->outputH : ui->outputL)->setChecked(true);
}

void DevParamWidget::slotInputLevel(int level)
{
    (level != 0 ? ui->inputH : ui->inputL)->setChecked(true);
}

void DevParamWidget::slotUart(const UartFrameSettings &uart)
{
    // A rate beyond int reads as negative and, like any rate the list lacks,
    // leaves the list as it was.
    SerialPortLists::selectValue(ui->baudrate, int(uart.baudrate));
    // The form may hold unsent edits; a serial reply replaces them with the device's values.
    SerialPortLists::selectValue(ui->dataCount, uart.dataBits);
    SerialPortLists::selectValue(ui->stopbit, uart.stopBits);
    SerialPortLists::selectParity(ui->parity, uart.parity);
}

void DevParamWidget::slotRemote(const QVector<ForwardTarget> &targets)
{
    QLineEdit *ips[3] = {ui->RS232TargetIP, ui->IOTargetIP, ui->IRTargetIP};
    QLineEdit *ports[3] = {ui->RS232TargetPort, ui->IOTargetPort, ui->IRTargetPort};
    for (const ForwardTarget &t : targets) {
        // The arrays have three entries, so a greater kind would index past their end. Rows whose
        // kind is missing from the reply keep their text.
        if (t.kind > 2)
            continue;
        ips[t.kind]->setText(t.ip);
        // setText() does not consult the validator: a device port of 6000 is displayed as it is,
        // but onSetting() refuses it until it is changed.
        ports[t.kind]->setText(QString::number(t.port));
    }
}

void DevParamWidget::slotLocalPorts(const LocalPorts &p)
{
    ui->RS232LocalUdpPort->setText(QString::number(p.rs232UdpPort));
    ui->IOLocalUdpPort->setText(QString::number(p.ioUdpPort));
    ui->IRLocalUdpPort->setText(QString::number(p.irUdpPort));
    // This is the port onIRLearn() passes on to the learning panel.
    ui->localTcpPort->setText(QString::number(p.irLearnTcpPort));
}
