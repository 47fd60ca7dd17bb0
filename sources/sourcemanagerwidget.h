#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QVector>
#include <QWidget>

#include "db/datassvsourcedevinfo.h"
#include "net/searchnode.h"
#include "net/userdefinfo.h"
#include "net/vencattrnode.h"
#include "net/viattrnode.h"
#include "sources/sourcecheckboxuserdata.h"
#include "sources/sourcegrouptreecontroller.h"

class ProgressDialog;
class QHeaderView;
class QShowEvent;
class QTableWidgetItem;
class SearchThread;
class SourceDialogOpeners;
class SearchThreadBase;
class SourceGroupTreeView;
class UdpSearchThread;

namespace Ui {
class SourceManagerWidget;
}

// The input management page ("输入管理"): on the left it finds encoders on
// the LAN (search by group and broadcast, or addressed to a range of IPs) and
// lists them with their name, input and encode resolution and HDMI state; on
// the right it holds the tree of source groups and stored sources. The host
// creates the two search threads when the page's tab becomes current and
// destroys them when another tab does; the page makes them itself on demand
// and takes them with it when it is destroyed.
class SourceManagerWidget : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColCheck, ColNumber, ColId, ColIp, ColName, ColInput, ColEncode, ColHdmi, ColumnCount };

    explicit SourceManagerWidget(QWidget *parent = nullptr);
    ~SourceManagerWidget() override;

    void createSearchThread();
    void createUdpSearchThread();
    void destroySearchThread();
    void destroyUdpSearchThread();

    SearchThread *searchThread() const { return m_searchThread; }
    UdpSearchThread *udpSearchThread() const { return m_udpSearchThread; }
    ProgressDialog *progressDialog() const { return m_progressDialog.get(); }
    SourceGroupTreeView *treeView() const { return m_treeView; }
    SourceGroupTreeController *treeController() { return &m_treeController; }
    int adminUserId() const { return m_adminUserId; }

    // A row for the device, unless it is no encoder or its MAC and IP are
    // listed already; true when the row was added. Asks the device nothing.
    bool appendDeviceRow(const SearchNode &node);
    SourceCheckBoxUserData rowData(int row) const;

    void initTree();
    void reloadTree();

    // Who runs the polling, wall and splicing source dialogs; the page's
    // own runs the real ones.
    void setDialogOpeners(std::unique_ptr<SourceDialogOpeners> openers);

    // Channel 0 of a found encoder as a source record (group and sort 0).
    static void fillEncoderSource(DataSSV_Source_DevInfo *record, const QByteArray &ip, int deviceId,
                                  const QString &name);

signals:
    void signalSourceNodeChange();
    void signalSourceChange();

public slots:
    void onSearchBtnClicked();
    void onManualAddDev();
    void onCropSource();
    void onSearchReturn(const SearchNode &node);
    void onUdpSearchReturn(const SearchNode &node);
    void onViAtrrReturn(const ViAttrNode &node);
    void onVencAtrrReturn(const VencAttrNode &node);
    void onViStateResp(const QString &ip, const QString &mac, int chn, int state);
    void onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info);
    void onSearchFinish();
    void onTableWidgetHeadClicked(int col);
    void onTableItemClicked(QTableWidgetItem *item);

    void addSrcGroup();
    void deleteItem();
    void prevToItem();
    void nextToItem();
    void renameItem();
    void showPropertyItem();

    // The ticked found encoders become sources under the chosen group.
    void addSource();
    void changeSourceMode();
    void onAddRelativeIp();
    void onAddPlanSource();
    void onAddWallSource();
    void onAddSplicingSource();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupTable();
    // The replies both search threads give.
    void connectReplies(SearchThreadBase *thread);
    void releaseThread(SearchThreadBase *thread);
    void clearRows();
    void showBusyDialog();
    // The check cell of the row with this MAC and IP, or null.
    QTableWidgetItem *rowOf(const QString &mac, const QString &ip) const;
    // The check cell of the first row (as shown) with this IP, or null.
    QTableWidgetItem *firstRowOfIp(const QString &ip) const;
    static QString addressKey(const QString &mac, const QString &ip);
    void setCell(QTableWidgetItem *checkItem, int column, const QString &text);
    // The id of the current tree item, or empty (and the message shown) for
    // none or the top item.
    QString currentItemId();
    void afterSourceDialog(bool changed);

    Ui::SourceManagerWidget *ui;
    SearchThread *m_searchThread = nullptr;
    UdpSearchThread *m_udpSearchThread = nullptr;
    QHeaderView *m_header = nullptr;
    int m_sortOrder = 0;
    SourceGroupTreeController m_treeController;
    SourceGroupTreeView *m_treeView = nullptr;
    bool m_allChecked = false;
    int m_adminUserId = -1;
    std::unique_ptr<ProgressDialog> m_progressDialog;
    std::unique_ptr<SourceDialogOpeners> m_openers;
    // Replies find their row by these; a row's items survive sorting.
    QHash<QString, QTableWidgetItem *> m_rowByAddress;
    QHash<QString, QVector<QTableWidgetItem *>> m_rowsByIp;
};
