#include "app/tablabel.h"

#include <QMouseEvent>
#include <QStyle>

TabLabel::TabLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("TabLabelUnSel"));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

TabLabel::~TabLabel() = default;

void TabLabel::setSelected(bool selected)
{
    if (selected != m_selected) {
        setObjectName(selected ? QStringLiteral("TabLabelSel") : QStringLiteral("TabLabelUnSel"));
        // Rules by object name are matched at polish time only.
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    m_selected = selected;
}

void TabLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TabLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left press and release on the tab, like a button's.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit _clicked();
}
