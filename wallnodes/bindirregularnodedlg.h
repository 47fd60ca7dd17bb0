#pragma once

#include "wallnodes/nodebindingdlg.h"

class VirWall2;

namespace Ui {
class BindIrregularNodeDlg;
}

// Binds decoder nodes to the screens of an irregular wall: the free nodes of
// the wall's model on the left, the wall's rectangles on the right; a node
// dragged onto a free cell is bound there. Callers: loadWall, then exec.
class BindIrregularNodeDlg : public NodeBindingDlg
{
    Q_OBJECT
public:
    explicit BindIrregularNodeDlg(QWidget *parent = nullptr);
    ~BindIrregularNodeDlg() override;

    // nodeType: the wall's node model code; other models are not listed.
    void loadWall(int wallId, int nodeType);

    VirWall2 *wallFrame() const;

private:
    Ui::BindIrregularNodeDlg *ui;
    int m_wallId = 0;
};
