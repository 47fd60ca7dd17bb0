#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "wallnodes/wallaudionodecontroller.h"

class NodeOnlineController;
class QTableWidget;

namespace Ui {
class BindWallAudioNodeDlg;
}

// Chooses the audio nodes of one wall: on the left every output device,
// free or already in use, on the right the wall's audio nodes. "添加" binds
// the ticked free devices, "删除" unbinds the ticked audio nodes; each change
// is stored and told to the node at once. Both tables show whether each
// device answers a device search, refreshed every three seconds.
class BindWallAudioNodeDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of a row's first column (the others carry text only).
    static constexpr int kBindRole = Qt::UserRole;       // 0 free, 1 in use
    static constexpr int kIdRole = Qt::UserRole + 1;     // the output device's id
    static constexpr int kIpRole = Qt::UserRole + 2;
    static constexpr int kStateRole = Qt::UserRole + 3;  // the stored state
    static constexpr int kOnlineRole = Qt::UserRole + 5; // 1 answered since the last refresh

    // The columns of both tables; the device table has one more.
    enum Column { SelectColumn, IdColumn, IpColumn, OnlineColumn, BindColumn };

    BindWallAudioNodeDlg(int wallId, QWidget *parent = nullptr);
    ~BindWallAudioNodeDlg() override;

    // The period of the online refresh; 3000 ms unless changed.
    void setRefreshInterval(int ms);

    QTableWidget *deviceTable() const;
    QTableWidget *audioNodeTable() const;

signals:
    // The wall's audio nodes changed.
    void signalDataChange();

public slots:
    void deleteBtnClicked();
    void addBtnClicked();
    void onTableWidgetHeadClicked1(int col);
    void onTableWidgetHeadClicked2(int col);
    void onSignalGetNode(QString ip, QString mac, int devType, int devModel);
    void onTimeOut();

private:
    enum Table { Devices, AudioNodes };

    void setUpTable(QTableWidget *table, const QStringList &headers);
    void fillTables();
    // Appends a row; the binding column only in the device table.
    void appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, int state, bool online);
    void headerClicked(Table which, int col);
    static void setOnline(QTableWidget *table, int row, bool online);
    static void setBound(QTableWidget *table, int row, bool bound);
    static QString ipOf(QTableWidget *table, int row);
    void tellNotStored(const QString &what, const QStringList &ips);

    Ui::BindWallAudioNodeDlg *ui;
    Qt::SortOrder m_sortOrder[2] = {Qt::AscendingOrder, Qt::AscendingOrder};
    bool m_selectAll[2] = {false, false};
    WallAudioNodeController m_audio;
    NodeOnlineController *m_online = nullptr;
};
