#include "sources/placemanagerwidget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceManagerWidget::PlaceManagerWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("unavailableLabel"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setText(tr("此设置在当前版本中暂不可用"));
    layout->addWidget(m_notice);
}

PlaceManagerWidget::~PlaceManagerWidget() = default;

void PlaceManagerWidget::reloadData()
{
    ++m_reloads;
}

void PlaceManagerWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_notice->setText(tr("此设置在当前版本中暂不可用"));
    QWidget::changeEvent(event);
}
