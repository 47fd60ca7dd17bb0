/*
 * Feeds a queue of messages into a small stack of windows. notify() appends to m_pending and calls
 * showNext(), which moves the oldest message into a new NotifyWnd while m_shown has room. A window
 * that is destroyed comes back through slotWindowDestroyed(), which closes the gap and, after a
 * delay, calls showNext() again, so the queue drains by itself. Places passed to showArranged()
 * count from 1, and 0 sends the window away.
 */
#include "app/notifymanager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "app/appicons.h"
#include "app/notifycountwnd.h"
#include "app/notifylayout.h"
#include "app/notifywnd.h"

namespace {
const char kDefaultStyle[] =
    "#notify-background {background: white;border-radius: 4px;}"
    "#notify-title{font-weight: bold;font-size: 14px;color: #333333;}"
    "#notify-body{font-size: 12px;color: #444444;}"
    "#notify-close-btn{ border: 0;color: #999999;}"
    "#notify-close-btn:hover{ background: #cccccc;}";
const int kDefaultMargin = 10;

QRect availableArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

NotifyManager::NotifyManager(QObject *parent) : QObject(parent)
{
    initAppIcons();
    m_styleSheets.insert(QStringLiteral("default"), QString::fromUtf8(kDefaultStyle));
    // Without a primary screen the area is an empty QRect whose right and bottom are -1, so the
    // corner becomes (-11, -11).
    const QRect area = availableArea();
    m_cornerPos = QPoint(area.right() - kDefaultMargin, area.bottom() - kDefaultMargin);
    m_countIcon = m_defaultIcon;
}

NotifyManager::~NotifyManager()
{
    delete m_countWnd;
}

void NotifyManager::notify(const QString &title, const QString &body, const QVariantMap &data)
{
    // The test runs before the append, so with a limit of 6 a seventh message is still taken and
    // the next one is dropped.
    if (m_pending.size() > kMaxPending)
        return;
    QVariantMap message = data;
    message.insert(QStringLiteral("title"), title);
    message.insert(QStringLiteral("body"), body);
    m_pending.append(message);
    showNext();
}

void NotifyManager::setCorner(int corner, int dx, int dy)
{
    m_corner = corner;
    NotifyLayout::cornerPoint(corner, availableArea(), dx, dy, &m_cornerPos);
}

void NotifyManager::setStyleSheet(const QString &style, const QString &theme)
{
    m_styleSheets.insert(theme, style);
}

QString NotifyManager::styleSheet(const QString &theme) const
{
    return m_styleSheets.value(theme, m_styleSheets.value(QStringLiteral("default")));
}

void NotifyManager::showNext()
{
    if (m_shown.size() >= m_maxCount || m_pending.isEmpty()) {
        updateCount();
        return;
    }
    auto *wnd = new NotifyWnd(this);
    m_shown.append(wnd);
    wnd->showArranged(m_shown.size());
    wnd->setData(m_pending.takeFirst());
    updateCount();
    connect(wnd, &QObject::destroyed, this, &NotifyManager::slotWindowDestroyed);
    connect(wnd, &ArrangedWnd::clicked, this, [this, wnd]() {
        // The data is copied out first because the window is about to go; notifyDetail follows
        // from the event loop, once this click has been handled.
        const QVariantMap data = wnd->data();
        wnd->deleteLater();
        QTimer::singleShot(0, this, [this, data]() { emit notifyDetail(data); });
    });
    connect(wnd, &ArrangedWnd::rclicked, wnd, &QObject::deleteLater);
}

NotifyCountWnd *NotifyManager::countWindow()
{
    if (!m_countWnd)
        m_countWnd = new NotifyCountWnd(this);
    return m_countWnd;
}

void NotifyManager::updateCount()
{
    if (!m_showCount)
        return;
    NotifyCountWnd *count = countWindow();
    if (m_pending.isEmpty()) {
        count->showArranged(0);
        return;
    }
    // Messages arriving while the count window fades out must bring it back
    // rather than leave it hidden with messages still waiting.
    count->cancelFadeOut();
    // One place past the last message window: with 5 windows at most, place 6.
    count->showArranged(m_maxCount + 1);
    count->setCount(m_pending.size());
}

void NotifyManager::slotWindowDestroyed(QObject *window)
{
    // The window is half destroyed here: compare addresses only.
    int index = -1;
    for (int i = 0; i < m_shown.size(); ++i) {
        if (static_cast<QObject *>(m_shown.at(i)) == window) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    m_shown.removeAt(index);
    // If the second of four windows goes, index is 1 and the two after it move to places 2 and 3.
    for (int i = index; i < m_shown.size(); ++i)
        m_shown.at(i)->showArranged(i + 1);
    QTimer::singleShot(m_animateTime, this, &NotifyManager::showNext);
}
