#pragma once

#include <QDialog>

class LoginWidget;
class ProgressDialog;

namespace Ui {
class LoginDlg;
}

// The login of the wall-control client: checks the operator against the
// user table (LoginController), then, when "manager_ip" names one node,
// fetches that node's database if it is newer while a busy dialog shows
// "正在同步节点数据，请稍后！" with a cancel button, and is accepted when the
// fetch ends (also when it fails or is cancelled: the database stays as it
// was). exec() returns Accepted after a login, Rejected after "退出". No
// event loop runs inside: the login goes on in onRecvFileFinish.
class LoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDlg(QWidget *parent = nullptr);
    ~LoginDlg() override;

    // 1 after "确定", 0 after "退出".
    int loginResult() const { return m_result; }
    // When set, the next fetch that brings a database says "更新数据成功".
    void setDataUpdateNotice(bool on) { m_dataUpdateNotice = on ? 1 : 0; }

    LoginWidget *loginWidget() const;
    ProgressDialog *busyDialog() const { return m_busy; }

    void getAllNetworkDevice();
    // Starts the fetch and shows the busy dialog; false, with nothing shown,
    // without a management node.
    bool startNodeDataSync();
    static void connectManagerNodes();

public slots:
    // The end of a fetch; only the one this login started counts.
    void onRecvFileFinish(int code, quint64 exchange);
    void onLoadProcess(const QString &msg);
    // Refused while the fetch runs: the login ends with it.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void submitClicked();
    void cancelClicked();
    // The busy dialog's cancel: the fetch is told to end; its end (soon)
    // lets the login go on.
    void cancelFetch();

private:
    void setLoginButtonsVisible(bool visible);

    Ui::LoginDlg *ui;
    int m_result = 0;
    int m_dataUpdateNotice = 0;
    // The fetch under way, 0 when none.
    quint64 m_fetchExchange = 0;
    ProgressDialog *m_busy = nullptr;
};
