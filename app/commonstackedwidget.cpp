/*
 * Paints a background behind a stack of pages and passes search text to the current page.
 */
#include "app/commonstackedwidget.h"

#include <QColor>
#include <QDebug>
#include <QPainter>

#include "app/mybasewidget.h"

CommonStackedWidget::CommonStackedWidget(QWidget *parent) : QStackedWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

CommonStackedWidget::~CommonStackedWidget() = default;

void CommonStackedWidget::onChnageIndex(int index)
{
    // An index past the last page is ignored and the current page stays.
    if (index < count())
        setCurrentIndex(index);
}

void CommonStackedWidget::onSearch(const QString &text)
{
    qDebug() << "NewTabWidget::onSearch " << text;
    // Pages that are not searchable panels are left alone.
    if (auto *page = qobject_cast<MyBaseWidget *>(currentWidget()))
        page->searchText(text);
}

void CommonStackedWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The first two of the eight digits are the alpha, so while no colour has been set the fill is
    // fully transparent.
    p.fillRect(rect(), m_bgColor.isNull() ? QColor(QStringLiteral("#00FFFFFF")) : QColor(m_bgColor));
}
