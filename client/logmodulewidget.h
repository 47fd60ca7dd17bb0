#pragma once

#include <vector>

#include <QWidget>

class QHeaderView;
class QTableWidget;

namespace Ui {
class LogModuleWidget;
}

// The page "系统日志": the operation log filtered by level and time, with
// show-all, delete-ticked and tick-all, sorted by a header click.
class LogModuleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LogModuleWidget(QWidget *parent = nullptr);
    ~LogModuleWidget() override;

    void initTable();
    // The entries from start to end (seconds since 1970) of these levels.
    void loadLogs(int start, int end, const std::vector<int> &levels);

    // The text a level shows.
    static QString levelText(int level);

    QTableWidget *table() const;

public slots:
    void onFilter();
    void onShowAll();
    void onDelete();
    void onTableWidgetHeadClicked(int col);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setHeaderTexts();

    Ui::LogModuleWidget *ui;
    QHeaderView *m_header = nullptr;
    // For the next sorting click: 0 ascending, 1 descending.
    int m_sortOrder = 0;
    // Whether the last click on the first header ticked every row.
    bool m_selectAll = false;
};
