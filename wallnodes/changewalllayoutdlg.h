#pragma once

#include <QDialog>
#include <QString>

class VirWall1;

namespace Ui {
class ChangeWallLayoutDlg;
}

// Sets where each node's picture lies on a regular wall: a click on a cell
// shows its size, "设置" gives its whole column the width and its whole row
// the height (in memory), and "全部保存" stores every cell's rectangle and
// sends the layout to the wall's nodes. Callers: setWallId, initWall, exec.
class ChangeWallLayoutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ChangeWallLayoutDlg(QWidget *parent = nullptr);
    ~ChangeWallLayoutDlg() override;

    void setWallId(int wallId);
    // The grid with the selection display on (the unit size is not used).
    void initWall(int rows, int cols, int unitWidth, int unitHeight);

    VirWall1 *wallFrame() const;

signals:
    void signalDataChange();

public slots:
    void onCellClick(int row, int col, int width, int height, int outputWidth, int outputHeight, QString ip);
    void onSetButonClick();
    void onSave();

private:
    Ui::ChangeWallLayoutDlg *ui;
};
