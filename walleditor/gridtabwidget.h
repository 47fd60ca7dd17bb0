#pragma once

#include <QWidget>

namespace Ui {
class GridTabWidget;
}
class QPushButton;

// A panel of per-screen grid buttons (1x1 to 4x4 until their builder gives
// them other divisions): each asks for every screen of the wall to be
// divided so.
class GridTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GridTabWidget(QWidget *parent = nullptr);
    ~GridTabWidget() override;

    void setScreenGridButton(int index, int row, int col, const QString &name);
    QPushButton *screenGridButton(int index) const;

signals:
    void signalSetScreenGrid(int row, int col);

public slots:
    void onSetScreenGridBtnClicked();

private:
    Ui::GridTabWidget *ui;
};
