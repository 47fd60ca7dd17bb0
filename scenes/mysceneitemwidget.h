#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "db/matrixoutputtable.h"
#include "db/scenewindowinfo.h"
#include "db/walltable.h"

// A saved scene drawn small: its windows over a miniature of the splicing
// wall, or over a grid of the matrix's outputs, on a background colour or
// picture. The scene lists put one above each scene's name.
class MySceneItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MySceneItemWidget(QWidget *parent = nullptr);
    ~MySceneItemWidget() override;

    // The wall id arguments are not needed: setScene names the wall.
    void setWallInfo(int wallId, const SQLiteDB::WallInfo *wall);
    void setOutputs(int wallId, const QVector<SQLiteDB::MatrixOutputInfo> *outputs);
    // Reads the scene's windows (wall type 1 from the wall tables, any other
    // from the matrix tables); none when they cannot be read.
    void setScene(int wallType, int wallId, int sceneId);
    // Only the normal colour and picture are drawn.
    void setBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                    const QString &pressImagePath);
    // Lays the windows and cells out again for the current size.
    void updateRects();

    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallId; }
    int sceneId() const { return m_sceneId; }
    const QVector<SQLiteDB::SceneWindowInfo> &sceneWindows() const { return m_windows; }
    const QVector<QRect> &windowRects() const { return m_windowRects; }
    const QVector<QRect> &outputCells() const { return m_outputCells; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVector<SQLiteDB::SceneWindowInfo> m_windows;
    QVector<SQLiteDB::MatrixOutputInfo> m_outputs;
    SQLiteDB::WallInfo m_wall;
    int m_wallType = -1;
    int m_wallId = -1;
    int m_sceneId = -1;
    QVector<QRect> m_windowRects;
    QVector<QRect> m_outputCells;
    QString m_bgColor;
    QString m_imagePath;
    QPixmap m_picture;
};
