/*
 * Lets the user pick a device's DAC and mini-screen ICs from the names the device reports, and
 * sends the chosen pair back. Setting an address sends the queries through the channel; its signal
 * brings the replies to slotReply(), where DriverSettingCodec parses them and the kind decides
 * which boxes change. A list reply replaces the entries and a current-driver reply only selects
 * among those present, so the list has to be in before the selection can take effect.
 */
#include "deviceconfig/driversetting.h"

#include <QComboBox>
#include <QDebug>

#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/driversettingcodec.h"

#include "ui_driversetting.h"

namespace {
// clear() drops the selection too, so the device's current IC shows again only once a
// current-driver reply is handled after this.
void refill(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
}

// The whole text must match, case included: "abc" does not select "ABC". A missing member or a
// name the box lacks leaves the selection as it was.
void selectText(QComboBox *box, bool present, const QString &text)
{
    if (!present)
        return;
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}
} // namespace

DriverSetting::DriverSetting(QWidget *parent)
    : QDialog(parent), ui(new Ui::DriverSetting), m_channel(new DeviceJsonChannel(DriverSettingCodec::kPort, this))
{
    ui->setupUi(this);
    ui->hwvenderBox->addItems({QStringLiteral("PL286S-QA"), QStringLiteral("PM286S-QA")});
    ui->hwversionBox->addItems({QStringLiteral("PL250SQ-11B"), QStringLiteral("PM250SQ-73B")});
    // The board cannot be changed from here (no command of the device takes
    // it), so its rows stay out of sight.
    ui->label_4->hide();
    ui->hwvenderBox->hide();
    ui->label_3->hide();
    ui->hwversionBox->hide();

    connect(m_channel, &DeviceJsonChannel::signalReply, this, &DriverSetting::slotReply);
    connect(ui->pushButton, &QPushButton::clicked, this, &DriverSetting::onReflesh);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &DriverSetting::onApplay);
}

DriverSetting::DriverSetting(const QString &ip, QWidget *parent) : DriverSetting(parent)
{
    // The delegated constructor has finished by now, so the reply signal is connected before the
    // first query leaves.
    setIp(ip);
}

DriverSetting::~DriverSetting()
{
    delete ui;
}

void DriverSetting::setIp(const QString &ip)
{
    // The address goes in before the queries, because the channel sends to the device it holds.
    m_channel->setDevice(ip);
    sendQueries();
}

void DriverSetting::sendMessage(const char *data, int length)
{
    m_channel->sendMessage(data, length);
}

void DriverSetting::sendQueries()
{
    for (const QByteArray &query : DriverSettingCodec::queries())
        sendMessage(query.constData(), query.size());
}

void DriverSetting::onReflesh()
{
    sendQueries();
}

void DriverSetting::onApplay()
{
    const QString dac = ui->comboBox->currentText();
    const QString miniScreen = ui->comboBox_2->currentText();
    if (dac.isEmpty() || miniScreen.isEmpty())
        return;
    const QByteArray command = DriverSettingCodec::applyCommand(dac, miniScreen);
    // Both names are known to be non-empty here, so an empty command means the text exceeded
    // kApplyMaxBytes.
    if (command.isEmpty()) {
        qWarning("DriverSetting: the chosen IC names do not fit the device's command buffer; nothing sent");
        return;
    }
    sendMessage(command.constData(), command.size());
}

void DriverSetting::slotReply(const QJsonObject &reply, const QByteArray &text)
{
    using Kind = DriverSettingCodec::Reply::Kind;
    const DriverSettingCodec::Reply r = DriverSettingCodec::parseReply(reply);
    switch (r.kind) {
    case Kind::DriverList:
        // A list absent from the reply leaves its box alone, while one present but empty clears
        // it.
        if (r.hasDacList)
            refill(ui->comboBox, r.dacList);
        if (r.hasMiniScreenList)
            refill(ui->comboBox_2, r.miniScreenList);
        break;
    case Kind::CurrentDriver:
        selectText(ui->comboBox, r.hasFirst, r.first);
        selectText(ui->comboBox_2, r.hasSecond, r.second);
        break;
    case Kind::BoardInfo:
        selectText(ui->hwvenderBox, r.hasFirst, r.first);
        selectText(ui->hwversionBox, r.hasSecond, r.second);
        break;
    case Kind::Other:
        qDebug().noquote() << QString::fromUtf8(text);
        break;
    }
}
