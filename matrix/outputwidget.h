#pragma once

#include <QString>
#include <QWidget>

#include "net/searchnode.h"
#include "net/userdefinfo.h"
#include "net/viattrnode.h"

class ProgressDialog;
class QTableWidget;
class QTableWidgetItem;
class SearchThread;
class SearchThreadBase;
class UdpSearchThread;

namespace Ui {
class OutputWidget;
}

// The output management page: finds the decoders and codecs of the LAN (by
// the device search or by asking a range of addresses), stores the ticked
// ones as the output devices that walls and matrices bind, and deletes stored
// ones, unbinding them everywhere and telling the device to drop its wall.
// The search threads exist only while the page is shown: its holder calls
// init… when the page's tab is entered and release… when it is left.
class OutputWidget : public QWidget
{
    Q_OBJECT
public:
    // Item data of the search table's check-box item.
    static constexpr int kDeviceRole = Qt::UserRole; // OutCheckBoxUserData
    static constexpr int kWidthRole = Qt::UserRole + 1;
    static constexpr int kHeightRole = Qt::UserRole + 2;
    static constexpr int kHzRole = Qt::UserRole + 3;

    enum SearchColumn { SelectColumn, NumberColumn, IdColumn, IpColumn, NameColumn, ResolutionColumn };

    // Model code of the KVM decoder, which drives no wall.
    static constexpr int kKvmModel = 54;

    explicit OutputWidget(QWidget *parent = nullptr);
    ~OutputWidget() override;

    void initSearchThread();
    void initUdpSearchThread();
    void releaseSearchThread();
    void releaseUdpSearchThread();

    void loadOutputList();
    bool isNodeListed(const QString &mac, const QString &ip) const;

    QTableWidget *searchTable() const;
    QTableWidget *storedTable() const;
    SearchThread *searchThread() const { return m_searchThread; }
    UdpSearchThread *udpSearchThread() const { return m_udpSearchThread; }
    ProgressDialog *progressDialog() const { return m_progressDialog; }

signals:
    void signalNodeChange();

public slots:
    void onSearchClicked();
    void onManualAddDev();
    void onAddDev();
    void onDelete();
    void onSearchReturn(const SearchNode &node);
    void onUdpSearchReturn(const SearchNode &node);
    void onGetVoAttr(const VoAttrNode &node);
    void onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info);
    void onSearchFinish();
    void onTableItemClicked(QTableWidgetItem *item);
    void onTableWidgetHeadClicked(int col);
    void onTableWidgetHeadClicked1(int col);

private:
    static void setUpTable(QTableWidget *table, const QStringList &headers, const QList<int> &widths);
    void connectThread(SearchThreadBase *search, bool unicast);
    // The search row of that device, -1 when none.
    int rowOf(const QString &mac, const QString &ip) const;
    // False for devices the page does not list.
    bool addSearchRow(const SearchNode &node);
    void showBusyDialog();
    static void checkAll(QTableWidget *table, bool on);

    Ui::OutputWidget *ui;
    SearchThread *m_searchThread = nullptr;
    UdpSearchThread *m_udpSearchThread = nullptr;
    Qt::SortOrder m_searchOrder = Qt::AscendingOrder;
    bool m_searchSelectAll = false;
    ProgressDialog *m_progressDialog = nullptr;
    Qt::SortOrder m_storedOrder = Qt::AscendingOrder;
    bool m_storedSelectAll = false;
};
