#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>

#include "app/devnode.h"

class QProgressBar;
class QTableWidget;
class UpdateClient;

namespace Ui {
class UpdateDlg;
}

// The modal dialog "设备固件升级": one firmware image to every ticked device
// at once, one UpdateClient, progress bar and status text per device.
// Of each DevNode it uses ip and, as the model code, id.
class UpdateDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateDlg(const QList<DevNode> &devices, QWidget *parent = nullptr);
    // Stops every upload and waits for the clients' threads.
    ~UpdateDlg() override;

    QString imagePath() const { return m_imagePath; }
    QTableWidget *table() const;
    QProgressBar *progressBar(int row) const;
    QString statusText(int row) const;
    int clientCount() const { return m_clients.size(); }

    // The status text of a report (codes the device or the client raise).
    static QString resultText(int errorCode, uint pos);

public slots:
    void onOpenFile();
    void startUpdate();
    void onUpdateResult(void *updateClientPtr, int errorCode, uint pos);

private:
    void deleteClients();

    std::unique_ptr<Ui::UpdateDlg> ui;
    QList<DevNode> m_devices;
    QList<UpdateClient *> m_clients;
    QString m_imagePath;
};
