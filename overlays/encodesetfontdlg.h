#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The on-screen text settings of one encoder ("OSD设置"). This build names
// the encoder and says that its on-screen text cannot be edited here yet.
class EncodeSetFontDlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncodeSetFontDlg(const QString &deviceIp, QWidget *parent = nullptr);
    ~EncodeSetFontDlg() override;

    QString deviceIp() const { return m_deviceIp; }

private:
    QString m_deviceIp;
};
