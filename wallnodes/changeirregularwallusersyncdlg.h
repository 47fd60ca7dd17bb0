#pragma once

#include <QString>

#include "wallnodes/usersyncdlg.h"

class VirWall2;

namespace Ui {
class ChangeIrregularWallUserSyncDlg;
}

// Reads and sets the output timing of the nodes of an irregular wall, shown
// as its canvas of rectangles; the clock shown stays the one of the node's
// last report. Callers: setWallId, setFrameRate, exec.
class ChangeIrregularWallUserSyncDlg : public UserSyncDlg
{
    Q_OBJECT
public:
    explicit ChangeIrregularWallUserSyncDlg(QWidget *parent = nullptr);
    ~ChangeIrregularWallUserSyncDlg() override;

    // Builds the canvas's cells with the selection display on.
    void setWallId(int wallId);

    VirWall2 *wallFrame() const;

public slots:
    void onCellClick(int left, int top, int width, int height, int outputWidth, int outputHeight, QString ip);

private:
    Ui::ChangeIrregularWallUserSyncDlg *ui;
};
