#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/reqmsg.h"
#include "app/respmsg.h"
#include "db/datassvsourcedevinfo.h"
#include "sources/ipcsourcecheckboxuserdata.h"
#include "sources/sourcegrouptreecontroller.h"

class OnvifClient;
class ProgressDialog;
class QHeaderView;
class QShowEvent;
class QTableWidgetItem;
class QTimer;
class SourceDialogOpeners;
class SourceGroupTreeView;

namespace Ui {
class IPCManagerWidget;
}

// The IP camera page: on the left the cameras found on the LAN, typed in as
// RTSP/RTMP addresses or read from the scratch list, with the user name and
// password each is authenticated with (the password shown masked); on the
// right the tree of source groups and stored sources. The table is kept in
// the scratch list "dp_temp_source" after each change, in one transaction.
// Searches and authentications show a busy wheel over the table without an
// event loop of their own; the wheel closes at the answer, at the search's
// 14 s, or when a batch has had every camera's time and more.
class IPCManagerWidget : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        ColCheck,
        ColNumber,
        ColIp,
        ColUser,
        ColPassword,
        ColAddress,
        ColName,
        ColMainSize,
        ColSubSize,
        ColumnCount
    };
    static constexpr int kSearchMs = 14000;

    // client: the camera client to use (the process-wide one when null).
    explicit IPCManagerWidget(QWidget *parent = nullptr, OnvifClient *client = nullptr);
    ~IPCManagerWidget() override;

    // A row for the record unless its type takes none; true when added.
    bool addCameraRow(const DataSSV_Source_DevInfo &record);
    int rowCount() const;
    IPCSourceCheckBoxUserData rowData(int row) const;
    // The password a row is authenticated with (its cell shows a mask).
    QString rowPassword(int row) const;

    ProgressDialog *progressDialog() const { return m_progressDialog.get(); }
    QTimer *searchTimer() const { return m_searchTimer; }
    QTimer *batchTimer() const { return m_batchTimer; }
    SourceGroupTreeView *treeView() const { return m_treeView; }
    SourceGroupTreeController *treeController() { return &m_treeController; }
    int adminUserId() const { return m_adminUserId; }

    void initTree();
    void reloadTree();
    // Who runs the polling-source editor (tests put their own in place).
    void setDialogOpeners(std::unique_ptr<SourceDialogOpeners> openers);

    // The camera list templates' folder for the language in use.
    static QString templateFolder();
    // Reads the workbook into the table (the busy wheel turns meanwhile);
    // false when it was refused, in whole or from a row on.
    bool importWorkbook(const QString &path);

signals:
    void signalReqMsg(const ReqMsg &msg);
    void signalShowTextProgress(const QString &text);
    void signalSourceChange();

public slots:
    void onSearchBtnClicked();
    void onTimeOut();
    void slotRespMsg(int errCode, const RespMsg &msg);
    void slotFinishProbIPs();
    void onAuth();
    void onBatchTimeOut();
    void onPassword();
    void onAddRtspClick();
    void onDelete();
    void onClear();
    void onTableItemClicked(QTableWidgetItem *item);
    void onTableWidgetHeadClicked(int col);

    void addSrcGroup();
    void deleteItem();
    void prevToItem();
    void nextToItem();
    void renameItem();
    void showPropertyItem();
    void changeSourceMode();
    // The polling-source editor; the tree is rebuilt when it stored a change.
    void onAddPlanSource();

    // The checked cameras become sources under the chosen group.
    void addSource();
    void onImportSource();
    void onViewTemplate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupTable();
    void clearRows();
    void rewriteScratchList();
    void showBusy();
    void closeBusy();
    // The check cell of the first row (as shown) whose record has this id.
    QTableWidgetItem *rowOfId(const QByteArray &id) const;
    void setRowColor(int row, const QColor &color);
    void setPasswordCell(int row, const QString &password);
    void applyAuthResult(int errCode, const QByteArray &data, bool block);
    // Tells which cameras of the batch that just ended took the user and
    // password but gave no stream.
    void reportStreamsNotOpened();
    QList<int> checkedRows() const;

    Ui::IPCManagerWidget *ui;
    OnvifClient *m_client = nullptr;
    QHeaderView *m_header = nullptr;
    int m_sortOrder = 0;
    bool m_allChecked = false;
    int m_adminUserId = -1;
    SourceGroupTreeController m_treeController;
    SourceGroupTreeView *m_treeView = nullptr;
    QTimer *m_searchTimer = nullptr;
    QTimer *m_batchTimer = nullptr;
    // Addresses of the cameras of the running batch whose stream did not open.
    QStringList m_streamsNotOpened;
    std::unique_ptr<ProgressDialog> m_progressDialog;
    std::unique_ptr<SourceDialogOpeners> m_openers;
};
