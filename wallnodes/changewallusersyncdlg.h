#pragma once

#include <QString>

#include "wallnodes/usersyncdlg.h"

class VirWall1;

namespace Ui {
class ChangeWallUserSyncDlg;
}

// Reads and sets the output timing of the nodes of a regular wall, shown as
// its grid of cells; "设置" shows the clock of what it sends. Callers:
// setWallId, setFrameRate, initWall, exec.
class ChangeWallUserSyncDlg : public UserSyncDlg
{
    Q_OBJECT
public:
    explicit ChangeWallUserSyncDlg(QWidget *parent = nullptr);
    ~ChangeWallUserSyncDlg() override;

    void setWallId(int wallId);
    // The grid with the selection display on (the unit size is not used).
    void initWall(int rows, int cols, int unitWidth, int unitHeight);

    VirWall1 *wallFrame() const;

public slots:
    void onCellClick(int row, int col, int width, int height, int outputWidth, int outputHeight, QString ip);

private:
    Ui::ChangeWallUserSyncDlg *ui;
};
