#pragma once

#include <QDialog>

namespace Ui {
class StreamModeDlg;
}

// How a source's stream reaches the decoders: "直连" (direct, 0) or "转发"
// (through the stream-forwarding server, 1).
class StreamModeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit StreamModeDlg(QWidget *parent = nullptr);
    ~StreamModeDlg() override;

    // 0 selects direct, any other value forwarding.
    void setStreamMode(int mode);
    int getStreamMode() const;

private:
    Ui::StreamModeDlg *ui;
};
