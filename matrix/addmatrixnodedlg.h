#pragma once

#include <QString>

#include "matrix/matrixoutputbinder.h"
#include "wallnodes/nodetablesdlg.h"

class QTableWidget;

namespace Ui {
class AddMatrixNodeDlg;
}

// Binds output devices to one matrix ("绑定节点"): on the left every known
// output device with whether it is bound anywhere, on the right the outputs
// of this matrix. "添加 >>" binds the ticked free devices, "<< 删除" unbinds
// the ticked outputs; each is stored and told to the device at once. Both
// tables show whether each device answers a device search, refreshed every
// three seconds.
class AddMatrixNodeDlg : public NodeTablesDlg
{
    Q_OBJECT
public:
    // Item data of a row's first column besides NodeTablesDlg's (its bind
    // role: bound to any matrix).
    static constexpr int kWidthRole = Qt::UserRole + 3;
    static constexpr int kHeightRole = Qt::UserRole + 4;
    static constexpr int kHzRole = Qt::UserRole + 6;

    enum Column { SelectColumn, IdColumn, IpColumn, OnlineColumn, ResolutionColumn, BindColumn };

    AddMatrixNodeDlg(int matrixId, int audioMode, QWidget *parent = nullptr);
    ~AddMatrixNodeDlg() override;

    void setProtocol(int protocol);
    void setMatrixName(const QString &name);

    QTableWidget *outputTable() const;
    QTableWidget *boundTable() const;

signals:
    // Emitted once after a bind or unbind pass that changed an output.
    void signalDataChange();

public slots:
    void addBtnClicked();
    void deleteBtnClicked();
    void onSearchFinish();

private:
    struct Row
    {
        int bindFlag;
        int id;
        QString ip;
        int width;
        int height;
        int hz;
        bool online;
    };

    void initTables();
    void appendRow(QTableWidget *table, const Row &row);

    Ui::AddMatrixNodeDlg *ui;
    int m_matrixId;
    MatrixOutputBinder m_binder;
};
