#include "net/networkdevselwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QHostAddress>
#include <QIcon>
#include <QList>
#include <QPushButton>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "net/selectednicip.h"

#include "ui_networkdevselwidget.h"

NetWorkDevSelWidget::NetWorkDevSelWidget(QWidget *parent) : QWidget(parent), ui(new Ui::NetWorkDevSelWidget)
{
    ui->setupUi(this);
    initAppIcons();
    ui->pushButtonSetting->setIcon(QIcon(QStringLiteral(":/Resources/img/icon/sys-setting-1.png")));

    // Up, running, broadcast- and multicast-capable, not loopback, no VMware
    // adapters, IPv4 entries with a broadcast address.
    QList<QString> addresses;
    GlobalData::getLocalIpList(addresses);
    for (const QString &address : qAsConst(addresses)) {
        qDebug() << "NetWorkDevSelWidget: " << QHostAddress(address).toIPv4Address();
        ui->comboBoxNic->addItem(address);
    }

    if (!selectedNicIp.isEmpty()) {
        const int index = ui->comboBoxNic->findText(selectedNicIp);
        if (index >= 0)
            ui->comboBoxNic->setCurrentIndex(index);
        chooseLocalNic(selectedNicIp);
    } else {
        chooseLocalNic(ui->comboBoxNic->currentText());
    }

    connect(ui->comboBoxNic, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NetWorkDevSelWidget::onCurrentIndexChanged);
    connect(ui->pushButtonSetting, &QPushButton::clicked, this, &NetWorkDevSelWidget::signalBtnClicked,
            Qt::QueuedConnection);
}

NetWorkDevSelWidget::~NetWorkDevSelWidget()
{
    disconnect(ui->comboBoxNic, nullptr, this, nullptr);
    delete ui;
}

QComboBox *NetWorkDevSelWidget::comboBox() const
{
    return ui->comboBoxNic;
}

void NetWorkDevSelWidget::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index)
    // Both places change before anyone hears of it, so a receiver never sees
    // the new interface in one and the old in the other.
    chooseLocalNic(ui->comboBoxNic->currentText());
    emit signalCurrentIndexChanged();
}
