#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

#include "app/devnode.h"
#include "deviceconfig/checkboxuserdata.h"
#include "deviceconfig/devicerequest.h"
#include "deviceconfig/devicerowindex.h"
#include "net/searchnode.h"
#include "net/userdefinfo.h"

class DevInfoWidget;
class DeviceDialogOpeners;
class DeviceRequestSender;
class ProgressDialog;
class QButtonGroup;
class QHeaderView;
class QMenu;
class QPushButton;
class QTableWidgetItem;
class SearchThread;
class UDPClient;
class UdpSearchThread;

namespace Ui {
class DeviceParamSettingWidget;
}

// The device configuration window, the program's first window: searches the
// LAN, lists one row per device with ID and IP conflicts marked, shows the
// clicked device in the parameter panel, applies network, identity and
// address changes and the commands to the ticked devices, and opens the
// per-device settings dialogs (DeviceDialogOpeners).
//
// Each row's device is addressed the way it was found: devices that answered
// the unicast search or on the broadcast socket at UDP 7000 of their address,
// the others through the multicast group.
class DeviceParamSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceParamSettingWidget(QWidget *parent = nullptr);
    ~DeviceParamSettingWidget() override;

    // Table columns.
    enum Column {
        ColCheck,
        ColNumber,
        ColDeviceId,
        ColType,
        ColName,
        ColIp,
        ColNetmask,
        ColGateway,
        ColMac,
        ColModel,
        ColSoftware,
        ColBoard,
        ColLinkSpeed,
        ColumnCount
    };
    static constexpr int kConflictRole = Qt::UserRole + 1;
    static constexpr int kRowKeyRole = Qt::UserRole + 2;
    static constexpr int kRowHeight = 22;

    // The record of a row (a default record for a row that does not exist).
    CheckBoxUserData rowRecord(int row) const;
    int getCheckedCount(QTableWidgetItem **first = nullptr) const;
    int getConflictCount() const;
    // Column 10 of a row from the multicast/broadcast search.
    static QString makeVersionText(const SearchNode &node);
    bool hasSameRow(const QString &mac, const QString &ip, int devType, int devModel, int deviceId) const;
    void updateEditPanel();
    void updateEdidButton();
    // Fills m_devList with the ticked rows in table order.
    void collectCheckedDevices();
    const QVector<DevNode> &devList() const { return m_devList; }

    // The table's context menu for the item at pos (table viewport
    // coordinates); null when nothing is to be shown. The caller owns it.
    QMenu *createContextMenu(const QPoint &pos);

    // For a host that embeds the window as a page.
    void createSearchThread();
    void createUdpSearchThread();
    void releaseSearchThread();
    void releaseUdpSearchThread();
    void applyAuthLevel();

    SearchThread *searchThread() const { return m_searchThread; }
    UdpSearchThread *udpSearchThread() const { return m_udpSearchThread; }
    // The busy wheel over the table, made when a search first needs it.
    ProgressDialog *progressDialog();
    DevInfoWidget *devInfoWidget() const;
    DeviceRequestSender *requestSender() const { return m_sender; }
    // Replaces the dialog openers (tests record the calls).
    void setDialogOpeners(std::unique_ptr<DeviceDialogOpeners> openers);

    // The buttons of the commands only some devices take, hidden while no
    // row asks for them. Each is made the first time it is shown (the first
    // window is drawn without them), in its place in its row.
    enum class CommandButton { MoreParam, PicLevel, Osd, Edid, ResetEdid, MidCtrl, Rtmp, Stream, Iot, Count };
    // Null while it has never been shown.
    QPushButton *commandButton(CommandButton which) const;
    void setCommandButtonVisible(CommandButton which, bool visible);

signals:
    void signalSelectDevRow(const QString &ip, int devType);

public slots:
    // Search, rows and selection.
    void onSearchBtnClicked();
    void onManualAddDev();
    void onSearchFinish();
    void onSearchReturn(const SearchNode &node);
    void onUdpSearchReturn(const SearchNode &node);
    void onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info);
    void onCheckBtnClicked(int);
    void onTableWidgetHeadClicked(int col);
    void onCellChanged(int row, int col);
    void onItemClicked(QTableWidgetItem *item);

    // Network and identity changes.
    void onModifyUserInfo();
    void onSubmitBtnClicked();
    void onSubmitBtnClicked3();
    void onDeviceTypeCheckBox1Changed(int state);
    void onNetParamCheckBox2Changed(int state);

    // Commands.
    void onReboot();
    void onReset();
    void onResetFactory();
    void onRestoreEdid();
    void sendMessage(const QString &ip, QByteArray &ba);

    // Dialog openers.
    void onUpdateBtnClicked();
    void onEdidSetting();
    void onEncParamSetting();
    void onPowerSetting();
    void onRTMPSetting();
    void onIotSetting();
    void onMidControlParamSetting();
    void onIRSetting();
    void onMoreParamSetting();
    void onOSDSetting();
    void onStreamSetting();
    void onCustomContextMenuRequested(const QPoint &pos);

    void slotPlanSent();

private:
    class SelfEdit;

    void setupTable();
    void connectSearchThread();
    void connectUdpSearchThread();
    void addRow(const SearchNode &node, bool unicastSearch);
    void markConflicts(int row, int rowKey, int deviceId, const QString &ip);
    void markRow(int row);
    void clearTable();
    void showBusyDialog();
    QList<int> checkedRows() const;
    QStringList checkedIps() const;
    QList<DeviceTarget> checkedTargets() const;
    DeviceTarget targetOf(int row) const;
    QString cellText(int row, int col) const;
    int rowOfKey(int key) const;
    void runCommand(DeviceRequest::Kind kind, const QString &question, int defaultButton);
    void tell(const QString &text);
    bool ask(const QString &text, int defaultButton);
    void sendToJsonPort(const QString &ip, const QByteArray &ba);
    int searchModeBits() const;

    QPushButton *makeCommandButton(CommandButton which);

    Ui::DeviceParamSettingWidget *ui;
    QPushButton *m_commandButtons[int(CommandButton::Count)] = {};
    SearchThread *m_searchThread = nullptr;
    UdpSearchThread *m_udpSearchThread = nullptr;
    QHeaderView *header = nullptr;
    int m_sortOrder = 0;
    ProgressDialog *m_progressDialog = nullptr;
    UDPClient *m_udpClient = nullptr;
    QVector<DevNode> m_devList;
    bool m_allChecked = false;
    int m_authLevel = 0;

    DeviceRequestSender *m_sender = nullptr;
    std::unique_ptr<DeviceDialogOpeners> m_openers;
    DeviceRowIndex m_rowIndex;
    int m_nextRowKey = 0;
    QHash<int, QTableWidgetItem *> m_itemOfKey;
    int m_selfEdit = 0;
    QButtonGroup *m_lockGroup = nullptr;
    QButtonGroup *m_macModeGroup = nullptr;
    QButtonGroup *m_devTypeGroup = nullptr;
    QButtonGroup *m_dhcpGroup = nullptr;
    QButtonGroup *m_nodeTypeGroup = nullptr;
};
