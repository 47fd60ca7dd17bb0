#pragma once

#include <QWidget>
#include <QtGlobal>

class ProgressDialog;
class SetNodeWallDataThread;

namespace Ui {
class SystemSettingForm;
}

// The "系统设置" tab of the configuration dialog: the client's settings of
// "dp_sys_config" and the user's "conf.ini" (font size, preview counts and
// modes, offered languages, network and search modes, stream and scene
// behaviour, preview, stream and management-node addresses), checked before
// anything is stored. From it the operator also sends this client's
// database to the management node, fetches the node's, pushes every stored
// wall's configuration to its nodes and restores the factory data. The
// controls are filled from the database each time the page is shown.
class SystemSettingForm : public QWidget
{
    Q_OBJECT
public:
    explicit SystemSettingForm(QWidget *parent = nullptr);
    ~SystemSettingForm() override;

    void loadSettings();
    void showBusy(bool show);

    ProgressDialog *busyDialog() const { return m_busy; }
    SetNodeWallDataThread *wallPusher() const { return m_pusher; }

    // One or more dotted IPv4 addresses separated by single commas, without
    // blanks or leading zeros.
    static bool isValidManagerIpList(const QString &text);

signals:
    void signalDataChange();

public slots:
    void onSaveClicked();
    void onRestoreData();
    void onSaveData();
    void onUploadData();
    void onSetData();
    void onSendFileFinish(bool ok, quint64 exchange);
    void onRecvFileFinish(int code, quint64 exchange);
    void onSetDataFinish();
    void onResetThirdPartyData() {}
    void onIpListChange() {}
    void onSetManagerIp() {}
    void onDataModeChange(int index) { Q_UNUSED(index) }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void info(const QString &text);
    // Asks, sets the one management node and starts the exchange; false
    // when nothing was started.
    bool startExchange(bool send);
    void fillCombos();

    Ui::SystemSettingForm *ui;
    SetNodeWallDataThread *m_pusher = nullptr;
    ProgressDialog *m_busy = nullptr;
    // The send this page started and the version it renewed, to put back
    // when the send fails.
    quint64 m_sendExchange = 0;
    quint32 m_versionBeforeSend = 0;
};
