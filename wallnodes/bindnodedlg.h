#pragma once

#include "wallnodes/nodebindingdlg.h"

class QScrollArea;
class VirWall1;

namespace Ui {
class BindNodeDlg;
}

// Binds decoder nodes to the screens of a regular wall: the free nodes of the
// wall's model on the left, the wall's grid on the right; a node dragged onto
// a free cell is bound there. The grid scrolls when it does not fit. Callers: loadWall, then initGrid, then exec.
class BindNodeDlg : public NodeBindingDlg
{
    Q_OBJECT
public:
    explicit BindNodeDlg(QWidget *parent = nullptr);
    ~BindNodeDlg() override;

    // nodeType: the wall's node model code; other models are not listed.
    void loadWall(int wallId, int nodeType);
    // The grid without selection painting (the unit size is not used).
    void initGrid(int rows, int cols, int unitW, int unitH);

    VirWall1 *wallFrame() const;
    QScrollArea *wallScrollArea() const;

private:
    Ui::BindNodeDlg *ui;
    QScrollArea *m_scroll = nullptr;
    int m_wallId = 0;
};
