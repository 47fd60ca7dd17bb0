#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class UDPClient;

namespace Ui {
class ModelParamDlg;
}

// What the model-specific peripheral dialogs share: the device's model code
// and variant flag, its address, an own UDPClient and the opening queries on
// port 6004. So far the dialogs show the device address and query the device;
// their settings forms come with the model-specific peripheral work.
class ModelParamDlg : public QDialog
{
    Q_OBJECT
public:
    ~ModelParamDlg() override;

    // Keeps the address and sends the dialog's queries, back to back.
    void setIp(const QString &ip);
    QString ip() const { return m_ip; }
    int modelCode() const { return m_modelCode; }
    int variantFlag() const { return m_variantFlag; }
    UDPClient *client() const { return m_client.get(); }

    // One datagram to port 6004 of the device.
    void sendMessage(const char *data, int length);

public slots:
    void onClose();

protected:
    ModelParamDlg(int modelCode, int variantFlag, const QList<QByteArray> &queries, QWidget *parent);

private:
    Ui::ModelParamDlg *ui;
    int m_modelCode;
    int m_variantFlag;
    QList<QByteArray> m_queries;
    QString m_ip;
    std::unique_ptr<UDPClient> m_client;
};
