#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "matrix/matrixoutputbinder.h"

class NodeOnlineController;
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
class AddMatrixNodeDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of a row's first column.
    static constexpr int kBindRole = Qt::UserRole;        // 1 bound somewhere, 0 free
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kIpRole = Qt::UserRole + 2;
    static constexpr int kWidthRole = Qt::UserRole + 3;
    static constexpr int kHeightRole = Qt::UserRole + 4;
    static constexpr int kOnlineRole = Qt::UserRole + 5;
    static constexpr int kHzRole = Qt::UserRole + 6;

    enum Column { SelectColumn, IdColumn, IpColumn, OnlineColumn, ResolutionColumn, BindColumn };

    AddMatrixNodeDlg(int matrixId, int audioMode, QWidget *parent = nullptr);
    ~AddMatrixNodeDlg() override;

    void setProtocol(int protocol);
    void setMatrixName(const QString &name);
    // The period of the online refresh; 3000 ms unless changed.
    void setRefreshInterval(int ms);

    QTableWidget *outputTable() const;
    QTableWidget *boundTable() const;

signals:
    // Emitted once after a bind or unbind pass that changed an output.
    void signalDataChange();

public slots:
    void addBtnClicked();
    void deleteBtnClicked();
    void onTableWidgetHeadClicked1(int col);
    void onTableWidgetHeadClicked2(int col);
    void onTimeOut();
    void onSignalGetNode(QString ip, QString mac, int devType, int devModel);
    void onSearchFinish();

private:
    enum Table { Outputs, Bound };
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

    void setUpTable(QTableWidget *table, const QStringList &headers);
    void initTables();
    void appendRow(QTableWidget *table, const Row &row);
    void headerClicked(Table which, int col);
    static void setOnline(QTableWidget *table, int row, bool online);
    static void setBound(QTableWidget *table, int row, bool bound);

    Ui::AddMatrixNodeDlg *ui;
    int m_matrixId;
    MatrixOutputBinder m_binder;
    Qt::SortOrder m_sortOrder[2] = {Qt::AscendingOrder, Qt::AscendingOrder};
    bool m_selectAll[2] = {false, false};
    NodeOnlineController *m_online = nullptr;
};
