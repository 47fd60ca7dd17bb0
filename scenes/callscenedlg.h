#pragma once

#include <QDialog>
#include <QVector>

#include "db/sceneinfo.h"

class QTableWidgetItem;

namespace Ui {
class CallSceneDlg;
}

// A small list of a wall's scenes from which one is called: the call button
// announces the scene of the current row.
class CallSceneDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CallSceneDlg(QWidget *parent = nullptr);
    ~CallSceneDlg() override;

    // One row per scene: its id (column 0) and name.
    void setScenes(const QVector<SQLiteDB::SceneInfo> &scenes);

signals:
    void signalCallScene(int scene_id);

public slots:
    void onDoubleClicked(QTableWidgetItem *item);
    void onCallSceneBtnClicked();

private:
    Ui::CallSceneDlg *ui;
};
