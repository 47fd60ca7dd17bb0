#pragma once

#include <QDialog>

#include "wallnodes/wallstreamdelaycontroller.h"

namespace Ui {
class WallSyncDlg;
}

// Chooses the stream-delay level of one wall on a slider ("同步级别"). OK
// stores the level and tells it to every node of the wall at once; Cancel
// changes nothing. Callers: construct, setLevel with the stored level, exec,
// and on acceptance read level().
class WallSyncDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WallSyncDlg(int wallId, QWidget *parent = nullptr);
    ~WallSyncDlg() override;

    // Shows a stored level (brought into 0 to 9), sending nothing.
    void setLevel(int level);
    // The level last shown by setLevel or confirmed with OK.
    int level() const { return m_level; }
    int wallId() const { return m_delay.wallId(); }

public slots:
    void onSliderValChane(int val);
    void onSubmitClicked();
    void onCancelClicked();

private:
    Ui::WallSyncDlg *ui;
    WallStreamDelayController m_delay;
    int m_level = 0;
};
