#include "matrix/outputwidget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

OutputWidget::OutputWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("unavailableLabel"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setText(tr("此设置在当前版本中暂不可用"));
    layout->addWidget(m_notice);
}

OutputWidget::~OutputWidget() = default;

void OutputWidget::createSearchThread()
{
    m_calls << QStringLiteral("create");
    m_search = true;
}

void OutputWidget::createUdpSearchThread()
{
    m_calls << QStringLiteral("createUdp");
    m_udpSearch = true;
}

void OutputWidget::destroySearchThread()
{
    m_calls << QStringLiteral("destroy");
    m_search = false;
}

void OutputWidget::destroyUdpSearchThread()
{
    m_calls << QStringLiteral("destroyUdp");
    m_udpSearch = false;
}

void OutputWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_notice->setText(tr("此设置在当前版本中暂不可用"));
    QWidget::changeEvent(event);
}
