#pragma once

#include <QString>
#include <QStringList>

#include "wallnodes/nodetablesdlg.h"
#include "wallnodes/wallaudionodecontroller.h"

class QTableWidget;

namespace Ui {
class BindWallAudioNodeDlg;
}

// Chooses the audio nodes of one wall: on the left every output device,
// free or already in use, on the right the wall's audio nodes. "添加" binds
// the ticked free devices, "删除" unbinds the ticked audio nodes; each change
// is stored and told to the node at once. Both tables show whether each
// device answers a device search, refreshed every three seconds.
class BindWallAudioNodeDlg : public NodeTablesDlg
{
    Q_OBJECT
public:
    // Item data of a row's first column besides NodeTablesDlg's (the other
    // columns carry text only).
    static constexpr int kStateRole = Qt::UserRole + 3; // the stored state

    // The columns of both tables; the device table has one more.
    enum Column { SelectColumn, IdColumn, IpColumn, OnlineColumn, BindColumn };

    BindWallAudioNodeDlg(int wallId, QWidget *parent = nullptr);
    ~BindWallAudioNodeDlg() override;

    QTableWidget *deviceTable() const;
    QTableWidget *audioNodeTable() const;

signals:
    // The wall's audio nodes changed.
    void signalDataChange();

public slots:
    void deleteBtnClicked();
    void addBtnClicked();

private:
    void fillTables();
    // Appends a row; the binding column only in the device table.
    void appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, int state, bool online);
    void tellNotStored(const QString &what, const QStringList &ips);

    Ui::BindWallAudioNodeDlg *ui;
    WallAudioNodeController m_audio;
};
