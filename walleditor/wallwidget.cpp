#include "walleditor/wallwidget.h"

#include <QLabel>
#include <QResizeEvent>

#include "scenes/pollmanager.h"

WallWidget::WallWidget(QWidget *parent) : QWidget(parent), m_pollingMask(new QLabel(this))
{
    m_pollingMask->setObjectName(QStringLiteral("pollingMask"));
    m_pollingMask->setStyleSheet(QStringLiteral("background-color: rgba(80,80,80,127);"));
    m_pollingMask->hide();
    PollManager *poll = PollManager::getInstance();
    connect(poll, &PollManager::signalStartWallPlan, this, &WallWidget::onStartPollScenes);
    connect(poll, &PollManager::signalEndWallPlan, this, &WallWidget::onEndPollScenes);
}

WallWidget::~WallWidget() = default;

void WallWidget::raisePollingMask()
{
    m_pollingMask->raise();
}

void WallWidget::onStartPollScenes(int wallType, int wallId)
{
    if (wallType != m_wallType || wallId != m_wallID)
        return;
    m_polling = 1;
    m_pollingMask->setGeometry(rect());
    m_pollingMask->show();
    m_pollingMask->raise();
}

void WallWidget::onEndPollScenes(int wallType, int wallId)
{
    if (wallType != m_wallType || wallId != m_wallID)
        return;
    m_polling = 0;
    m_pollingMask->hide();
}

void WallWidget::resizeEvent(QResizeEvent *event)
{
    m_pollingMask->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}
