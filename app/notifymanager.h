#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariantMap>

class NotifyCountWnd;
class NotifyWnd;

// Short messages that need no answer: a queue of pending messages, a stack of
// at most maxCount windows in one screen corner, and a count window after the
// last one telling how many still wait.
class NotifyManager : public QObject
{
    Q_OBJECT
public:
    explicit NotifyManager(QObject *parent = nullptr);
    ~NotifyManager() override;

    // Queues a message; data may add "icon", "displayTime", "styleSheet" or
    // "theme". Dropped when more than kMaxPending messages wait already.
    void notify(const QString &title, const QString &body, const QVariantMap &data = QVariantMap());

    // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; dx and dy inside
    // the primary screen's available area.
    void setCorner(int corner, int dx = 0, int dy = 0);
    void setMaxCount(int count) { m_maxCount = count; }
    void setDisplayTime(int ms) { m_displayTime = ms; }
    void setNotifySize(int width, int height) { m_notifySize = QSize(width, height); }
    void setDefaultIcon(const QString &icon) { m_defaultIcon = icon; }
    void setStyleSheet(const QString &style, const QString &theme = QStringLiteral("default"));
    QString styleSheet(const QString &theme = QStringLiteral("default")) const;

    int corner() const { return m_corner; }
    QPoint cornerPos() const { return m_cornerPos; }
    QSize notifySize() const { return m_notifySize; }
    int spacing() const { return m_spacing; }
    int animateTime() const { return m_animateTime; }
    int displayTime() const { return m_displayTime; }
    QString defaultIcon() const { return m_defaultIcon; }
    // The count window's icon: the default icon the manager had when it was built.
    QString countIcon() const { return m_countIcon; }
    int maxCount() const { return m_maxCount; }

    int pendingCount() const { return m_pending.size(); }
    QList<NotifyWnd *> shownWindows() const { return m_shown; }
    // Made when first needed: a window that may never show stays off the
    // program's start-up.
    NotifyCountWnd *countWindow();

    static constexpr int kMaxPending = 6;

signals:
    void notifyDetail(const QVariantMap &data);

private:
    void showNext();
    void updateCount();
    void slotWindowDestroyed(QObject *window);

    QList<QVariantMap> m_pending;
    QList<NotifyWnd *> m_shown;
    NotifyCountWnd *m_countWnd = nullptr;
    int m_maxCount = 5;
    bool m_showCount = true;
    int m_displayTime = 10000;
    int m_animateTime = 300;
    int m_spacing = 10;
    int m_corner = 3;
    QPoint m_cornerPos;
    QSize m_notifySize = QSize(320, 80);
    QString m_defaultIcon = QStringLiteral(":/Resources/img/icon/message_fill-1.png");
    QString m_countIcon;
    QMap<QString, QString> m_styleSheets;
};
