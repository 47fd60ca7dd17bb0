#pragma once

#include <QJsonObject>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStackedWidget>
#include <QString>
#include <QVector>

#include <functional>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "db/gridsettingdata.h"
#include "db/markinfo.h"

class WallWidget;

// The wall element of a control-panel page: one wall page per splicing wall
// (a Screen) or matrix (a Matrix) of the page's place, one of them shown.
// The page's wall commands arrive here without a wall; the stack adds the
// type and id of the page it shows and passes them to every wall page, where
// only the page of that wall (or the one named by pointer) acts. What the
// shown page reports goes back to the page host; reports of the other pages
// are dropped. The wall pages are children of the stack. GUI thread only;
// every connection is direct.
class MyWallStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    struct WindowRect
    {
        int id = -1;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };
    // Where the pointer is, in screen coordinates (tests set their own).
    using CursorSource = std::function<QPoint()>;

    explicit MyWallStackedWidget(QWidget *parent = nullptr);
    ~MyWallStackedWidget() override;

    // The page becomes a child of the stack, the last one, and receives the
    // stack's commands; its reports reach the stack. The name is not used.
    void addWallPage(QWidget *page, const QString &name);
    // Undoes every page's connections and takes the pages out of the stack;
    // they stay children and go with it.
    void removeAllWallPages();

    // Of the shown page; zeroed records (window id -1) when no page is shown
    // or no window is selected.
    SQLiteDB::AudioStateInfo getCurrentAudioState() const;
    SourceInfo getCurrentSourceInfo() const;
    WindowRect getCurrentWindowRect() const;

    void setBackground(const QString &color, const QString &imagePath);
    QString backgroundColor() const { return m_bkColor; }
    QString backgroundImagePath() const { return m_bkImagePath; }

    // The element's object of the page file, as the creator found it.
    void setElement(const QJsonObject &element) { m_element = element; }
    const QJsonObject &element() const { return m_element; }
    void setClassifyIndex(int index) { m_classifyIndex = index; }
    int classifyIndex() const { return m_classifyIndex; }

    void setCursorSource(CursorSource source) { m_cursorPos = std::move(source); }

    // The shown page: the current widget when it is one of the wall pages.
    WallWidget *shownPage() const;
    // {wall page, stack index when added}, in the order added.
    const QVector<QPair<QPointer<QWidget>, int>> &pageList() const { return m_pages; }

signals:
    void signalSetMatixDiv(int wallType, int wallID, int row, int col);
    void signalSetMatrixNext(int wallType, int wallID, int next);
    void signalCleanScreen(QWidget *wall);
    void signalCleanAllScreen(QWidget *wall);
    void signalHideAllScreen(QWidget *wall);
    void signalOpenAllScreen(QWidget *wall);
    void signalToTop(QWidget *wall, int raise);
    void signalSetWallGrid(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect,
                           QVector<MarkInfo> &marks);
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString picPath, QString clientPicPath);
    void signalClearBackground(int wall_type, int wall_id, QString ip);
    void signalCallScene(int wallType, int wallID, int sceneID);
    void signalApplyScene(int wallType, int wallID, int sceneID);
    void signalSaveScene(int wallType, int wallID, int sceneID);
    void signalDeleteScene(int wallType, int wallID, int sceneID);
    void signalApplyPlan(int wallType, int wallID, int planID);
    void signalDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void signalOpenAudio(int wallType, int wallID);
    void signalAudioChange(int wallType, int wallID, int event, int value);
    void signalAudioModeChange(int wallType, int wallID, int mode);
    void signalFreeOpenModeChange(int wallType, int wallID, int mode);
    void signalOpenOverlayModeChange(int wallType, int wallID, int mode);
    void signalOpenWindowKvmModeChange(int wallType, int wallID, int mode);
    void signalAddWindow(int wallType, int wallID, int type, int left, int top, int width, int height);
    void signalCallPreLayout(int wallType, int wallID);
    void signalPreLayoutSelect(int wallType, int wallID, int layoutID);

    // To the page host: the shown wall's state (and a matrix's current node
    // whenever one of its cells is chosen).
    void signalGetCurrentNode(QString ip, int type);
    void signalGetAudioData(int wallType, int wallID, int status, int mute, int volume, QString sourceUrl);
    void signalGetAudioModeData(int wallType, int wallID, int mode);
    void signalGetFreeOpenModeData(int wallType, int wallID, int mode);
    void signalGetOpenOverlayModeData(int wallType, int wallID, int mode);
    void signalGetOpenWindowKvmModeData(int wallType, int wallID, int mode);
    // No wall page reports a preset-layout mode yet; declared for the page.
    void signalGetPreLayoutData(int wallType, int wallID, int mode);

public slots:
    void slotOnCurrentChanged(int wallType, int wallID);
    void slotOnSetMatixDiv(int row, int col);
    void slotOnSetMatrixNext(int next);
    void slotOnCleanScreen();
    void slotOnCleanAllScreen();
    void slotOnHideAllScreen();
    void slotOnOpenAllFullScreen();
    void slotOnToTop(int raise);
    void slotOnSetWallGrid(GridSettingData gridSettingData, QVector<QRect> &vecRect, QVector<MarkInfo> &marks);
    void slotOnOpenAudio();
    void slotOnAudioChange(int audioEvent, int value);
    void slotOnAudioModeChange(int mode);
    void slotOnFreeOpenModeChange(int value);
    void slotOnOpenOverlayModeChange(int value);
    void slotOnOpenWindowKvmModeChange(int value);
    void slotOnAddWindow(int type, int left, int top, int width, int height);
    void slotOnCallPreLayout();
    void slotOnPreLayoutSelect(int value);
    void slotOnCallScene(int wallType, int wallID, int sceneID);
    void slotOnApplyScene(int wallType, int wallID, int sceneID);
    void slotOnSaveScene(int wallType, int wallID, int sceneID);
    void slotOnDeleteScene(int wallType, int wallID, int sceneID);
    void slotOnApplyPlan(int wallType, int wallID, int planID);
    void slotOnSetBackground(int wallType, int wallID, QString ip, QString picPath, QString clientPicPath);
    void slotOnClearBackground(int wallType, int wallID, QString ip);
    void slotOnStopPollScene(int wallType, int wallID);
    void slotOnDragSignalEnd(QRect rect, char *buffer, int size);

    void slotOnGetAudioData(int wallType, int wallID, int status, int mute, int volume, QString sourceUrl);
    void slotOnGetAudioModeData(int wallType, int wallID, int mode);
    void slotOnGetFreeOpenModeData(int wallType, int wallID, int mode);
    void slotOnGetOpenOverlayModeData(int wallType, int wallID, int mode);
    void slotOnGetOpenWindowKvmModeData(int wallType, int wallID, int mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isShown(const WallWidget *page) const;
    bool fromShownPage() const;
    bool shows(int wallType, int wallID) const;
    void reportShownPage(WallWidget *page);
    void connectPage(WallWidget *page);

    QVector<QPair<QPointer<QWidget>, int>> m_pages;
    QJsonObject m_element;
    int m_classifyIndex = 0;
    QPixmap m_bkPixmap;
    QString m_bkColor;
    QString m_bkImagePath;
    CursorSource m_cursorPos;
};
