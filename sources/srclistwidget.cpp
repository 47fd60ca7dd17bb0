/*
 * Shows sources as a plain list and publishes the clicked one through UIData. Each item carries
 * its whole record as a SourceInfoUserData variant, so a click needs no lookup by name or row.
 */
#include "sources/srclistwidget.h"

#include <QHBoxLayout>
#include <QListWidget>

#include "db/uidata.h"
#include "sources/sourceinfouserdata.h"

SrcListWidget::SrcListWidget(QWidget *parent) : MyBaseWidget(parent), m_list(new QListWidget(this))
{
    SourceInfoUserData::registerType();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, &SrcListWidget::onItemClicked);
}

SrcListWidget::~SrcListWidget() = default;

QListWidgetItem *SrcListWidget::addSource(const SourceInfo &source)
{
    auto *item = new QListWidgetItem(QString::fromUtf8(source.name), m_list);
    SourceInfoUserData data;
    data.info = source;
    item->setData(Qt::UserRole, QVariant::fromValue(data));
    return item;
}

void SrcListWidget::searchText(const QString &text)
{
    // Empty text unhides every row; hidden items stay in the list with their records.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setHidden(!text.isEmpty() && !m_list->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void SrcListWidget::onItemClicked(const QListWidgetItem *item)
{
    if (!item)
        return;
    const QVariant data = item->data(Qt::UserRole);
    // An item added through list() may hold no record; the selected source then stays as it was.
    if (!data.canConvert<SourceInfoUserData>())
        return;
    UIData::getInstance()->m_selectedSource = data.value<SourceInfoUserData>().info;
}
