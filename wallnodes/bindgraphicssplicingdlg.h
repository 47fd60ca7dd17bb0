#pragma once

#include <QList>
#include <QString>

#include "db/sourceinfo.h"
#include "wallnodes/nodebindingdlg.h"

class SplicingNode;

namespace Ui {
class BindGraphicsSplicingDlg;
}

// Places encoders in the cells of one graphics-card splicing source: the
// encoders no splicing source uses yet on the left, coloured by whether they
// answer a device search; the source's grid in the middle, where an encoder
// dragged onto a free cell is bound; on the right the width, height, row and
// column of the clicked cell, with which a whole column's width and a whole
// row's height are set and stored. Callers: setSourceId, then exec.
class BindGraphicsSplicingDlg : public NodeBindingDlg
{
    Q_OBJECT
public:
    explicit BindGraphicsSplicingDlg(QWidget *parent = nullptr);
    ~BindGraphicsSplicingDlg() override;

    // Builds the grid, lists the free encoders and starts the online check.
    void setSourceId(const QString &id);

    SplicingNode *gridFrame() const;

public slots:
    void onCellClick(int rowIndex, int colIndex, int width, int height, QString ip);
    void onSetButonClick();

protected:
    bool bindOnCells(const QString &ip, const QString &name) override;
    bool unbindOnCells(const QString &ip) override;
    bool unbindAllOnCells(QList<QStringList> *removed) override;

private:
    Ui::BindGraphicsSplicingDlg *ui;
    QString m_sourceId;
    // The encoders listed when the dialog was filled.
    QList<SourceInfo> m_freeEncoders;
};
