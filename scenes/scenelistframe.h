#pragma once

#include <QString>
#include <QVector>

#include "app/mybasewidget.h"
#include "db/matrixoutputtable.h"
#include "db/sceneinfo.h"
#include "db/walltable.h"

class MyQButton;
class MyQLabel;
class MySceneItemWidget;
class QListWidgetItem;

namespace Ui {
class SceneListFrame;
}

// One page of scene thumbnails of a control page's current wall, each above
// its scene's name, between a previous-page and a next-page button. A page
// turn re-feeds the same tiles with the next scenes. A click on a tile
// announces its scene (signalScenePrevewShow), for the page to preview or
// call it.
class SceneListFrame : public MyBaseWidget
{
    Q_OBJECT
public:
    // Item data roles of the list items.
    enum { TileRole = Qt::UserRole, LabelRole = Qt::UserRole + 1, SceneIdRole = Qt::UserRole + 2 };

    explicit SceneListFrame(QWidget *parent = nullptr);
    ~SceneListFrame() override;

    // The setters a page calls, in this order.
    void setPageTurnHeight(int height);
    void setItemStyle(const QString &normalColor, const QString &pressColor, const QString &normalBkColor,
                      const QString &pressBkColor, const QString &normalImagePath, const QString &pressImagePath,
                      int fontSize, int bold);
    void setFixedSize(int width, int height);
    // 1 (any nonzero value) vertical, 0 horizontal.
    void setDirection(int direction);
    // Below 1 is ignored; otherwise sizes the items and loads the list.
    void setShowItemNum(int num);
    // The text is not shown: the paging buttons show pictures only.
    void setPrevButtonText(const QString &text, const QString &normalColor, const QString &pressColor);
    void setPrevButtonBackground(const QString &normalBkColor, const QString &pressBkColor,
                                 const QString &normalImagePath, const QString &pressImagePath);
    void setNextButtonText(const QString &text, const QString &normalColor, const QString &pressColor);
    void setNextButtonBackground(const QString &normalBkColor, const QString &pressBkColor,
                                 const QString &normalImagePath, const QString &pressImagePath);
    // After the page rescaled the frame: sizes the items again, reading nothing.
    void resizeItems();

    // Hides the rows whose scene name does not hold the text (letter case
    // ignored); only the page shown has rows.
    void searchText(const QString &text) override;

    int showItemNum() const { return m_showItemNum; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    int itemWidth() const { return m_itemWidth; }
    int itemHeight() const { return m_itemHeight; }
    int wallId() const { return m_wallId; }
    int wallType() const { return m_wallType; }
    QString lastSearch() const { return m_searchText; }

signals:
    void signalScenePrevewShow(int wall_id, int scene_id);

public slots:
    void onSearch(const QString &text);
    void onScreenChange(int wallType, int wallID);
    void slotOnItemClicked();
    void onItemClicked(QListWidgetItem *item);
    void onPrevBtnClicked();
    void onNextBtnClicked();
    void onUpdateScene();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct ButtonStyle
    {
        QString text;
        QString normalColor;
        QString pressColor;
        QString normalBkColor;
        QString pressBkColor;
        QString normalImagePath;
        QString pressImagePath;
    };

    static void setButtonText(MyQButton *button, ButtonStyle &style, const QString &normalColor,
                              const QString &pressColor);
    static void setButtonBackground(MyQButton *button, ButtonStyle &style, const QString &normalBkColor,
                                    const QString &pressBkColor, const QString &normalImagePath,
                                    const QString &pressImagePath);
    bool isWall() const { return m_wallType == 1; }
    void refresh();
    void applySizeRule();
    void loadScenes(int num);
    void feedTile(MySceneItemWidget *tile, const SQLiteDB::SceneInfo &scene);
    void showPage();
    void announce(int wallId, int sceneId);
    static MySceneItemWidget *tileOf(const QListWidgetItem *item);
    static MyQLabel *labelOf(const QListWidgetItem *item);

    int m_showItemNum = 5;
    int m_pageCount = 0;
    int m_currentPage = 0;
    QString m_searchText;
    SQLiteDB::WallInfo m_wall;
    QVector<SQLiteDB::MatrixOutputInfo> m_outputs;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_listSpacing = 20;
    int m_labelHeight;
    int m_direction = 1;
    int m_border = 1;
    int m_marginH = 5;
    int m_marginV = 5;
    int m_layoutSpacing = 5;
    int m_pageTurnSize = 30;
    // None until the page names its wall: the list stays empty.
    int m_wallId = -1;
    int m_wallType = -1;
    QVector<SQLiteDB::SceneInfo> m_scenes;
    QString m_itemNormalColor;
    QString m_itemPressColor;
    QString m_itemNormalBkColor;
    QString m_itemPressBkColor;
    QString m_itemNormalImagePath;
    QString m_itemPressImagePath;
    int m_itemFontSize = 12;
    int m_itemBold = 0;
    ButtonStyle m_prevStyle;
    ButtonStyle m_nextStyle;
    Ui::SceneListFrame *ui;
};
