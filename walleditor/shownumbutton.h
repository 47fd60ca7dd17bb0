#pragma once

#include "app/myqbutton.h"

// The division button of a control-panel page: carries a row and a column
// count and reports them when clicked. Shown only while the page shows a
// matrix.
class ShowNumButton : public MyQButton
{
    Q_OBJECT
public:
    explicit ShowNumButton(QWidget *parent = nullptr);
    ~ShowNumButton() override;

    void setRowCol(int row, int col);
    int row() const { return m_row; }
    int col() const { return m_col; }

signals:
    void signalSetMartix(int row, int col);

public slots:
    void onClicked();
    void onWallChange(int wallType, int wallID);

private:
    int m_row = 0;
    int m_col = 0;
};
