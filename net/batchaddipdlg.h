#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class BatchAddIpDlg;
}

// Asks for a start and an end address in one /24 segment and turns them into
// the addresses the unicast search asks one by one. Sends nothing itself: the
// opener hands ipList() to UdpSearchThread::start_ex after accept.
class BatchAddIpDlg : public QDialog
{
    Q_OBJECT
public:
    explicit BatchAddIpDlg(QWidget *parent = nullptr);
    ~BatchAddIpDlg() override;

    // In ascending order of the last octet; empty unless the dialog was accepted.
    const QStringList &ipList() const { return m_ipList; }

public slots:
    void onConfirm();
    void onCancel();

private:
    void tell(const QString &text);

    Ui::BatchAddIpDlg *ui;
    QStringList m_ipList;
};
