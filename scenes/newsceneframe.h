#pragma once

#include <QVector>

#include "db/sceneinfo.h"
#include "scenes/popupeditorframe.h"

class QTableWidgetItem;

namespace Ui {
class NewSceneFrame;
}

// The scene editor of one splicing wall (wall type 1) or matrix (any other
// type): saves what the wall shows now as a scene (with its audio), renames,
// reorders and deletes scenes itself; calling one scene and applying all
// scenes it only announces, for the wall's view to command the nodes.
class NewSceneFrame : public PopupEditorFrame
{
    Q_OBJECT
public:
    explicit NewSceneFrame(QWidget *parent = nullptr);
    ~NewSceneFrame() override;

    void setWall(int wallType, int wallId);

    // The check code beyond those of every new record (a plan still uses the scene).
    enum { SceneInPlan = 5 };

signals:
    void updateWallScene();
    // The three integers are wall type, wall id and scene id.
    void signalApplyWallScene(int wallType, int wallId, int sceneId);
    void signalSaveWallScene(int wallType, int wallId, int sceneId);
    void signalCallWallScene(int wallType, int wallId, int sceneId);
    void signalDeleteWallScene(int wallType, int wallId, int sceneId);

private slots:
    void onSubmitClicked();
    void onCellChanged(int row, int column);
    void onDeleteBtnClicked();
    void onApplyBtnClicked();
    void onMoveUp();
    void onMoveDown();
    void onCallButtonClicked();
    void onTableWidgetHeadClicked(int col);

protected:
    void submit() override { onSubmitClicked(); }

private:
    bool isWallTable() const { return m_wallType == 1; }
    void loadScenes();
    void fillTable();
    // Only the rows a move made anew have an editable name cell.
    void setRow(int row, const SQLiteDB::SceneInfo &scene, bool ticked, bool nameEditable);
    void move(int from, int to);
    int checkInput() const;
    void showCheckMessage(int code);
    // The table's own writes are no renames.
    void connectCellChanged(bool on);

    Ui::NewSceneFrame *ui;
    int m_wallId = -1;
    int m_wallType = 1;
    bool m_selectAll = false;
    QVector<SQLiteDB::SceneInfo> m_scenes;
};
