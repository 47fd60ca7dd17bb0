#pragma once

#include <QTableWidgetItem>

// A table cell that sorts by the decimal integer of its text; a text that is
// no number counts as 0.
class NumberTableWidgetItem : public QTableWidgetItem
{
public:
    explicit NumberTableWidgetItem(const QString &text, int type = Type);
    ~NumberTableWidgetItem() override;

    bool operator<(const QTableWidgetItem &other) const override;
};
