#pragma once

#include <QDialog>
#include <QSize>
#include <QTimer>

class GetNodeDataThread;
class ProgressDialog;

namespace Ui {
class WelcomeDlg;
}

// The first window of the wall-control client: the operator enters the
// system or leaves, and may open the configuration dialog first. Half a
// second after it opens it looks at the management nodes, showing a busy
// dialog while it does. The dialog is accepted both ways; resultFlag tells
// entering (1) from leaving (0).
class WelcomeDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kCheckDelayMs = 500;
    static constexpr int kBusySide = 500;

    explicit WelcomeDlg(QWidget *parent = nullptr);
    ~WelcomeDlg() override;

    int resultFlag() const { return m_result; }
    bool checkStarted() const { return m_checkStarted != 0; }
    ProgressDialog *busyDialog() const { return m_busy; }
    GetNodeDataThread *nodeDataThread() const { return m_nodeData; }
    QTimer *checkTimer() { return &m_timer; }

    // The screen the configuration dialog is sized for; GlobalData's screen
    // size unless set (an empty size: that again).
    void setScreenSize(const QSize &size) { m_screen = size; }
    QSize screenSize() const;

signals:
    void signalCheckNodeData();

public slots:
    void onConfigBtnClicked();
    void onEnterSystemBtnClicked();
    void onExitBtnClicked();
    void onMinClicked();
    void onStartCheckNodeData();
    void onLoadStart();
    void onLoadProcess(const QString &msg);
    void onLoadFinish();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::WelcomeDlg *ui;
    int m_result = 0;
    int m_checkStarted = 0;
    ProgressDialog *m_busy = nullptr;
    GetNodeDataThread *m_nodeData = nullptr;
    QTimer m_timer;
    QSize m_screen;
};
