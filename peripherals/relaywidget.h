#pragma once

#include <QWidget>

namespace Ui {
class RelayWidget;
}

// One relay of a device: its name above the two states "断开" (open) and
// "闭合" (closed). Holds no device data; the hosting dialog fills it and
// reads it back when it applies. The setter emits nothing; only clicks do.
class RelayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RelayWidget(QWidget *parent = nullptr);
    ~RelayWidget() override;

    void setName(const QString &name);
    // 0 when "断开" is selected, otherwise 1 (also when neither is).
    int isChecked() const;
    // Nonzero selects "闭合", zero "断开".
    void setChecked(int status);

signals:
    // The operator chose a state: 0 open, 1 closed.
    void signalStatusSel(int status);

private:
    Ui::RelayWidget *ui;
};
