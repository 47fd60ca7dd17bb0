#pragma once

#include <QTableWidgetItem>
#include <QVariant>

// A cell of the log table that keeps its two user values (Qt::UserRole and
// Qt::UserRole + 1) in members: a page of 100 000 entries then costs one
// allocation less per value.
class LogTableItem : public QTableWidgetItem
{
public:
    explicit LogTableItem(const QString &text = QString());

    QVariant data(int role) const override;
    void setData(int role, const QVariant &value) override;

private:
    QVariant m_user;
    QVariant m_user2;
};
