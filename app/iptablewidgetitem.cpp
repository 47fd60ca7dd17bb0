#include "app/iptablewidgetitem.h"

#include <QStringList>

IPTableWidgetItem::IPTableWidgetItem(const QString &text, int type) : QTableWidgetItem(text, type) {}

IPTableWidgetItem::~IPTableWidgetItem() = default;

quint32 IPTableWidgetItem::sortKey(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = key * 256u + quint32(parts.value(i).toInt()); // not a number: 0
    return key;
}

bool IPTableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    return sortKey(text()) < sortKey(other.text());
}
