/*
 * Answers the two user roles from members and passes the other roles to QTableWidgetItem; data and
 * setData must name the same two roles, or a stored value would not be found again.
 */
#include "client/logtableitem.h"

LogTableItem::LogTableItem(const QString &text) : QTableWidgetItem(text)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

QVariant LogTableItem::data(int role) const
{
    if (role == Qt::UserRole)
        return m_user;
    if (role == Qt::UserRole + 1)
        return m_user2;
    return QTableWidgetItem::data(role);
}

void LogTableItem::setData(int role, const QVariant &value)
{
    if (role == Qt::UserRole)
        m_user = value;
    else if (role == Qt::UserRole + 1)
        m_user2 = value;
    else
        QTableWidgetItem::setData(role, value);
}
