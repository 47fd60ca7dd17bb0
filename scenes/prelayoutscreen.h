#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "db/walltable.h"
#include "net/devnetstate.h"
#include "scenes/prelayoutcapacity.h"
#include "scenes/prelayoutgeometry.h"
#include "scenes/prelayoutwallwidget.h"
#include "walleditor/windowitem.h"

class UnitWindow;

// The preset-layout editor canvas of one splicing wall: the operator places
// windows (UnitWindow) on a picture of the wall, and every change goes at
// once to the wall's preset layout ("dp_wall_layout_window") and its audio
// state ("dp_wall_layout_audiostate"). The live windows and audio state of
// the wall are never touched and nothing is sent to a device. The wall's
// grid and audio mode are the wall's own settings and are stored there.
// Rectangles live in wall pixels; PreLayoutGeometry maps them to the widget
// and fits them to the step, the grid and the node seams, and
// PreLayoutCapacity keeps each node's decoding budget. GUI thread.
class PreLayoutScreen : public PreLayoutWallWidget
{
    Q_OBJECT
public:
    static constexpr int kSplicingWall = 1;
    static constexpr int kStep = 2;
    static constexpr int kMaxWindowCount = 512;
    // A move or resize undone by this many view pixels or more says why.
    static constexpr int kUndoMessageDistance = 4;

    explicit PreLayoutScreen(QWidget *parent = nullptr);
    ~PreLayoutScreen() override;

    // Reads the wall (false when it does not exist), its nodes, grid, the
    // node model's capacity and overlap rule, the stored layout audio state
    // and the stored layout windows. The sources come from the source list
    // (the user's sources when none was set).
    bool loadWall(int wallId);
    void setSourceList(const QList<SourceInfo> &sources) { m_sources = sources; m_sourcesSet = true; }

    // Settings the creator may change after loading.
    void setWindowLimit(int limit) { m_windowLimit = limit; }
    void setNodeCapacity(qint64 capacity);
    void setCheckCapacity(bool on) { m_checkCapacity = on; }
    void setOverlapAllowed(bool on) { m_overlapAllowed = on; }
    void setFreeOpen(bool on) { m_freeOpen = on; }
    void setSubStreamFallback(bool on) { m_subStreamFallback = on; }
    void setNodeSliceRule(bool on) { m_nodeSliceRule = on ? 1 : 0; }
    void setOverlayMode(int mode) { m_overlayMode = mode; }

    // rect in wall pixels; false when refused (the operator was told why).
    bool openWindow(SourceInfo source, QRect rect, const char *fillStream, int size);
    // A dropped preview: rect is its global rectangle, the cursor where it
    // was let go (widget pixels).
    void dropSource(QRect rect, const char *fillStream, int size);
    void dropSourceAt(const QPoint &cursor, QRect rect, const char *fillStream, int size);
    bool replaceWindowSource(SourceInfo source, UnitWindow *window);
    void closeAllWindows();
    void clearAudioState();
    void updateAudioIcons();
    void reorderLevel(int windowId, bool toTop);
    bool setWindowStreamType(UnitWindow *window, int streamType);

    const PreLayoutGeometry &geometry() const { return m_geometry; }
    const PreLayoutCapacity &capacity() const { return m_capacity; }
    const QVector<WindowItem> &windows() const { return m_windows; }
    UnitWindow *windowById(int id) const;
    const SQLiteDB::AudioStateInfo &audioState() const { return m_audioState; }
    int audioMode() const { return m_audioMode; }
    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallID; }
    bool overlapAllowed() const { return m_overlapAllowed; }
    bool freeOpen() const { return m_freeOpen; }
    bool checkCapacity() const { return m_checkCapacity; }
    int windowLimit() const { return m_windowLimit; }
    bool nodeOnline(int index) const { return m_nodeOnline.value(index, 0) != 0; }
    // The rectangle a window returns to from the whole wall.
    QRect restoreRect(const UnitWindow *window) const { return m_restoreRects.value(window); }

signals:
    // After each change of the audio state.
    void signalWallAudioChange();
    void signalBackImageSetOK();

public slots:
    void onSetGrid(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect);
    void onUpdateDevState(QVector<DevNetState> &devsList);
    void onDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void onOpenllScreen(QWidget *w);
    void onClearScreen(QWidget *w);
    void onCleanAllScreen(QWidget *w);
    void onCallPreLayout(int wallType, int wallID);
    void onAudioChange(int wallType, int wallID, int audioEvent, int val);
    void onAudioModeChange(int wallType, int wallID, int val);
    void onWallAudioChange();

    // The windows' gestures; each acts on the sender.
    void onCloseOneWin();
    void onWinRectChange(int type);
    void onWinDoubleClicked();
    void onSelectWindow();
    void onWinLayerChanged(bool raise);
    void onWinSwitchSrc(QString name);
    void onAudioBtnClicked(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tell(const QString &text) const;
    // The picture of the wall fitted into the widget, its aspect kept.
    void layoutView();
    UnitWindow *createWindow(int id, const QRect &wallRect, int level, const SourceInfo &source);
    void connectWindow(UnitWindow *window);
    void disconnectWindow(UnitWindow *window);
    int indexOf(const UnitWindow *window) const;
    UnitWindow *senderWindow() const;
    bool overlapsOther(const QRect &rect, const UnitWindow *except) const;
    SourceInfo selectedSource() const;
    int defaultStreamType() const;
    QList<SourceInfo> sourceList() const;
    bool findSource(const QString &id, SourceInfo *out) const;
    void loadWindows();
    // Windows gone from the screen and the budget; the stored rows stay.
    void closeAllWindowsInMemory();
    // The stream a window of this source plays: the operator's default
    // stream for encoders and stream addresses, the main stream otherwise.
    int streamTypeFor(const SourceInfo &source) const;

    QVector<PreLayoutCapacity::Window> capacityWindows() const;
    static PreLayoutCapacity::Window capacityWindow(const UnitWindow *window);
    // The plain check, then with the fallback flag the sub-stream fallback;
    // the windows it names go to their sub streams.
    bool moveCapacity(const QRect &rect, UnitWindow *window);
    void switchToSubStream(const QVector<int> &ids);

    void saveWindow(int id, const QRect &rect, const SourceInfo &source, int level);
    void saveWindowRect(int id, const QRect &rect, int level);
    void saveLevels();
    void storeAudioStatus();
    void takeAudioSource(const SourceInfo &source, int windowId);

    int m_wallType = kSplicingWall;
    int m_wallID = -1;
    int m_windowLimit = kMaxWindowCount;
    bool m_checkCapacity = false;
    bool m_overlapAllowed = false;
    bool m_freeOpen = false;
    bool m_subStreamFallback = true;
    int m_overlayMode = 0;
    int m_nodeSliceRule = 1;
    int m_audioMode = 0;
    SQLiteDB::AudioStateInfo m_audioState{};
    QList<SourceInfo> m_sources;
    bool m_sourcesSet = false;
    QVector<int> m_nodeOnline;

    PreLayoutGeometry m_geometry;
    PreLayoutCapacity m_capacity{m_geometry};
    QVector<WindowItem> m_windows;
    QHash<const UnitWindow *, QRect> m_restoreRects;
};
