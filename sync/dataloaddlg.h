#pragma once

#include <QDialog>

class DataServer;

namespace Ui {
class DataLoadDlg;
}

// The receiving half of the data management page alone: opens the local
// receiving server (TCP 8861) and shows what arrives.
class DataLoadDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DataLoadDlg(QWidget *parent = nullptr);
    ~DataLoadDlg() override;

    DataServer *dataServer() const { return m_server; }

public slots:
    void openServerBtnClicked();
    void openServerReturn(const QString &text);
    void onHasClientConnected(const QString &clientIP);
    void onWriteDataError(const QString &text);
    void onDisconnected(bool success);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::DataLoadDlg *ui;
    DataServer *m_server = nullptr;
};
