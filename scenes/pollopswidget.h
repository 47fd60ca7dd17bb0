#pragma once

#include <QWidget>

namespace Ui {
class PollOpsWidget;
}

// The start/stop switch in a row of the plan list. A press flips the switch
// first and then asks for the new state: signalSetupPlan(plan, 1) to start
// the plan, (plan, 0) to stop it.
class PollOpsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PollOpsWidget(QWidget *parent = nullptr);
    ~PollOpsWidget() override;

    // Shows "停止" while status is not 0, else "启动"; emits nothing.
    void setStatus(int status);
    void setPlanID(int planID) { m_planID = planID; }
    int status() const { return m_status; }
    int planID() const { return m_planID; }

signals:
    void signalSetupPlan(int planID, int status);

private slots:
    void onClicked();

private:
    Ui::PollOpsWidget *ui;
    int m_status = 0;
    int m_planID = -1;
};
