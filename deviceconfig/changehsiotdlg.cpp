/*
 * Lets the user read and change the IoT access settings of several devices at once. Setting the
 * device list points the channel at the first device, sends it a read request and starts the wait;
 * its reply fills the four fields. Submitting gathers the ticked fields, checks them and sends one
 * message to every device in the list, then closes the dialog. Restoring the defaults sends its
 * own command and leaves the dialog open.
 */
#include "deviceconfig/changehsiotdlg.h"

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/iotaccesscodec.h"

#include "ui_changehsiotdlg.h"

namespace {
// What the port field keeps while it is typed or pasted.
const int kPortTextMaxChars = 20;
// The largest number a 16-bit port can hold.
const int kMaxPort = 65535;
} // namespace

// The channel and the wait controller have the dialog as parent, so Qt deletes them with it; only
// the ui object needs the delete in the destructor.
ChangeHsIotDlg::ChangeHsIotDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ChangeHsIotDlg)
    , m_channel(new DeviceJsonChannel(IotAccessCodec::kPort, this))
    , m_wait(new ReplyWaitController(this))
{
    ui->setupUi(this);
    // Empty fields may be the device's settings or no answer at all: the
    // line above them says which.
    auto *status = new ReplyWaitLabel(this);
    status->setObjectName(QStringLiteral("replyStatus"));
    status->watch(m_wait);
    ui->verticalLayout->insertWidget(0, status);
    // The tick is set before the connect, so it does not reach onCheckBoxChanged, and the edits
    // keep the enabled state the form gave them.
    for (QCheckBox *box : {ui->checkBox1, ui->checkBox2, ui->checkBox3, ui->checkBox4}) {
        box->setChecked(true);
        connect(box, &QCheckBox::stateChanged, this, &ChangeHsIotDlg::onCheckBoxChanged);
    }
    // A host name is typed as it stands: an input method would only offer
    // full-width characters here.
    ui->lineEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The secret is a credential: never shown on screen.
    ui->lineEdit_4->setEchoMode(QLineEdit::Password);

    connect(ui->lineEdit_2, &QLineEdit::textChanged, this, &ChangeHsIotDlg::checkInputText);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &ChangeHsIotDlg::onSubmitBtnClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &ChangeHsIotDlg::onDefaultBtnClicked);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &ChangeHsIotDlg::onQuitBtnClicked);
    connect(m_channel, &DeviceJsonChannel::signalReply, this, &ChangeHsIotDlg::slotReply);
}

// Delegating first means that the widgets, the channel and the reply connection exist before
// setIpList sends its request.
ChangeHsIotDlg::ChangeHsIotDlg(const QVector<QString> &ips, QWidget *parent) : ChangeHsIotDlg(parent)
{
    setIpList(ips);
}

ChangeHsIotDlg::~ChangeHsIotDlg()
{
    delete ui;
}

void ChangeHsIotDlg::setIpList(const QVector<QString> &ips)
{
    m_ips = ips;
    // The channel learns its device before the request goes out, so the answer cannot arrive ahead
    // of the filter. An empty list clears the device and returns without a request or a wait.
    m_channel->setDevice(ips.isEmpty() ? QString() : ips.first());
    if (ips.isEmpty())
        return;
    const QByteArray request = IotAccessCodec::getRequest();
    sendMessage(ips.first(), request.constData(), request.size());
    m_wait->expect();
}

void ChangeHsIotDlg::sendMessage(const QString &ip, const char *data, int length)
{
    // QByteArray takes a negative length as a request to measure the data as a zero-terminated
    // string, which a caller's buffer need not be.
    if (!data || length < 0)
        return;
    m_channel->sendTo(ip, QByteArray(data, length));
}

void ChangeHsIotDlg::sendToAll(const QByteArray &message)
{
    // qAsConst keeps the range loop from detaching the shared vector, which would copy it.
    for (const QString &ip : qAsConst(m_ips))
        sendMessage(ip, message.constData(), message.size());
}

void ChangeHsIotDlg::tellError(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("错误"), text, Notifier::Ok);
}

// Nothing is sent until all checks have passed; the first failing one shows its message and leaves
// the dialog open with the input intact.
void ChangeHsIotDlg::onSubmitBtnClicked()
{
    IotAccessCodec::Fields fields;
    if (ui->checkBox1->isChecked())
        fields |= IotAccessCodec::Host;
    if (ui->checkBox2->isChecked())
        fields |= IotAccessCodec::Port;
    if (ui->checkBox3->isChecked())
        fields |= IotAccessCodec::ProductId;
    if (ui->checkBox4->isChecked())
        fields |= IotAccessCodec::ProductSecret;
    if (!fields) {
        tellError(tr("请先选择需要修改的参数"));
        return;
    }

    IotAccessCodec::Settings settings;
    settings.host = ui->lineEdit->text().trimmed();
    // An empty host matters only when its box is ticked; otherwise the field may stay blank.
    if ((fields & IotAccessCodec::Host) && settings.host.isEmpty()) {
        tellError(tr("ip地址错误"));
        return;
    }
    if (fields & IotAccessCodec::Port) {
        bool ok = false;
        // The text is trimmed first, so " 1883 " gives 1883. A number such as 70000 converts well
        // and is caught by the upper limit instead.
        settings.port = ui->lineEdit_2->text().trimmed().toInt(&ok, 10);
        // Port 0 or a text that is no number would cut the devices off
        // their platform.
        if (!ok || settings.port < 1 || settings.port > kMaxPort) {
            tellError(tr("端口错误"));
            return;
        }
    }
    settings.productId = ui->lineEdit_3->text().trimmed();
    settings.productSecret = ui->lineEdit_4->text().trimmed();

    sendToAll(IotAccessCodec::setRequest(settings, fields));
    // Closes at once; the devices' replies to the change are not waited for.
    accept();
}

// Works without regard to the ticks and the fields, so no check is needed.
void ChangeHsIotDlg::onDefaultBtnClicked()
{
    sendToAll(IotAccessCodec::resetRequest());
}

void ChangeHsIotDlg::onQuitBtnClicked()
{
    reject();
}

void ChangeHsIotDlg::checkInputText(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit || text.size() <= kPortTextMaxChars)
        return;
    // setText emits textChanged again and so re-enters this slot once. A pasted text of 25
    // characters is cut to 20, and the second call returns at the size test.
    edit->setText(text.left(kPortTextMaxChars));
}

void ChangeHsIotDlg::onCheckBoxChanged(int state)
{
    // The box is found through sender(), so a direct call outside a signal matches none and
    // changes nothing. Disabling an edit keeps its text, which is there again when the box is
    // ticked anew.
    QLineEdit *edit = nullptr;
    if (sender() == ui->checkBox1)
        edit = ui->lineEdit;
    else if (sender() == ui->checkBox2)
        edit = ui->lineEdit_2;
    else if (sender() == ui->checkBox3)
        edit = ui->lineEdit_3;
    else if (sender() == ui->checkBox4)
        edit = ui->lineEdit_4;
    if (edit)
        edit->setEnabled(state == Qt::Checked);
}

void ChangeHsIotDlg::slotReply(const QJsonObject &reply, const QByteArray &text)
{
    Q_UNUSED(text)
    IotAccessCodec::Settings settings;
    if (IotAccessCodec::parseGetReply(reply, &settings)) {
        // Only settings actually read count as an answer; a refusal leaves
        // the fields as unread as silence does.
        m_wait->answered();
        ui->lineEdit->setText(settings.host);
        ui->lineEdit_2->setText(QString::number(settings.port));
        ui->lineEdit_3->setText(settings.productId);
        ui->lineEdit_4->setText(settings.productSecret);
    }
    // Runs for every reply, whether or not it held settings. The reply may carry the product
    // secret, so it goes to the log only in its redacted form.
    qDebug().noquote() << QStringLiteral("onReturnData ") + IotAccessCodec::redactForLog(reply);
}
