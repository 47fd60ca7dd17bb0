/*
 * Polls the machine's network state on a timer and shows it as a picture with a tool tip, next to
 * two tool buttons. Each tick asks the probe if one is set, otherwise it scans the interfaces, and
 * it touches the label only when the answer differs from the one shown. The button clicks are
 * passed on as this widget's own signals, so whoever connects to them decides what they do.
 */
#include "client/tabwidgetcorner.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QToolButton>

#include "client/shellicons.h"

TabWidgetCorner::TabWidgetCorner(QWidget *parent) : QWidget(parent)
{
    initShellIcons();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("netStateLabel"));
    m_status->setFixedSize(24, 24);
    m_status->setScaledContents(true);
    m_upload = new QToolButton(this);
    m_upload->setObjectName(QStringLiteral("uploadBtn"));
    m_download = new QToolButton(this);
    m_download->setObjectName(QStringLiteral("downloadBtn"));
    layout->addWidget(m_status);
    layout->addWidget(m_upload);
    layout->addWidget(m_download);
    retranslate();
    connect(m_upload, &QToolButton::clicked, this, &TabWidgetCorner::onUploadBtnClicked);
    connect(m_download, &QToolButton::clicked, this, &TabWidgetCorner::onDownloadBtnClicked);
    connect(&m_timer, &QTimer::timeout, this, &TabWidgetCorner::onTimeout);
    m_timer.start(kIntervalMs);
    // Not waiting a whole interval for the first picture.
    QTimer::singleShot(0, this, &TabWidgetCorner::onTimeout);
}

TabWidgetCorner::~TabWidgetCorner() = default;

bool TabWidgetCorner::machineOnline()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            // One IPv4 address is enough, even a self-assigned one such as 169.254.x.x. This tells
            // that an interface is configured, not that a peer can be reached.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() && !ip.isNull())
                return true;
        }
    }
    return false;
}

void TabWidgetCorner::onTimeout()
{
    // This scan only feeds the debug log; the state shown comes from the probe or machineOnline()
    // below.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (!entry.broadcast().isNull() && !entry.ip().isLoopback() && !entry.ip().isNull() &&
                entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                qDebug("hardwareAddress:%s", qUtf8Printable(nic.hardwareAddress()));
                qDebug("name:%s\n", qUtf8Printable(nic.name()));
            }
        }
    }
    const bool online = m_probe ? m_probe() : machineOnline();
    // `m_online` starts as false, so a machine that is offline at the first tick would look
    // unchanged and get no picture; `m_shown` lets that first tick through.
    if (m_shown && online == m_online)
        return;
    m_shown = true;
    m_online = online;
    m_picture = online ? QStringLiteral(":/Resources/img/connected.png") : QStringLiteral(":/Resources/img/disconnected.png");
    m_status->setPixmap(QPixmap(m_picture));
    m_status->setToolTip(online ? tr("网络已连接") : tr("网络未连接"));
}

void TabWidgetCorner::retranslate()
{
    m_upload->setText(tr("上传"));
    m_download->setText(tr("下载"));
    // The constructor calls this before the first tick, when there is no state to describe yet.
    if (m_shown)
        m_status->setToolTip(m_online ? tr("网络已连接") : tr("网络未连接"));
}

void TabWidgetCorner::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
