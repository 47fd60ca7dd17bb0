#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

class EdidController;

namespace Ui {
class EdidUpdateDialog;
}

// The modal dialog "EDID设置": loads a 256-byte EDID file, shows it as hex
// and writes it to every target device, or restores their default EDID.
class EdidUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EdidUpdateDialog(QWidget *parent = nullptr);
    explicit EdidUpdateDialog(const QStringList &ips, QWidget *parent = nullptr);
    ~EdidUpdateDialog() override;

    void setIpList(const QStringList &ips);
    QStringList ipList() const;
    QString edidText() const;

    // One datagram with these bytes to port 6004 of every target.
    void sendToDevices(const char *data, int length);

public slots:
    void onOpenFile();
    void onClear();
    void onUpload();
    void onResetEDID();
    void onOpenEDIDTool();

private:
    std::unique_ptr<Ui::EdidUpdateDialog> ui;
    EdidController *m_controller;
};
