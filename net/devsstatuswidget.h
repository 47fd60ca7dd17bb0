#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/devnode.h"
#include "net/devsysinfo.h"

namespace Ui {
class DevsStatusWidget;
}
class DevsMantainProc;
class QHeaderView;
class QTableWidget;
class UDPClient;

// The "设备状态" tab of the client's configuration dialog: every input device
// (sources of types 1 and 6) and every output device with its online state,
// stream protocol, traffic, CPU load and memory. State and figures come from
// the connection monitor, the protocol from a "getprotocol" query to each
// device. Figures the monitor cannot observe are shown as unavailable. A
// device the monitor cannot reach but that answers the online query of the
// device search (0x7700 on UDP 7000) is alive, only not watched: the page
// says so instead of calling it offline.
class DevsStatusWidget : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColId, ColIp, ColName, ColType, ColState, ColProtocol, ColSend, ColRecv, ColCpu, ColMem, ColCount };
    // The `online` values of signalsSetDevStatus.
    static constexpr int kOffline = 0;
    static constexpr int kOnline = 1;              // with the ten figures
    static constexpr int kOnlineWithoutFigures = 2; // a monitor that observes no figures

    explicit DevsStatusWidget(QWidget *parent = nullptr);
    ~DevsStatusWidget() override;

    void loadDevices();
    void refreshDevices();
    // Set when the output devices changed; the next showing refills the table.
    void setRefreshPending(bool pending) { m_refreshPending = pending; }
    bool refreshPending() const { return m_refreshPending; }

    QTableWidget *table() const;
    const QList<DevNode> &devices() const { return m_devList; }

    static constexpr int kSearchIntervalMs = 5000;
    // Tests shorten the pause between search cycles and the silence that
    // ends one (slices of 50 ms).
    void setSearchTiming(int intervalMs, int quietSlices);
    // Addresses that answered the last finished search cycle.
    const QSet<QString> &searchAnswered() const { return m_searchAnswered; }

    // "850.00 Kbps" below 1000 kbit/s, else "12.50 Mbps".
    static QString rateText(int kbps);

    // The monitor's handler, called on the monitor's thread.
    static int connMsgProc(const char *ip, const char *msg, int length, void *user, void *reserved);

signals:
    void signalsSetDevStatus(const QString &ip, int online, const DEV_SysInfo &sysInfo);

public slots:
    void onSetDevStatus(const QString &ip, int online, const DEV_SysInfo &sysInfo);
    void onReturnData(const QString &ip, const QByteArray &ba);
    void onTableWidgetHeadClicked(int col);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupTable();
    void fillDevices(int userId);
    void appendRow(const DevNode &node);
    void queryProtocol(const QString &ip);
    void applyDevStatus(const QString &ip, int online, const DEV_SysInfo &sysInfo);
    void setProtocol(int row, int protocol);
    void fitCell(int row, int column);
    int rowOf(const QString &ip) const;
    void connectStatus();
    void disconnectStatus();
    void showState(int row);
    void onSearchTimer();
    void onSearchFinished();

    std::unique_ptr<Ui::DevsStatusWidget> ui;
    QList<DevNode> m_devList;
    QHeaderView *m_header = nullptr;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_refreshPending = false;
    bool m_monitorFigures = false; // whether the monitor reports figures
    UDPClient *m_udpClient = nullptr;
    std::unique_ptr<DevsMantainProc> m_search;
    QTimer m_searchTimer;
    int m_searchIntervalMs = kSearchIntervalMs;
    bool m_searchRunning = false;
    QSet<QString> m_cycleAnswers;
    QSet<QString> m_searchAnswered;
};
