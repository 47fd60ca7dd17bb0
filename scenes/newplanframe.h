#pragma once

#include <QVector>

#include "db/planinfo.h"
#include "db/sceneinfo.h"
#include "scenes/popupeditorframe.h"

class PollOpsWidget;
class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class NewPlanFrame;
}

// The polling plan editor of one wall (wallType 1) or matrix (any other
// type): builds a plan from the wall's scenes with a dwell time per step,
// saves and deletes plans, shows a plan's steps, renames plans and starts or
// stops them with the switch in their row, at most one running per wall.
class NewPlanFrame : public PopupEditorFrame
{
    Q_OBJECT
public:
    explicit NewPlanFrame(QWidget *parent = nullptr);
    ~NewPlanFrame() override;

    // Binds the editor to the wall and refills every table from the database.
    void loadWallPlans(int wallType, int wallID);

    // The check code beyond those of every new record (too many plans).
    enum { TooManyPlans = 5 };
    static constexpr int kMaxPlans = 10000;
    // The dwell an in-place edit may give, in seconds.
    static constexpr int kMinDwell = 10;
    static constexpr int kMaxEditedDwell = 60;

signals:
    // A plan was saved or deleted.
    void updateWallPlan();
    void signalApplyWallPlan(int wallType, int wallID, int planID);

private slots:
    void onSubmitClicked();
    void onCellChanged(int row, int column);
    void onDeleteBtnClicked();
    void onApplyBtnClicked();
    void onTableWidgetHeadClicked1(int col);
    void addScene();
    void deleteScene();
    void addPlanScene(int scene_id, int time, const QString &name);
    void onItemCellChange(QTableWidgetItem *item);
    void onSelectSceneTableWidgetHeadClicked1(int col);
    void onPlanItemClicked(QTableWidgetItem *item);
    void onSetupPlan(int plan_id, int status);

protected:
    void submit() override { onSubmitClicked(); }

private:
    bool isWallTable() const { return m_wallType == 1; }
    void setupTables();
    void readPlans();
    void fillPlanList();
    void fillSceneTable();
    void addPollScene(const SQLiteDB::PlanSceneInfo &step);
    int checkInput() const;
    void showCheckMessage(int code);
    int savePlan(const SQLiteDB::PlanInfo &plan);
    int renamePlan(const SQLiteDB::PlanInfo &plan);
    int planScenes(int planID, QVector<SQLiteDB::PlanSceneInfo> &steps);
    int setPlanStatus(int planID, int status);
    void checkDwellCell(QTableWidgetItem *item);
    PollOpsWidget *switchAt(int row) const;
    static void setAllTicks(QTableWidget *table, bool ticked);

    Ui::NewPlanFrame *ui;
    int m_wallID = -1;
    int m_wallType = 1;
    bool m_allScenesTicked = false;
    bool m_allStepsTicked = false;
    QVector<SQLiteDB::SceneInfo> m_scenes;
    QVector<SQLiteDB::PlanInfo> m_plans;
    // Set while the program itself writes dwell cells: those are not checked.
    bool m_fillingSteps = false;
};
