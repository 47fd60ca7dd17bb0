#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "db/windowinfo.h"
#include "net/devnetstate.h"
#include "walleditor/nodeloadmap.h"
#include "walleditor/screenaudio.h"
#include "walleditor/screenbackground.h"
#include "walleditor/screencapacity.h"
#include "walleditor/screenpainter.h"
#include "walleditor/screenpeercommands.h"
#include "walleditor/screenpointerinput.h"
#include "walleditor/screenwallmodes.h"
#include "walleditor/screenscenes.h"
#include "walleditor/screenwindoweditor.h"
#include "walleditor/screenwindowopener.h"
#include "walleditor/screenwindowrows.h"
#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/wallwidget.h"
#include "walleditor/windowitem.h"

class QLabel;
class ScreenBGImgClientManager;
class UnitWindow;
class WallCommandSender;

// The canvas of one splicing wall: the wall's decoder nodes laid out to the
// widget, the operator's windows (UnitWindow, one per open source) on it,
// the wall's grid, and the pixel rate each node decodes. Rectangles live in
// the wall's own pixel space (WallCanvasGeometry maps them to the widget);
// every change becomes commands to the wall's nodes through the canvas's
// WallCommandSender. The page creates one canvas per wall and hands it the
// wall's row with setWallInfo; the first resize opens the wall's stored
// windows, later ones only place them again. The canvas keeps the wall, its
// nodes and its windows; each of its sections is a helper it owns that works
// on it (ScreenWallModes, ScreenAudio, ScreenScenes, ScreenBackground,
// ScreenCapacity, ScreenPeerCommands, ScreenWindowOpener, ScreenWindowRows,
// ScreenWindowEditor, ScreenPointerInput, ScreenPainter), and its slots hand
// the work on to them. GUI thread.
class Screen : public WallWidget
{
    Q_OBJECT
public:
    static constexpr int kSplicingWall = 1;
    static constexpr int kStep = 2;
    static constexpr int kMaxWindowCount = 512;
    static constexpr int kMinWindowSide = 64;
    // A source that plays its sub sources in turn.
    static constexpr int kPollingSourceType = 92;
    // A wall shown as a source: it gets no window on the nodes.
    static constexpr int kWallSourceType = 91;
    static constexpr int kEncoderSourceType = 1;
    static constexpr int kRtspSourceType = 5;
    // The audio channel's events (onAudioChange).
    static constexpr int kAudioSwitch = 0;
    static constexpr int kAudioVolume = 1;
    static constexpr int kAudioMute = 2;

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // Loads the wall (once, right after construction): its settings, the
    // node capacity of its decoder model, its nodes, audio nodes and grid
    // cells, its background, the connections to the page's signals and the
    // managers, and a scene-polling plan stored as running.
    void setWallInfo(SQLiteDB::WallInfo info);
    virtual void getAudioState(SQLiteDB::AudioStateInfo *out);

    // The last selected window in list order, or -1.
    int getSelectedWindowId() const;
    // The first selected window: {id, left, top, width, height} of its wall
    // rectangle into out[0..4]; out untouched when none is selected.
    void getSelectedWindowRect(int *out) const;
    // Selects the window with the id (not raised, signalSelectWindow) and
    // deselects every other one.
    void selectWindow(int id);
    // The first known source with the id; false (out untouched) when none.
    bool findSource(const QString &id, SourceInfo *out) const;

    QRect wallToCanvas(const QRect &wallRect) const { return m_geometry.wallToCanvas(wallRect); }
    QRect canvasToWall(const QRect &canvasRect) const { return m_geometry.canvasToWall(canvasRect); }
    QRect alignRectToStep(const QRect &rect) const { return m_geometry.alignRectToStep(rect); }
    QRect alignRectToGrid(const QRect &rect) const { return m_geometry.alignRectToGrid(rect); }
    QRect getGridCellRect(int x, int y) const { return m_geometry.getGridCellRect(x, y); }
    // The smallest id from 0 up that no open window uses.
    int freeWindowId() const;

    // Opening a source in a window: the window count, the rectangle fitted
    // to the grid (or the step) and the margins, the source's size, overlap,
    // emptiness and the nodes' capacity are checked in turn, the first
    // refusal shown; then the window is made, placed, announced to the nodes
    // and the peers, stored, selected, and the wall's audio follows it when
    // the audio mode says so. The source's stream flag is written (the
    // user's source mode for encoder and RTSP sources, perhaps the sub
    // stream when the nodes are full). fillStream: a picture the new
    // window shows at once (a drag from a live preview).
    void openWindow(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize)
    {
        m_opener.open(source, rect, fillStream, fillStreamSize, true);
    }
    // The same at a rectangle the page names: aligned to the step only, no
    // grid and no margins, and no pushed stream restarted.
    void openWindowInRect(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize)
    {
        m_opener.open(source, rect, fillStream, fillStreamSize, false);
    }

    // The node-capacity checks over the canvas's loads and windows (see
    // NodeCapacityCheck); the window id of the two opening checks is not
    // used. Stream moves a check asks for are carried out with switchVideo.
    bool checkNodeCapacity(const SourceInfo &source, int /*windowId*/, const QRect &rect)
    {
        return m_capacity.checkOpen(source, rect);
    }
    int checkNodeCapacityWithFallback(SourceInfo *source, int /*windowId*/, const QRect &rect)
    {
        return m_capacity.checkOpenWithFallback(source, rect);
    }
    bool checkMoveCapacity(const QRect &rect, UnitWindow *window) { return m_capacity.checkMove(rect, window); }
    int checkMoveCapacityWithFallback(const QRect &rect, UnitWindow *window, int mode)
    {
        return m_capacity.checkMoveWithFallback(rect, window, mode);
    }
    int checkReplaceCapacityWithFallback(SourceInfo *source, UnitWindow *window)
    {
        return m_capacity.checkReplaceWithFallback(source, window);
    }
    bool releaseWindowLoad(UnitWindow *window)
    {
        m_capacity.release(window);
        return true;
    }
    // Before the window leaves the list.
    int restoreStreamsOnClose(UnitWindow *window)
    {
        m_capacity.restoreStreamsOnClose(window);
        return 0;
    }
    void findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2, QList<UnitWindow *> *out,
                           int stream) const
    {
        m_capacity.findWindowsInArea(rect, excludeId1, excludeId2, out, stream);
    }
    QStringList cellKeysInRect(const QRect &rect) const { return m_capacity.cellKeysInRect(rect); }
    QRect expandRectToNodes(const QRect &rect) const { return m_capacity.expandRectToNodes(rect); }
    // 0 when the source suits the rectangle (adjusted into out); otherwise
    // the refusal (SourceSizeCheck::Result), its message shown.
    int checkSourceSize(const QRect &in, QRect *out, const SourceInfo &source, int mode);
    // The window's row in the database; a window without a size is refused
    // with a message and not stored.
    void saveWindow(int windowId, const QRect &rect, const SourceInfo *source, int level)
    {
        m_rows.save(windowId, rect, source, level);
    }
    // The window plays the other stream: its source's flag, "switchvideo"
    // to the nodes and the peers, the stored stream type. Nothing when it
    // already plays that stream.
    bool switchVideo(UnitWindow *window, int stream);

    // The wall's audio state again from the database after a scene call:
    // marks only (the scene told the nodes), reported, its window selected.
    void refreshSceneAudio() { m_audio.refreshAfterScene(); }
    // The windows brought up to the wall's stored windows (after a scene
    // call, here or on a peer): a window that stays is moved, given its
    // new source or restacked only where its row differs, so it is neither
    // made again nor its preview restarted; rows without a window open one
    // (nothing sent, the nodes follow the scene), windows without a row
    // close; the loads are counted again. A window whose new source is a
    // polling source tells the nodes the sub source on now. False, leaving
    // the canvas as it is, before the first load or when the rows cannot be
    // read.
    bool refreshSceneWindow();
    // The source of the first selected window into out; out untouched when
    // none is selected.
    void getSelectedSourceInfo(SourceInfo *out) const;
    // The job cutting a background picture into one file per node (in
    // row-major node order): its finish(QList<QString>) is connected to
    // onProcessImageFinish; the canvas deletes the job and the files.
    void setBackgroundCutJob(QObject *job) { m_background.setCutJob(job); }
    // The spacing of scene calls (tests step its clock).
    SceneCallGuard &sceneCallGuard() { return m_scenes.guard(); }

    void resetNodeLoads() { m_capacity.loads().reset(); }
    void initNodeLoads() { m_capacity.loads().initNodes(m_wallNodeList); }
    // Audio marks after the wall's audio state; with sendOpen "openaudio".
    void updateAudioMarks(bool sendOpen) { m_audio.updateMarks(sendOpen); }
    void closeWallAudio() { m_audio.closeWall(); }

    void rebuildCanvasGeometry();
    void applyGrid(int standard, int mode, int rows, int cols, int templateWidth, int templateHeight,
                   QVector<QRect> &cells);
    void reloadWindows();
    void sendWindowCheck(const QVector<SQLiteDB::WindowInfo> &stored);
    void loadAudioState(bool announce) { m_audio.load(announce); }
    bool addWindowLoadForRect(const SourceInfo &source, const QRect &wallRect, int /*windowId*/)
    {
        m_capacity.add(source, wallRect);
        return true;
    }

    // Places a window that exists elsewhere (a stored row, a scene, a peer)
    // without any check; with send nonzero the wall's nodes get its
    // "openwindow" (not mirrored). A polling source previews the sub source
    // that is on while the window keeps the polling source.
    UnitWindow *createWindow(const QString &title, SQLiteDB::WindowInfo record, const SourceInfo *source, int send)
    {
        return m_opener.create(title, record, source, send);
    }
    bool addWindowLoad(const SourceInfo *source, int /*windowId*/, const QRect &wallRect)
    {
        if (source)
            m_capacity.add(*source, wallRect);
        return true;
    }
    bool moveWindowLoad(const QRect &wallRect, UnitWindow *window)
    {
        m_capacity.move(wallRect, window);
        return true;
    }
    bool changeWindowSourceLoad(const SourceInfo *source, UnitWindow *window)
    {
        m_capacity.changeSource(source, window);
        return true;
    }

    // Operations on open windows. Each runs all its checks first; a refusal
    // is shown and leaves the window, the nodes, the peers and the database
    // as they were.
    //
    // The window to the rectangle (wall pixels) the page names: not aligned
    // and not cut to the margins.
    void setWindowRect(UnitWindow *window, QRect rect) { m_editor.setRect(window, rect); }
    // The window shows the source instead (a polling source plays its sub
    // source on now), raised to the top, announced, stored and selected;
    // the wall's audio follows it when the audio mode says so. False when
    // refused or when the window already shows that source and stream.
    bool switchWindowSource(SourceInfo *source, UnitWindow *window, int level)
    {
        return m_editor.switchSource(source, window, level);
    }
    // Every window closed ("clearwindows" to the nodes and the peers), the
    // rows removed and the loads 0.
    void clearWindows();
    // Raises (or lowers) the window among the others: see WindowLevels.
    void setWindowLevel(int windowId, bool raise);
    // "top" or "bottom" to the nodes only.
    void sendLayerCommand(int windowId, bool raise);
    // "changewindow" to the nodes and the peers.
    void sendChangeWindow(QRect rect, int windowId);
    void storeWindowRect(int windowId, QRect rect, int level) { m_rows.storeRect(windowId, rect, level); }
    void storeWindowLevel(int windowId, int level) { m_rows.storeLevel(windowId, level); }
    // Every window's level in one transaction.
    void storeAllWindowLevels() { m_rows.storeAllLevels(); }
    // Where a window at `rect` that is not zoomed goes on a double-click
    // (ZoomTarget).
    void computeZoomTarget(int *state, QRect rect, QRect *target) const;
    // A source drag the page reports ended over the canvas (`rect` in
    // global coordinates): replaces the source of the window under the
    // pointer, or, with overlapping and the overlay mode on or over empty
    // canvas, opens the current source at the dragged rectangle.
    void openDraggedSource(QRect rect, char *fillStream, int fillStreamSize)
    {
        m_pointer.openDraggedSource(rect, fillStream, fillStreamSize);
    }

    // The node's online value as last reported (1 until a report says
    // otherwise), by its index in the wall's node list.
    int nodeOnline(int index) const { return m_nodeOnline.value(index, 1); }
    bool mousePressed() const { return m_pointer.pressed(); }
    bool mouseDragging() const { return m_pointer.dragging(); }
    QRect dragRect() const { return m_pointer.dragRect(); }
    QLabel *rubberBand() const { return m_rubberBand; }

    // Replaces the canvas's command sender (tests record what it sends); the
    // canvas owns it and gives it the wall's context.
    void setCommandSender(WallCommandSender *sender);
    WallCommandSender *commandSender() const { return m_sender; }

    const WallCanvasGeometry &geometry() const { return m_geometry; }
    const NodeLoadMap &nodeLoadMap() const { return m_capacity.loads(); }
    const QVector<WindowItem> &windows() const { return m_winVector; }
    const SQLiteDB::WallInfo &wallInfo() const { return m_wallInfo; }
    qint64 nodeCapacity() const { return m_nodeCapacity; }
    bool checkCapacity() const { return m_checkCapacity; }
    bool allowOverlap() const { return m_allowOverlap; }
    // The wall's audio mode as it is now (the page may have changed it since
    // the wall's row was read).
    int audioMode() const { return m_modes.audio(); }
    int freeOpenMode() const { return m_modes.freeOpen(); }
    int overlayMode() const { return m_modes.overlay(); }
    int kvmMode() const { return m_modes.kvm(); }
    int windowsLoaded() const { return m_windowsLoaded; }
    const QImage &backgroundImage() const { return m_background.image(); }
    QString backgroundImagePath() const { return m_background.path(); }

signals:
    // Every node got its piece of the background picture.
    void signalBackImageSetOK();
    // The nodes that got no piece (no readable file, or the upload failed),
    // once every upload has answered.
    void signalBackImageSetFailed(QStringList ips);
    // (wall id, wall type, window id, media URL of its source)
    void signalSelectWindow(int wallId, int wallType, int windowId, QString url);

public slots:
    // The page's commands.
    void onSetGrid(int wallType, int wallId, GridSettingData grid, QVector<QRect> &rects, QVector<MarkInfo> &marks);
    void onClearScreen(QWidget *page);
    void onCleanAllScreen(QWidget *page);
    void onOpenllScreen(QWidget *page);
    // The page's raise (nonzero) or lower button for the selected window.
    void onToTop(QWidget *page, int raise);
    void onStopPollScene(int wallType, int wallId);
    void onSetBackground(int wallType, int wallId, QString /*ip*/, QString picPath, QString clientPicPath)
    {
        if (isThisWall(wallType, wallId) && !m_scenes.guard().busy())
            m_background.set(picPath, clientPicPath);
    }
    void onClearBackground(int wallType, int wallId, QString /*ip*/)
    {
        if (isThisWall(wallType, wallId) && !m_scenes.guard().busy())
            m_background.clear();
    }
    void onCallScene(int wallType, int wallId, int sceneId)
    {
        if (isThisWall(wallType, wallId))
            m_scenes.call(sceneId);
    }
    void onApplyScene(int wallType, int wallId, int /*sceneId*/)
    {
        if (isThisWall(wallType, wallId))
            m_scenes.pushAll();
    }
    void onSaveScene(int wallType, int wallId, int sceneId)
    {
        if (isThisWall(wallType, wallId))
            m_scenes.save(sceneId);
    }
    void onDeleteScene(int wallType, int wallId, int sceneId)
    {
        if (isThisWall(wallType, wallId))
            m_scenes.remove(sceneId);
    }
    void onApplyPlan(int wallType, int wallId, int planId);
    void onDragSignalEnd(int wallType, int wallId, QRect rect, char *fillStream, int fillStreamSize);
    void onOpenAudio(int wallType, int wallId)
    {
        if (isThisWall(wallType, wallId))
            m_audio.openChosenSource();
    }
    void onAudioChange(int wallType, int wallId, int kind, int value)
    {
        if (isThisWall(wallType, wallId))
            m_audio.change(kind, value);
    }
    void onAudioModeChange(int wallType, int wallId, int mode)
    {
        if (isThisWall(wallType, wallId))
            m_modes.setAudio(mode);
    }
    void onFreeOpenModeChange(int wallType, int wallId, int mode)
    {
        if (isThisWall(wallType, wallId))
            m_modes.setFreeOpen(mode);
    }
    void onOpenOverlayModeChange(int wallType, int wallId, int mode)
    {
        if (isThisWall(wallType, wallId))
            m_modes.setOverlay(mode);
    }
    void onOpenWindowKvmModeChange(int wallType, int wallId, int mode)
    {
        if (isThisWall(wallType, wallId))
            m_modes.setKvm(mode);
    }
    void onAddWindow(int wallType, int wallId, int type, int left, int top, int width, int height);
    void onCallPreLayout(int wallType, int wallId);
    // Reports the audio state to the page (any wall).
    void onWallAudioChange() { m_audio.report(); }
    // The managers' reports.
    void onRunPollScene(int wallType, int wallId, int sceneId);
    void onUpdateDevState(const QVector<DevNetState> &states);
    void onPollSource(const QString &pollingSourceId, const QString &subSourceId)
    {
        m_scenes.showPolledSource(pollingSourceId, subSourceId);
    }
    void onSetBGImageResult(QString ip, int error) { m_background.uploadResult(ip, error); }
    void onProcessImageFinish(QList<QString> jpgList) { m_background.piecesReady(jpgList); }
    // The management peers' wall commands.
    void onOpenWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.openWindow(obj);
    }
    void onCloseWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.closeWindow(obj);
    }
    void onChangeWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.changeWindow(obj);
    }
    void onClearWindowsProcess(QJsonObject & /*obj*/, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.clearWindows();
    }
    void onSwitchVideoProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.switchVideo(obj);
    }
    void onSyncUpdateWinLevelProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_peers.setWindowLevel(obj);
    }
    void onAdjustAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_audio.peerAdjust(obj);
    }
    void onOpenAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_audio.peerOpen(obj);
    }
    void onCloseAudioProcess(QJsonObject & /*obj*/, int wallType, int wallId, const QString & /*ip*/)
    {
        if (isThisWall(wallType, wallId))
            m_audio.peerClose();
    }
    void onCallSceneProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip);
    void onThirdCallSceneProcess(QJsonObject &obj, int wallType, int wallId, QString ip);
    void onWinNotityMenuShow(int x, int y, bool isShow);
    // A diagnostic line on the pointer and the canvas's place on screen.
    void onTimeout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Whether a shown window lies over the rectangle.
    bool isUnderWindow(const QRect &r) const { return m_painter.isUnderWindow(r); }
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override { m_pointer.drop(event); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    // The windows' gestures.
    void onWinRectChange(int kind);
    void onWinDoubleClicked();
    void onCloseOneWin();
    void onSelectWindow();
    void onAudioBtnClicked(bool on);
    void onWinLayerChanged(bool raise);
    void onWinSwitchSrc(QString srcName);

private:
    friend class ScreenAudio;
    friend class ScreenBackground;
    friend class ScreenCapacity;
    friend class ScreenPainter;
    friend class ScreenPeerCommands;
    friend class ScreenPointerInput;
    friend class ScreenScenes;
    friend class ScreenWindowEditor;
    friend class ScreenWindowOpener;
    friend class ScreenWindowRows;

    void configureSender();
    void attachSender();
    void onScenePushFinished(bool readsOk) { m_scenes.pushFinished(readsOk); }
    // The window shows the source: title, sub sources and preview (a
    // polling source plays its sub source on now); what it plays.
    SourceInfo showSourceOn(UnitWindow *window, const SourceInfo &source);
    void placeWindowAt(UnitWindow *window, const QRect &wallRect, bool resetZoom);
    void removeWindowAt(int index);
    void connectWallSignals();
    void disconnectAll();
    void connectWindow(UnitWindow *window);
    // The known sources (the user's, kept by the device poller).
    QList<SourceInfo> sourceList() const;
    bool isThisWall(int wallType, int wallId) const { return wallType == m_wallType && wallId == m_wallID; }
    // What a window of the source plays and sends: for a polling source the
    // sub source on now (else its first), with the source's stream flag.
    SourceInfo playRecordFor(const SourceInfo &source, std::vector<SourceInfo> *subSources) const;
    UnitWindow *windowById(int id) const;
    void refuse(const QString &text);
    // The stream a new source plays by the user's source mode (encoder and
    // RTSP sources; others their main stream).
    static void applyStreamChoice(SourceInfo *source);
    int levelOf(const UnitWindow *window) const;
    int indexOf(const UnitWindow *window) const;
    void disconnectWindow(UnitWindow *window);

    QLabel *m_rubberBand;
    bool m_multicastSend = true;
    int m_stepX = kStep;
    int m_stepY = kStep;
    int m_maxWindowCount = kMaxWindowCount;
    qint64 m_nodeCapacity = 0;
    bool m_checkCapacity = false;
    bool m_allowOverlap = false;
    bool m_subStreamFallback = true;
    int m_windowsLoaded = 0;
    int m_nodeType = 0;
    int m_protocol = 0;
    SQLiteDB::WallInfo m_wallInfo{};
    QVector<SQLiteDB::WallAudioNodeInfo> m_audioNodeList;
    QVector<SQLiteDB::WallNodeInfo> m_wallNodeList;
    // Each node's online value (1 online) as the status poller reports it.
    QVector<int> m_nodeOnline;
    // Cells, seams, grid lines, canvas size and edges.
    WallCanvasGeometry m_geometry;
    QVector<WindowItem> m_winVector;
    int m_checkSourceSize = 0;
    int m_minWindowWidth = kMinWindowSide;
    int m_minWindowHeight = kMinWindowSide;
    ScreenBGImgClientManager *m_bgImgClientManager;

    WallCommandSender *m_sender;
    QVector<QMetaObject::Connection> m_connections;

    // Last: they only keep a reference to the canvas when made, and go first.
    ScreenWallModes m_modes{*this};
    ScreenAudio m_audio{*this};
    ScreenScenes m_scenes{*this};
    ScreenBackground m_background{*this};
    ScreenCapacity m_capacity{*this};
    ScreenPeerCommands m_peers{*this};
    ScreenWindowOpener m_opener{*this};
    ScreenWindowRows m_rows{*this};
    ScreenWindowEditor m_editor{*this};
    ScreenPointerInput m_pointer{*this};
    ScreenPainter m_painter{*this};
};
