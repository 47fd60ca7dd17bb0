#pragma once

#include <QString>

#include "walleditor/unitwindowbase.h"

// One window on a matrix output's cell: the shared window of a wall view
// with the output's name in its title bar. A window the operator drags
// either returns to the place the cell last gave it, when the pointer is
// released inside the cell, or asks to be closed, when it is released
// outside; in both cases the cell is told the gesture ended.
class MatrixUnitWindow : public UnitWindowBase
{
    Q_OBJECT
public:
    MatrixUnitWindow(int winId, QString srcName, QString outputName, QWidget *parent);
    ~MatrixUnitWindow() override;

    void setSelected(bool on);
    bool isSelected() const { return m_bSelected; }
    QString outputName() const { return m_outputName; }

signals:
    // A move ended, inside the cell or not.
    void windowRectChange();

protected:
    void normalMouseMove(QMouseEvent *event) override;
    void normalMouseRelease(QMouseEvent *event) override;
    bool processNormalTouchBegin(QTouchEvent *event) override;
    void processNormalTouchUpdate(QTouchEvent *event) override;
    void processNormalTouchEnd(QTouchEvent *event) override;
    const char *scaleLogLabel() const override { return "WinInLastMatrixScreenWidth"; }

private:
    void processOnePointUpdate(const QPoint &point);
    // The end of a move at a global pointer position: false when the window
    // asked to be closed and may be gone.
    bool moveWindow(int globalX, int globalY);
};
