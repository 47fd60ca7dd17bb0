/*
 * Keeps the process-wide values in one object and applies them to sockets, screen and fonts.
 * Stored settings are asked for at each use, so a changed language, font size or VLAN mode counts
 * from the next call. Messages go through the current notifier, either directly or by a queued
 * signal that moves them to this object's thread. The init methods fill the screen metrics and set
 * the application's style sheet and font; orientation changes later update the metrics.
 */
#include "app/globaldata.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QUdpSocket>

#include "app/dbpaths.h"
#include "app/globalsettings.h"
#include "app/notifier.h"

namespace {
// Without the settings object in the program: English, the default font
// size, no VLAN binding (what that object holds before anything is stored).
int storedLanguageIndex()
{
    const GlobalSettings *settings = GlobalSettings::current();
    return settings ? settings->languageIndex() : 2;
}

int storedSystemFontSize()
{
    const GlobalSettings *settings = GlobalSettings::current();
    return settings ? settings->systemFontSize() : 12;
}

int storedVlanMode()
{
    const GlobalSettings *settings = GlobalSettings::current();
    return settings ? settings->vlanMode() : 0;
}

const char kDbPath[] = "./Resources/data/database/Trivane.db";
const char kDataPath[] = "./Resources/data";
const char kAssetsPath[] = "./Resources/data/assets";
const char kStyleSheetPath[] = "./Resources/data/assets/qss/trivane.qss";
const char kFontDir[] = "./Resources/assets/font";
const double kDesignWidth = 1920.0;
const double kDesignHeight = 1080.0;

// Accepts IPv4 addresses that have a broadcast address, except 127.0.0.1. The address list and the
// binding both use this test, so an address that getLocalIpList offers is not turned down here
// when a socket is bound to it.
bool usableAddressEntry(const QNetworkAddressEntry &entry)
{
    const QHostAddress ip = entry.ip();
    return !entry.broadcast().isNull() && ip != QHostAddress(QHostAddress::LocalHost) && !ip.isNull()
        && ip.protocol() == QAbstractSocket::IPv4Protocol;
}
} // namespace

GlobalData *GlobalData::getInstance()
{
    // Created with new and never deleted, so no destructor runs during static destruction, when
    // the application object may be gone already.
    static GlobalData *instance = new GlobalData;
    return instance;
}

GlobalData::GlobalData()
{
    m_userDataDir = QDir::homePath() + QStringLiteral("/Documents/Trivane");
    if (!QDir(m_userDataDir).exists())
        QDir().mkpath(m_userDataDir);
    m_defaultNotifier = new Notifier(this);
    // From here on m_notifier is never null, which is why the methods below call it unchecked.
    m_notifier = m_defaultNotifier;
    // Queued even when the signal comes from this object's own thread: showInformation returns
    // before the box opens, and a worker never runs notifier code itself.
    connect(this, &GlobalData::signalInformation, this, &GlobalData::slotInformation, Qt::QueuedConnection);
}

QString GlobalData::getDbPath() { return QString::fromLatin1(kDbPath); }
QString GlobalData::getDataPath() { return QString::fromLatin1(kDataPath); }
QString GlobalData::getAssetsPath() { return QString::fromLatin1(kAssetsPath); }

QString GlobalData::programFile(const QString &relative)
{
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative);
    if (QFileInfo::exists(beside))
        return beside;
    // Found or not, the relative path is handed back and resolves against the working folder; a
    // missing file shows only when the caller opens it.
    return relative;
}

QString GlobalData::getConfigFilePath() const { return m_userDataDir + QStringLiteral("/conf.ini"); }

QString GlobalData::getMidCtrlFilePath() const { return m_userDataDir + QStringLiteral("/mid_ctrl.json"); }

QString GlobalData::getProjectConfigPath() const
{
    QString lang;
    // Index 2 and any number without a case of its own end in the English folder, so an unexpected
    // stored value still gives a path.
    switch (storedLanguageIndex()) {
    case 0: lang = QStringLiteral("zh_cn"); break;
    case 1: lang = QStringLiteral("zh_tw"); break;
    case 3: lang = QStringLiteral("ru"); break;
    default: lang = QStringLiteral("en"); break;
    }
    return QStringLiteral("./Resources/data/Project/config/") + lang;
}

int GlobalData::getFontSize() const
{
    const int size = storedSystemFontSize();
    // A stored size below 1 counts as unset: 0 gives the default 12, while 16 stays 16.
    return size >= 1 ? size : int(m_defaultFontSize);
}

int GlobalData::showInformation(const QString &title, const QString &text, int buttons)
{
    emit signalInformation(title, text, buttons);
    return 0;
}

void GlobalData::slotInformation(const QString &title, const QString &text, int buttons)
{
    m_notifier->messageBox(title, text, buttons, Notifier::NoButton);
}

int GlobalData::showMessageBox(const QString &title, const QString &text, int buttons, int defaultButton)
{
    return m_notifier->messageBox(title, text, buttons, defaultButton);
}

void GlobalData::notify(const QString &title, const QString &body, int corner, int displayMs)
{
    m_notifier->notify(title, body, corner, displayMs);
}

void GlobalData::setNotifier(Notifier *notifier)
{
    // Null falls back to the built-in notifier, which keeps m_notifier non-null.
    m_notifier = notifier ? notifier : m_defaultNotifier;
}

Notifier *GlobalData::notifier() const { return m_notifier; }

bool GlobalData::bindToLocalAddress(QAbstractSocket *socket, QNetworkInterface *boundInterface) const
{
    // No address chosen: nothing to look for among the interfaces.
    if (m_localCommIp.isEmpty())
        return false;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (!usableAddressEntry(entry))
                continue;
            if (entry.ip().toString() == m_localCommIp) {
                if (boundInterface)
                    *boundInterface = iface;
                // Port 0 lets the system pick a free port. The first match ends the search, and a
                // bind that fails here is reported as false without trying another interface.
                return socket->bind(entry.ip(), 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
            }
        }
    }
    return false;
}

void GlobalData::bindSocket(QAbstractSocket *socket) const
{
    // In any other mode the socket stays unbound and the system chooses its source address by
    // route.
    if (storedVlanMode() != 1)
        return;
    bindToLocalAddress(socket);
}

bool GlobalData::bindMulticastSocket(QAbstractSocket *socket) const
{
    QNetworkInterface iface;
    // Unlike bindSocket this does not look at the VLAN mode; a chosen address is enough. The bind
    // has to come first, because QUdpSocket takes a multicast interface only once it is bound.
    if (!bindToLocalAddress(socket, &iface))
        return false;
    // The bound address does not choose the interface a group datagram
    // leaves by (Linux takes the route's); the interface has to be named.
    if (auto *udp = qobject_cast<QUdpSocket *>(socket))
        udp->setMulticastInterface(iface);
    return true;
}

void GlobalData::getLocalIpList(QList<QString> &list)
{
    // Entries are appended, so what the list already held stays in front.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // An interface is skipped as soon as one condition fails: it must be up, running, able to
        // broadcast and multicast, and neither a loopback nor a VMware adapter.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || !(flags & QNetworkInterface::CanBroadcast) || !(flags & QNetworkInterface::CanMulticast)
            || (flags & QNetworkInterface::IsLoopBack)
            || iface.humanReadableName().contains(QStringLiteral("VMware")))
            continue;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (usableAddressEntry(entry))
                list.append(entry.ip().toString());
        }
    }
}

double GlobalData::scaleFor(int w, int h)
{
    // The smaller ratio wins, so the whole design fits: 1280 x 1024 gives min(0.667, 0.948) =
    // 0.667.
    if (w > h)
        return qMin(w / kDesignWidth, h / kDesignHeight);
    // Upright or square screens are measured against the design turned by 90 degrees: 1080 x 1920
    // gives min(1, 1) = 1.
    return qMin(w / kDesignHeight, h / kDesignWidth);
}

void GlobalData::initScreenInfo()
{
    const auto screens = QGuiApplication::screens();
    QScreen *screen = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
    // Without a screen the metrics keep their initial values, 1920 x 1080 at scale 1.
    if (!screen)
        return;
    qDebug() << "dpi: " << screen->logicalDotsPerInch() << "devicePixelRatio: " << screen->devicePixelRatio();
    const QSize size = screen->size();
    qDebug() << "width " << size.width() << " height " << size.height();
    m_screenWidth = size.width();
    m_screenHeight = size.height();
    m_scale = scaleFor(m_screenWidth, m_screenHeight);

    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    // Qt 5 emits orientationChanged only for the orientations in this mask, which is empty by
    // default; without it the slot connected below would not be called.
    primary->setOrientationUpdateMask(Qt::PortraitOrientation | Qt::LandscapeOrientation
                                      | Qt::InvertedPortraitOrientation | Qt::InvertedLandscapeOrientation);
    const Qt::ScreenOrientation o = primary->orientation();
    // The starting state that onOrientationChanged compares with to tell a real turn from a
    // repeated report.
    m_portrait = (o == Qt::PortraitOrientation || o == Qt::InvertedPortraitOrientation) ? 1 : 0;
    // The unique connection keeps a repeated initScreenInfo from attaching the slot twice.
    connect(primary, &QScreen::orientationChanged, this, &GlobalData::onOrientationChanged, Qt::UniqueConnection);
}

void GlobalData::onOrientationChanged(Qt::ScreenOrientation orientation)
{
    if (orientation == Qt::PortraitOrientation || orientation == Qt::InvertedPortraitOrientation) {
        qWarning() << "竖向模式";
        // Portrait to inverted portrait leaves width and height as they are; going on would swap
        // them wrongly. The landscape branch returns for the same reason.
        if (m_portrait == 1)
            return;
        m_portrait = 1;
    } else if (orientation == Qt::LandscapeOrientation || orientation == Qt::InvertedLandscapeOrientation) {
        qWarning() << "横向模式";
        if (m_portrait == 0)
            return;
        m_portrait = 0;
    } else {
        return;
    }
    // The stored sizes are swapped, not read again, and the swap precedes the scale, which depends
    // on them: 1920 x 1080 becomes 1080 x 1920. Listeners are told last and so see the new values.
    qSwap(m_screenWidth, m_screenHeight);
    qDebug() << "width " << m_screenWidth << " height " << m_screenHeight;
    m_scale = scaleFor(m_screenWidth, m_screenHeight);
    emit signalOrientationChanged(int(orientation));
}

void GlobalData::initStyleSheet()
{
    const QString path = QString::fromLatin1(kStyleSheetPath);
    qDebug() << "qsspathname: " << path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Open failed " << path;
        return;
    }
    qDebug() << "Open success " << path;
    QByteArray content = file.readAll();
    // Only the text before the first zero byte is used as the style sheet.
    const int zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);
    // QApplication's style sheet, set through its property so that this class
    // stays free of widget headers.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty("styleSheet", QString::fromUtf8(content));
    file.close();
}

void GlobalData::initFonts()
{
    const int systemSize = storedSystemFontSize();
    // Follows the rule of getFontSize; setPixelSize needs a value above 0.
    const int size = int(systemSize >= 1 ? double(systemSize) : m_defaultFontSize);
    qDebug() << "default fontsize pt" << size;
    QFont font;
    font.setPixelSize(size);
    // The families the program's captions are drawn in, as the application
    // font: set on every widget by a style sheet rule instead, they were
    // resolved widget by widget and cost the first window a third of its
    // construction.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    font.setStyleHint(QFont::SansSerif);
    const QString dir = programFile(QString::fromLatin1(kFontDir)) + QLatin1Char('/');
    const int arialId = QFontDatabase::addApplicationFont(dir + QStringLiteral("arial.ttf"));
    // A negative id means the font could not be loaded; the two families set above then stay in
    // force.
    if (arialId >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(arialId);
        if (!families.isEmpty()) {
            m_fontIds.append(arialId);
            font.setFamilies({families.first()});
        }
    }
    // Set before the other fonts are loaded: those are only registered, to be picked by family
    // name, and do not alter the application font. One that fails to load is passed over.
    QGuiApplication::setFont(font);
    const char *const others[] = {"msyh.ttf", "simkai.ttf", "stfansong.ttf", "stxingka.ttf"};
    for (const char *name : others) {
        const int id = QFontDatabase::addApplicationFont(dir + QString::fromLatin1(name));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            m_fontIds.append(id);
    }
}

bool GlobalData::initDbPath()
{
    return initDbPaths();
}
