#pragma once

#include <QTableWidgetItem>

// A table cell that sorts dotted IPv4 texts by address value. Missing parts
// count as 0, so an empty cell sorts first.
class IPTableWidgetItem : public QTableWidgetItem
{
public:
    explicit IPTableWidgetItem(const QString &text, int type = Type);
    ~IPTableWidgetItem() override;

    bool operator<(const QTableWidgetItem &other) const override;

    static quint32 sortKey(const QString &text);
};
