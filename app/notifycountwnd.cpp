/*
 * Builds a small window with an icon and a number, and blinks it through the window's opacity. The
 * icon is taken from the manager once, at construction, while setCount() may change the number at
 * any time. The visibleChanged signal starts and stops the blinking.
 */
#include "app/notifycountwnd.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

#include "app/notifymanager.h"

NotifyCountWnd::NotifyCountWnd(NotifyManager *manager) : ArrangedWnd(manager)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto *row = new QHBoxLayout(this);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(40, 40);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_iconLabel);
    m_countLabel = new QLabel(this);
    // The style sheet below selects the label by this name, so the two must be changed together.
    m_countLabel->setObjectName(QStringLiteral("notify-count"));
    m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_countLabel);

    // The shadow goes on the number: a top-level window cannot carry an effect.
    auto *shadow = new QGraphicsDropShadowEffect(m_countLabel);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(5);
    m_countLabel->setGraphicsEffect(shadow);
    setStyleSheet(QStringLiteral("#notify-count {font: 20px Verdana;color: #dd424d;}"));

    QPixmap icon(manager->countIcon());
    // Scaling a null pixmap makes Qt print a warning; a missing icon just leaves the label empty.
    if (!icon.isNull())
        icon = icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_iconLabel->setPixmap(icon);

    // Over a loop of 2000 ms the opacity falls to 0.1 at 500 ms, is back to 1.0 at 1000 ms and
    // then holds. The loop count of -1 repeats this until stop().
    m_blink = new QPropertyAnimation(this, "windowOpacity", this);
    m_blink->setStartValue(1.0);
    m_blink->setKeyValueAt(0.25, 0.1);
    m_blink->setKeyValueAt(0.5, 1.0);
    m_blink->setEndValue(1.0);
    m_blink->setDuration(2000);
    m_blink->setLoopCount(-1);
    connect(this, &ArrangedWnd::visibleChanged, this, [this](bool visible) {
        if (visible)
            m_blink->start();
        else
            m_blink->stop();
    });
}

void NotifyCountWnd::setCount(int count)
{
    m_count = count;
    m_countLabel->setText(QString::number(count));
}

bool NotifyCountWnd::isBlinking() const
{
    return m_blink->state() == QAbstractAnimation::Running;
}
