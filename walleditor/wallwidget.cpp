#include "walleditor/wallwidget.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

#include "sync/wallplanservice.h"

namespace {

// A label that covers the wall and keeps the pointer from the windows below
// it: it ignores presses itself, so they reach the wall view.
QLabel *makeCover(QWidget *parent, int alpha)
{
    auto *label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(80, 80, 80, alpha)));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setAcceptDrops(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return label;
}

} // namespace

WallWidget::WallWidget(QWidget *parent) : QWidget(parent)
{
    m_maskLabel = makeCover(this, 127);
    m_maskLabel->setObjectName(QStringLiteral("pollingMask"));
    m_maskLabel->hide();
    m_planRunning = 0;

    WallPlanService *poll = WallPlanService::instance();
    m_startConnection = connect(poll, &WallPlanService::signalStartWallPlan, this, &WallWidget::onStartPollScenes);
    m_endConnection = connect(poll, &WallPlanService::signalEndWallPlan, this, &WallWidget::onEndPollScenes);

    m_enterLabel = makeCover(this, 0);
    m_enterLabel->setObjectName(QStringLiteral("enterGuard"));

    // Repeats for the view's life; only its first tick matters.
    m_enterTimer = new QTimer(this);
    connect(m_enterTimer, &QTimer::timeout, this, &WallWidget::onEnterTimeout);
    m_enterTimer->start(kEnterGuardMs);
}

WallWidget::~WallWidget()
{
    disconnect(m_startConnection);
    disconnect(m_endConnection);
}

void WallWidget::raisePollingMask()
{
    m_maskLabel->raise();
}

void WallWidget::onStartPollScenes(int wallType, int wallID)
{
    if (wallType != m_wallType || wallID != m_wallID)
        return;
    m_maskLabel->setGeometry(0, 0, width(), height());
    m_maskLabel->raise();
    m_maskLabel->show();
    m_planRunning = 1;
}

void WallWidget::onEndPollScenes(int wallType, int wallID)
{
    if (wallType != m_wallType || wallID != m_wallID)
        return;
    m_maskLabel->hide();
    m_planRunning = 0;
}

void WallWidget::onEnterTimeout()
{
    m_enterLabel->hide();
}

void WallWidget::resizeEvent(QResizeEvent *event)
{
    const QRect whole(QPoint(0, 0), event->size());
    m_maskLabel->setGeometry(whole);
    // Raised even when hidden: windows opened by the subclass's resize
    // handler lie below it while it guards.
    m_enterLabel->setGeometry(whole);
    m_enterLabel->raise();
    QWidget::resizeEvent(event);
}
