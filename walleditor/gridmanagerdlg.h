#pragma once

#include <QDialog>

#include <vector>

#include "db/gridsettingdata.h"

namespace Ui {
class GridManagerDlg;
}
class QTableWidgetItem;

// The library of grid layouts ("dp_grid" with its rectangles and marks): the
// stored layouts on the left, an editor of one layout on the right (id, a
// rows x columns division, cells merged by dragging, text marks in cells).
// The opener reloads its own layouts when changed() is true after the run.
class GridManagerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit GridManagerDlg(QWidget *parent = nullptr);
    ~GridManagerDlg() override;

    bool changed() const { return m_changed; }
    const std::vector<GridSettingData> &gridList() const { return m_gridList; }

public slots:
    void onRowChange(int value);
    void onColChange(int value);
    void onAdd();
    void onRemove();
    void onCancel();
    void onClear();
    void onSetMark();
    void onTableWidgetHeadClicked(int col);
    void onCellItemClicked(QTableWidgetItem *item);

private:
    void loadList();
    void connectDivision(bool on);
    const GridSettingData *layoutOfRow(int row) const;

    Ui::GridManagerDlg *ui;
    bool m_changed = false;
    bool m_allChecked = false;
    int m_maxGridId = 0;
    std::vector<GridSettingData> m_gridList;
};
