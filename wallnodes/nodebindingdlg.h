#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/outputtable.h"

class DragListWidget;
class NodeOnlineController;
class QListWidgetItem;
class QPushButton;
class WallPreviewFrame;

// What the dialogs that bind nodes to cells by drag and drop share: the list
// of free nodes coloured by whether each answers a device search (red, green
// after an answer, red again at the second refresh without one), "select"
// sent to a node while it is dragged, and the slots that hand a drop, an
// unbinding or the clearing of all bindings to the dialog's cells.
class NodeBindingDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of a node in the list (the list's own roles follow).
    static constexpr int kOnlineRole = Qt::UserRole; // 1 answered since the last refresh

    ~NodeBindingDlg() override;

    // Remembers the node for the online check and appends it, red.
    void addNodeItem(const QString &ip, const QString &name);
    // The period of the online refresh; 3000 ms unless changed.
    void setRefreshInterval(int ms);

signals:
    // The stored bindings may have changed.
    void signalDataChange();

public slots:
    void onStartDarg(QString ip, QString name);
    void onEndDarg(QString ip, QString name);
    void onBindNode(QString ip, QString name);
    void onUnBindNode(QString ip, QString name);
    void onUnBindNode2(QString ip, QString name);
    void onSubmitClicked();
    void onClearAllBind();
    void onSignalGetNode(QString ip, QString mac, int devType, int devModel);
    void onTimeOut();

protected:
    explicit NodeBindingDlg(QWidget *parent);

    // Connects the form's node list and its two buttons (the first is
    // hidden); call once after building the form.
    void attachForm(DragListWidget *list, QPushButton *submit, QPushButton *clear);
    // The wall whose cells the nodes are bound to, for the three operations
    // below.
    void attachWall(WallPreviewFrame *wall);
    // Lists the output devices of the model that are free for the wall,
    // then starts the online check.
    void loadFreeOutputs(int wallId, int nodeType);
    // Marks every node offline, sends the first probes and starts the timer.
    void startRefresh();

    // What the dialog's cells do with a drop, a node dropped back on the
    // list and the clearing of all bindings; the attached wall's, unless a
    // dialog with other cells says otherwise.
    virtual bool bindOnCells(const QString &ip, const QString &name);
    virtual bool unbindOnCells(const QString &ip);
    virtual bool unbindAllOnCells(QList<QStringList> *removed);

private:
    // The items showing a node; rebuilt after the list changed.
    const QVector<QListWidgetItem *> &itemsOf(const QString &ip);
    static void setOnline(QListWidgetItem *item, bool online);

    DragListWidget *m_list = nullptr;
    WallPreviewFrame *m_wall = nullptr;
    NodeOnlineController *m_online;
    // The output devices listed when the dialog was filled.
    QVector<SQLiteDB::OutputInfo> m_candidates;
    QHash<QString, QVector<QListWidgetItem *>> m_itemsByIp;
    bool m_itemsDirty = true;
};
