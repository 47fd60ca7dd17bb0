#pragma once

#include <QTableWidget>

// A table whose rows the user reorders by dragging one row onto another.
class MoveSwapTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit MoveSwapTableWidget(QWidget *parent = nullptr);
    ~MoveSwapTableWidget() override;

protected:
    void dropEvent(QDropEvent *event) override;
};
