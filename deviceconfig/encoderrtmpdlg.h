#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

#include "deviceconfig/rtmpconfiginfo.h"

namespace Ui {
class EncoderRtmpDlg;
}
class EncoderRtmpController;

// "RTMP设置": the RTMP push configurations of one encoder, read from it when
// the dialog opens and written back entry by entry. Run modally; the opener
// passes the current row's IP and destroys the dialog when exec() returns.
class EncoderRtmpDlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncoderRtmpDlg(QWidget *parent = nullptr);
    // The same, then setIp(ip).
    explicit EncoderRtmpDlg(const QString &ip, QWidget *parent = nullptr);
    ~EncoderRtmpDlg() override;

    // Stores the encoder's address and asks it for its configurations.
    void setIp(const QString &ip);

public slots:
    void onCellClicked(int row, int col);
    void onApply();
    void onClose();

private slots:
    void slotEntriesChanged(const QVector<RtmpConfigInfo> &entries);

private:
    void refreshTable(const QVector<RtmpConfigInfo> &entries);
    void addRow(const RtmpConfigInfo &entry);
    void tell(const QString &text);

    Ui::EncoderRtmpDlg *ui;
    EncoderRtmpController *m_controller;
};
