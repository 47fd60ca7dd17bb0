/*
 * Carries out what happens on one wall's canvas: loading the wall, wiring its signals, keeping the
 * list of windows and passing gestures, scene calls and peer commands to the helpers. Loading
 * fills the wall's fields, geometry, node list, loads and sender before the signals are connected,
 * because the slots work on all of these. The first effective resize then opens the stored
 * windows, and later ones place them again from their wall rectangles. The slots and helpers share
 * m_winVector, m_geometry and m_sender. Signals that carry a wall type and id are checked against
 * this wall before anything is done.
 */
#include "walleditor/screen.h"

#include <algorithm>
#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/jsonhelpers.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/planinfo.h"
#include "db/sourceplantable.h"
#include "db/wallgridtable.h"
#include "db/wallplantable.h"
#include "db/wallwindowtable.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "overlays/screenbgimgclientmanager.h"
#include "sync/sourcepollservice.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "sync/wallplanservice.h"
#include "video/pushstreammanager.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/wallnodeprofile.h"
#include "walleditor/windowlevels.h"
#include "walleditor/zoomtarget.h"

namespace {

// The alpha of 80 out of 255 makes the band about 31 % opaque, so the windows beneath a drag stay
// visible.
const QColor kRubberBandColour(0, 110, 255, 80);

} // namespace

// Leaves the canvas usable without a wall. The background result is connected here and recorded in
// m_connections, so the load drops this connection and makes it again instead of doubling it. The
// helpers are already constructed when the body runs, so m_painter can be used in it.
Screen::Screen(QWidget *parent)
    : WallWidget(parent),
      m_rubberBand(new QLabel(this)),
      m_bgImgClientManager(ScreenBGImgClientManager::getInstance()),
      m_sender(new WallCommandSender(this))
{
    m_wallType = kSplicingWall;
    // The steps go into the geometry before a wall or a canvas size does, so rectangles aligned
    // later use them.
    m_geometry.setSteps(m_stepX, m_stepY);
    m_sender->setMulticastSend(m_multicastSend);
    attachSender();
    setAcceptDrops(true);
    m_connections << connect(m_bgImgClientManager, &ScreenBGImgClientManager::signalResult, this,
                             &Screen::onSetBGImageResult);
    QPalette palette = m_rubberBand->palette();
    palette.setColor(QPalette::All, QPalette::Window, kRubberBandColour);
    m_rubberBand->setPalette(palette);
    // A label does not fill itself with the palette's window colour unless this is on; without it
    // the band would have no colour.
    m_rubberBand->setAutoFillBackground(true);
    m_rubberBand->hide();
    setObjectName(QStringLiteral("Screen"));
    // The shared icons are set up before the painter loads its own.
    initAppIcons();
    m_painter.loadIcons();
}

// The body runs before the helpers, which are members, are destroyed. QObject would cut the
// remaining connections only after that, so they are cut here and no manager's signal can reach a
// slot whose helper is gone. The windows are disconnected first because deleteLater keeps them
// alive for a while.
Screen::~Screen()
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        disconnectWindow(item.window);
        item.window->deleteLater();
    }
    m_winVector.clear();
    disconnectAll();
}

// --- loading a wall ---------------------------------------------------------

void Screen::setWallInfo(SQLiteDB::WallInfo info)
{
    // The order of the load matters: the geometry takes the wall before its nodes and grid cells,
    // the loads need the node list, and the sender needs the sizes the geometry has worked out.
    // The windows are not opened here but by the first resize, when a canvas size is known.
    m_wallInfo = info;
    m_wallID = info.id;
    m_audio.clear(info.id);

    m_nodeType = info.node_type;
    m_geometry.setWall(info);
    m_protocol = info.protocol;

    // The decoder model decides the limits: how much a node may decode, whether that is checked at
    // all, whether windows may overlap, and whether the stored opening modes are kept.
    const WallNodeProfile profile = WallNodeProfile::forNodeType(m_nodeType);
    m_modes.load(info, profile.keepsOpenModes);
    m_nodeCapacity = profile.nodeCapacity;
    m_checkCapacity = profile.checkCapacity;
    m_allowOverlap = profile.allowOverlap;
    m_checkSourceSize = 1;
    m_minWindowWidth = kMinWindowSide;
    m_minWindowHeight = kMinWindowSide;

    m_audioNodeList.clear();
    SQLiteDB::WallAudioNodeTable().getList(m_wallID, m_audioNodeList);
    m_wallNodeList.clear();
    SQLiteDB::WallNodeTable().getWallNodeList(m_wallID, m_wallNodeList);
    m_geometry.setNodes(m_wallNodeList);
    // Each node counts as online until a report says otherwise. The vector gets the length of the
    // node list because both are read with the same index.
    m_nodeOnline.fill(1, m_wallNodeList.size());
    // Reports that came before this canvas existed are taken over here, so a node known to be
    // offline is not shown as online until the next report.
    const QVector<DevNetState> known = DevsMantain::getInstance()->knownStates();
    for (int i = 0; i < m_wallNodeList.size(); ++i) {
        for (const DevNetState &state : known) {
            // The addresses are fixed character arrays, so the comparison is bounded by the
            // array's size. The first state that matches a node settles it.
            if (qstrncmp(state.ip, m_wallNodeList.at(i).ip, sizeof state.ip) == 0) {
                m_nodeOnline[i] = state.online;
                break;
            }
        }
    }

    QVector<SQLiteDB::WallGridRect> stored;
    SQLiteDB::WallGridTable().getList(m_wallID, stored);
    m_geometry.setStoredGridCells(stored);

    // Loads left from an earlier wall go first, then the entries are set up from the node list
    // read above.
    m_capacity.loads().clear();
    resetNodeLoads();
    initNodeLoads();

    configureSender();
    m_background.load();
    // Connected before a stored plan is started below, so that the steps the plan service reports
    // find their slot in place.
    connectWallSignals();

    QVector<SQLiteDB::PlanInfo> plans;
    SQLiteDB::WallPlanTable table;
    table.Get_StartPlanInfo(m_wallID, plans);
    // When several plans are stored as started, only the first one is run.
    if (!plans.isEmpty()) {
        QVector<SQLiteDB::PlanSceneInfo> steps;
        table.Get_PlanScenes(m_wallID, plans.first().id, steps);
        WallPlanService::instance()->startWallPlan(m_wallType, m_wallID, plans.first().id, steps);
    }
}

// Hands the sender its whole context in one go. It runs at the end of a load and after the sender
// is replaced, so a new field the sender depends on belongs here; a grid change updates only the
// total size, in applyGrid.
void Screen::configureSender()
{
    m_sender->setWallId(m_wallID);
    m_sender->setProtocol(m_protocol);
    m_sender->setMulticastSend(m_multicastSend);
    m_sender->setWallNodeList(m_wallNodeList);
    m_sender->setAudioNodeList(m_audioNodeList);
    m_sender->setWallSize(m_geometry.wallWidth(), m_geometry.wallHeight());
    m_sender->setGridTotalSize(m_geometry.gridTotalWidth(), m_geometry.gridTotalHeight());
}

void Screen::setCommandSender(WallCommandSender *sender)
{
    // Passing the current sender again must do nothing, since the next step deletes the old one
    // and would leave the canvas with a dangling pointer.
    if (!sender || sender == m_sender)
        return;
    delete m_sender;
    m_sender = sender;
    m_sender->setParent(this);
    // The connection to the old sender went with it, so the new one is attached and then given the
    // wall's context, which it does not have yet.
    attachSender();
    configureSender();
}

void Screen::attachSender()
{
    // Not recorded in m_connections: it belongs to the sender, not to the loaded wall, and has to
    // outlast disconnectAll when a wall is loaded.
    connect(m_sender, &WallCommandSender::signalScenePushFinished, this, &Screen::onScenePushFinished);
}

void Screen::connectWallSignals()
{
    // A second load must not answer every command twice.
    disconnectAll();
    // Each connection made below is appended to this list. One left out would survive
    // disconnectAll, and its slot would run twice after a second load.
    auto &c = m_connections;
    c << connect(m_bgImgClientManager, &ScreenBGImgClientManager::signalResult, this, &Screen::onSetBGImageResult);
    c << connect(this, &WallWidget::signalSetWallGrid, this, &Screen::onSetGrid);
    c << connect(this, &WallWidget::signalCleanScreen, this, &Screen::onClearScreen);
    c << connect(this, &WallWidget::signalCleanAllScreen, this, &Screen::onCleanAllScreen);
    c << connect(this, &WallWidget::signalOpenAllScreen, this, &Screen::onOpenllScreen);
    c << connect(this, &WallWidget::signalToTop, this, &Screen::onToTop);
    c << connect(this, &WallWidget::signalStopPollScenes, this, &Screen::onStopPollScene);
    c << connect(this, &WallWidget::signalSetBackground, this, &Screen::onSetBackground);
    c << connect(this, &WallWidget::signalClearBackground, this, &Screen::onClearBackground);
    c << connect(this, &WallWidget::signalCallScene, this, &Screen::onCallScene);
    c << connect(this, &WallWidget::signalApplyScene, this, &Screen::onApplyScene);
    c << connect(this, &WallWidget::signalSaveScene, this, &Screen::onSaveScene);
    c << connect(this, &WallWidget::signalDeleteScene, this, &Screen::onDeleteScene);
    c << connect(this, &WallWidget::signalApplyPlan, this, &Screen::onApplyPlan);
    c << connect(this, &WallWidget::signalDragSignalEnd, this, &Screen::onDragSignalEnd);
    c << connect(this, &WallWidget::signalOpenAudio, this, &Screen::onOpenAudio);
    c << connect(this, &WallWidget::signalAudioChange, this, &Screen::onAudioChange);
    c << connect(this, &WallWidget::signalAudioModeChange, this, &Screen::onAudioModeChange);
    c << connect(this, &WallWidget::signalFreeOpenModeChange, this, &Screen::onFreeOpenModeChange);
    c << connect(this, &WallWidget::signalOpenOverlayModeChange, this, &Screen::onOpenOverlayModeChange);
    c << connect(this, &WallWidget::signalOpenWindowKvmModeChange, this, &Screen::onOpenWindowKvmModeChange);
    c << connect(this, &WallWidget::signalAddWindow, this, &Screen::onAddWindow);
    c << connect(this, &WallWidget::signalCallPreLayout, this, &Screen::onCallPreLayout);

    // These services are shared by the whole program, so every canvas hears them. The plan step is
    // filtered by wall type and id, while the device states are matched by node address.
    c << connect(WallPlanService::instance(), &WallPlanService::signalUpdateWindow, this, &Screen::onRunPollScene);
    c << connect(DevsMantain::getInstance(), &DevsMantain::updateDevsState, this, &Screen::onUpdateDevState);
    c << connect(SourcePollService::instance(), &SourcePollService::signalUpdateState, this,
                 &Screen::onPollSource);

    SyncTcpJsonDataProcManager *peers = SyncTcpJsonDataProcManager::getInstance();
    using P = SyncTcpJsonDataProcManager;
    c << connect(peers, &P::signalOpenWindowProcess, this, &Screen::onOpenWindowProcess);
    c << connect(peers, &P::signalCloseWindowProcess, this, &Screen::onCloseWindowProcess);
    c << connect(peers, &P::signalChangeWindowProcess, this, &Screen::onChangeWindowProcess);
    c << connect(peers, &P::signalClearWindowsProcess, this, &Screen::onClearWindowsProcess);
    c << connect(peers, &P::signalSwitchVideoProcess, this, &Screen::onSwitchVideoProcess);
    c << connect(peers, &P::signalSyncUpdateWinLevelProcess, this, &Screen::onSyncUpdateWinLevelProcess);
    c << connect(peers, &P::signalAdjustAudioProcess, this, &Screen::onAdjustAudioProcess);
    c << connect(peers, &P::signalOpenAudioProcess, this, &Screen::onOpenAudioProcess);
    c << connect(peers, &P::signalCloseAudioProcess, this, &Screen::onCloseAudioProcess);
    c << connect(peers, &P::signalCallSceneProcess, this, &Screen::onCallSceneProcess);

    c << connect(ThirdDataManager::getInstance(), &ThirdDataManager::signalThirdCallSceneProcess, this,
                 &Screen::onThirdCallSceneProcess);
    // The one connection here whose receiver is not the canvas: a selection tells the push stream
    // manager which window and media URL are meant.
    c << connect(this, &Screen::signalSelectWindow, PushStreamManager::getInstance(),
                 &PushStreamManager::onGetStreamInfo);
}

// Cuts what the constructor and connectWallSignals recorded. The connections to the windows and to
// the sender are not in the list and stay; disconnectWindow and the sender's own deletion end
// those.
void Screen::disconnectAll()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

// --- queries ----------------------------------------------------------------

void Screen::getAudioState(SQLiteDB::AudioStateInfo *out)
{
    if (out)
        *out = m_audio.state();
}

int Screen::getSelectedWindowId() const
{
    int id = -1;
    for (const WindowItem &item : m_winVector) {
        if (item.window->m_selected)
            id = item.window->m_winId;
    }
    return id;
}

void Screen::getSelectedWindowRect(int *out) const
{
    if (!out)
        return;
    for (const WindowItem &item : m_winVector) {
        const UnitWindow *w = item.window;
        if (w->m_selected) {
            out[0] = w->m_winId;
            out[1] = w->m_wallRect.x();
            out[2] = w->m_wallRect.y();
            out[3] = w->m_wallRect.width();
            out[4] = w->m_wallRect.height();
            return;
        }
    }
}

void Screen::getSelectedSourceInfo(SourceInfo *out) const
{
    if (!out)
        return;
    for (const WindowItem &item : m_winVector) {
        if (item.window->m_selected) {
            *out = item.window->m_sourceInfo;
            return;
        }
    }
}

void Screen::selectWindow(int id)
{
    // The whole list is walked even after the match, because the other windows have to lose their
    // selection. An id that no window has therefore deselects everything and emits nothing.
    for (const WindowItem &item : qAsConst(m_winVector)) {
        UnitWindow *w = item.window;
        if (w->m_winId == id) {
            w->setSelected(true, false);
            emit signalSelectWindow(m_wallID, m_wallType, id, fieldText(w->m_sourceInfo.media_url));
        } else {
            w->setSelected(false, false);
        }
    }
}

QList<SourceInfo> Screen::sourceList() const
{
    return DevsMantain::getInstance()->userSources();
}

bool Screen::findSource(const QString &id, SourceInfo *out) const
{
    // The list is held in a local variable because the result points into it; the record is copied
    // to out before the list goes away.
    const QList<SourceInfo> sources = sourceList();
    const SourceInfo *found = findSourceById(sources, id);
    if (found && out)
        *out = *found;
    return found;
}

int Screen::freeWindowId() const
{
    // With n windows, n + 1 slots always leave one free, so the search below cannot run off the
    // end. Ids 0, 1 and 3 give four slots with slot 2 free, so 2 is returned; ids 0, 1 and 2 give
    // 3.
    QVector<bool> used(m_winVector.size() + 1, false);
    for (const WindowItem &item : m_winVector) {
        const int id = item.window->m_winId;
        // An id beyond the slots cannot be the smallest free one and is passed over: with ids 0
        // and 7 there are three slots, only slot 0 is taken, and the result is 1.
        if (id >= 0 && id < used.size())
            used[id] = true;
    }
    return int(std::find(used.begin(), used.end(), false) - used.begin());
}

UnitWindow *Screen::windowById(int id) const
{
    for (const WindowItem &item : m_winVector) {
        if (item.window->m_winId == id)
            return item.window;
    }
    return nullptr;
}

int Screen::indexOf(const UnitWindow *window) const
{
    for (int i = 0; i < m_winVector.size(); ++i) {
        if (m_winVector.at(i).window == window)
            return i;
    }
    return -1;
}

int Screen::levelOf(const UnitWindow *window) const
{
    // A window that is not in the list gets level 0, so the result alone does not tell whether the
    // window is known.
    const int i = indexOf(window);
    return i < 0 ? 0 : m_winVector.at(i).level;
}

// --- geometry, grid, nodes and reload ---------------------------------------

void Screen::resizeEvent(QResizeEvent *event)
{
    qDebug() << "old:" << event->oldSize() << "; new:" << event->size();
    // The cells are rebuilt before the windows are placed, since wallToCanvas maps through them.
    // When the geometry reports nothing to do, only the base class sees the event.
    if (m_geometry.setCanvasSize(event->size().width(), event->size().height())) {
        rebuildCanvasGeometry();
        reloadWindows();
    }
    WallWidget::resizeEvent(event);
}

void Screen::rebuildCanvasGeometry()
{
    m_geometry.rebuild();
}

void Screen::applyGrid(int standard, int mode, int rows, int cols, int templateWidth, int templateHeight,
                       QVector<QRect> &cells)
{
    m_geometry.applyGrid(standard, mode, rows, cols, templateWidth, templateHeight, cells);
    // The totals are read after the geometry has taken the new grid, so the sender does not keep
    // those of the old one.
    m_sender->setGridTotalSize(m_geometry.gridTotalWidth(), m_geometry.gridTotalHeight());
    if (m_geometry.canvasWidth() > 0 && m_geometry.canvasHeight() > 0)
        resize(m_geometry.canvasWidth(), m_geometry.canvasHeight());
    // A resize to the size the widget already has brings no event, so the repaint is asked for
    // explicitly to show the new grid lines.
    update();
}

void Screen::onSetGrid(int wallType, int wallId, GridSettingData grid, QVector<QRect> &rects,
                       QVector<MarkInfo> &marks)
{
    // A layout for matrices only does not divide a splicing wall.
    if (grid.wall_type == 1 || !isThisWall(wallType, wallId))
        return;
    // A template side below 1 falls back to the default, so 0 becomes kDefaultGridWidth while 960
    // stays 960. The corrected values are used for the canvas, the wall record and the database
    // alike.
    const int tw = grid.grid_tw < 1 ? WallCanvasGeometry::kDefaultGridWidth : grid.grid_tw;
    const int th = grid.grid_th < 1 ? WallCanvasGeometry::kDefaultGridHeight : grid.grid_th;
    QVector<SQLiteDB::WallGridRect> stored;
    stored.reserve(rects.size());
    for (const QRect &r : qAsConst(rects))
        stored.append(SQLiteDB::WallGridRect{m_wallID, r.x(), r.y(), r.width(), r.height()});

    // applyGrid takes its cells by a non-const reference, so it works on a copy. The page's own
    // list, from which the stored rows were made above, stays as it was given.
    QVector<QRect> cells = rects;
    applyGrid(grid.grid_standard, grid.grid_mode, grid.grid_row, grid.grid_col, tw, th, cells);
    // The record in memory follows the database row written next, so wallInfo() shows the grid in
    // force without reading the wall again.
    m_wallInfo.grid_standard = grid.grid_standard;
    m_wallInfo.grid_mode = grid.grid_mode;
    m_wallInfo.grid_row = grid.grid_row;
    m_wallInfo.grid_col = grid.grid_col;
    m_wallInfo.grid_tw = tw;
    m_wallInfo.grid_th = th;
    SQLiteDB::WallTable().updateGrid(m_wallID, grid.grid_standard, grid.grid_mode, grid.grid_row, grid.grid_col, tw,
                                     th);
    SQLiteDB::WallGridTable().inserDataList(m_wallID, stored);

    // Labels are the nodes' own: the peers get none.
    if (WallNodeProfile::forNodeType(m_nodeType).drawsLabels) {
        // The old labels are cleared before the new ones are set, so none from the previous layout
        // stays behind.
        m_sender->sendClearOsdLabel();
        m_sender->sendSetOsdLabel(marks);
    }
}

void Screen::onUpdateDevState(const QVector<DevNetState> &states)
{
    bool changed = false;
    for (const DevNetState &state : states) {
        for (int i = 0; i < m_wallNodeList.size(); ++i) {
            if (qstrncmp(state.ip, m_wallNodeList.at(i).ip, sizeof state.ip) != 0)
                continue;
            // States that match what is already held cause no repaint, so regular polling without
            // a change costs no painting.
            if (m_nodeOnline.value(i, 1) != state.online) {
                m_nodeOnline[i] = state.online;
                changed = true;
            }
            break;
        }
    }
    if (changed)
        update();
}

void Screen::sendWindowCheck(const QVector<SQLiteDB::WindowInfo> &stored)
{
    m_sender->sendCheck(stored);
}

void Screen::reloadWindows()
{
    // Once the windows are open, each canvas rectangle is worked out again from the wall rectangle
    // and not from the previous canvas one. Rounding therefore does not add up over many resizes.
    if (m_windowsLoaded) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            UnitWindow *w = item.window;
            const QRect r = wallToCanvas(w->m_wallRect);
            w->setGeometry(r);
            w->m_canvasRect = r;
        }
        return;
    }
    // Only on the first run. If a plan is already running, the mask is raised after the windows
    // have been opened, so that it ends up above them.
    m_opener.openStored();
    if (WallPlanService::instance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    m_windowsLoaded = 1;
}

// --- the windows on the canvas ----------------------------------------------
// What the helpers build on: a window shown, placed, restacked, closed.

SourceInfo Screen::playRecordFor(const SourceInfo &source, std::vector<SourceInfo> *subSources) const
{
    // A source that is not a polling source plays itself, and subSources is left untouched. For a
    // polling source the choice runs from the sub source the service reports, to the first stored
    // one, to the polling source itself when it has no sub sources.
    SourceInfo play = source;
    if (source.type != kPollingSourceType)
        return play;
    QList<SourceInfo> list;
    SQLiteDB::SourcePlanTable().getSubSourceList(source.id, list);
    if (subSources)
        subSources->assign(list.begin(), list.end());
    SourceInfo current;
    // Zeroed so that an empty id afterwards shows that the service filled in no source, even if
    // its call succeeded.
    std::memset(&current, 0, sizeof current);
    if (SourcePollService::instance()->getCurrentSource(fieldText(source.id), &current) && current.id[0])
        play = current;
    else if (!list.isEmpty())
        play = list.first();
    // The stream flag belongs to the window's source, not to the sub source's record, so it
    // replaces whatever that record holds.
    play.stream_type = source.stream_type;
    return play;
}

void Screen::applyStreamChoice(SourceInfo *source)
{
    if (!source)
        return;
    // The result is 0 or 1 whatever the mode's number: an encoder source under source mode 2 gets
    // 1, and a polling source gets 0 under every mode.
    const bool choosesStream = source->type == kEncoderSourceType || source->type == kRtspSourceType;
    source->stream_type = choosesStream && UIData::getInstance()->m_sourceMode != 0 ? 1 : 0;
}

SourceInfo Screen::showSourceOn(UnitWindow *window, const SourceInfo &source)
{
    // The title gets the source itself and the preview gets the record that is played. For a
    // polling source these differ: the window stays tied to the polling source while its picture
    // changes.
    window->updateSourceTitle(source);
    window->m_subSourceList.clear();
    std::vector<SourceInfo> subSources;
    const SourceInfo play = playRecordFor(source, &subSources);
    window->m_subSourceList = std::move(subSources);
    window->updatePreviewStream(play);
    return play;
}

// Keeps the widget's geometry, m_canvasRect and m_wallRect in step; setting one of them alone
// would let a later resize move the window back. With resetZoom false the zoom state stays as it
// is. Nothing is checked, sent or stored here.
void Screen::placeWindowAt(UnitWindow *window, const QRect &wallRect, bool resetZoom)
{
    const QRect canvasRect = wallToCanvas(wallRect);
    window->setGeometry(canvasRect);
    if (resetZoom)
        window->m_zoomState = ZoomTarget::kNormal;
    window->m_wallRect = wallRect;
    window->updateWinAttr();
    window->m_canvasRect = canvasRect;
}

// Needs a valid index, and moves every later window down by one, so indexes held by a caller go
// stale. The node command, the database row and the load are left to the caller.
void Screen::removeWindowAt(int index)
{
    UnitWindow *window = m_winVector.at(index).window;
    disconnectWindow(window);
    // Deletion is deferred because the window may be the very object whose signal is being
    // handled, as with its own close button.
    window->deleteLater();
    m_winVector.remove(index);
}

// These connections are kept out of m_connections because windows come and go while the wall
// stays. Each line has its counterpart in disconnectWindow, and the two have to be changed
// together.
void Screen::connectWindow(UnitWindow *window)
{
    connect(window, &UnitWindow::windowRectChange, this, &Screen::onWinRectChange);
    connect(window, &UnitWindow::signalDoubleClicked, this, &Screen::onWinDoubleClicked);
    connect(window, &UnitWindow::signalClose, this, &Screen::onCloseOneWin);
    connect(window, &UnitWindow::signalWindowSelect, this, &Screen::onSelectWindow);
    connect(window, &UnitWindow::signalAudioClicked, this, &Screen::onAudioBtnClicked);
    connect(window, &UnitWindow::signalLayerChange, this, &Screen::onWinLayerChanged);
    connect(window, &UnitWindow::signalSwitchSource, this, &Screen::onWinSwitchSrc);
}

void Screen::disconnectWindow(UnitWindow *w)
{
    disconnect(w, &UnitWindow::windowRectChange, this, &Screen::onWinRectChange);
    disconnect(w, &UnitWindow::signalDoubleClicked, this, &Screen::onWinDoubleClicked);
    disconnect(w, &UnitWindow::signalClose, this, &Screen::onCloseOneWin);
    disconnect(w, &UnitWindow::signalWindowSelect, this, &Screen::onSelectWindow);
    disconnect(w, &UnitWindow::signalAudioClicked, this, &Screen::onAudioBtnClicked);
    disconnect(w, &UnitWindow::signalLayerChange, this, &Screen::onWinLayerChanged);
    disconnect(w, &UnitWindow::signalSwitchSource, this, &Screen::onWinSwitchSrc);
}

void Screen::refuse(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

int Screen::checkSourceSize(const QRect &in, QRect *out, const SourceInfo &source, int mode)
{
    // Built anew for each call, so it works with the geometry and the minimum sides as they are
    // now.
    const int result = SourceSizeCheck(m_geometry, m_minWindowWidth, m_minWindowHeight).check(in, out, source, mode);
    switch (result) {
    case SourceSizeCheck::NoSourceSize:
        refuse(tr("信源分辨率不能为空"));
        break;
    case SourceSizeCheck::SourceTooSmall:
        refuse(tr("信源分辨率太小"));
        break;
    case SourceSizeCheck::PieceTooSmall:
        refuse(tr("替换失败，替换后单节点窗口信源大小须大于64"));
        break;
    default:
        break;
    }
    return result;
}

bool Screen::switchVideo(UnitWindow *window, int stream)
{
    // No window, or a window already on that stream, counts as success: nothing is sent and the
    // caller carries on.
    if (!window || window->m_sourceInfo.stream_type == stream)
        return true;
    SourceInfo source = window->m_sourceInfo;
    source.stream_type = stream;
    window->updateSourceTitle(source);
    m_sender->sendSwitchVideo(window->m_winId, stream);
    return true;
}

void Screen::sendLayerCommand(int windowId, bool raise)
{
    if (raise)
        m_sender->sendTop(windowId);
    else
        m_sender->sendBottom(windowId);
}

void Screen::sendChangeWindow(QRect rect, int windowId)
{
    m_sender->sendChangeWindow(windowId, rect);
}

void Screen::setWindowLevel(int windowId, bool raise)
{
    if (m_winVector.isEmpty())
        return;
    // The widget is looked up before the levels change. When setLevel reports false, neither the
    // widget order nor the mask is touched.
    UnitWindow *window = windowById(windowId);
    if (!WindowLevels::setLevel(m_winVector, windowId, raise,
                                [](const WindowItem &item) { return item.window->m_winId; }))
        return;
    if (window) {
        if (raise)
            window->raise();
        else
            window->lower();
    }
    // Raising a window puts it above its siblings, the polling mask included, so the mask is
    // brought back to the top while a plan runs.
    if (m_planRunning)
        raisePollingMask();
    for (const WindowItem &item : qAsConst(m_winVector))
        qDebug("id:%d, level:%d \n", item.window->m_winId, item.level);
}

void Screen::computeZoomTarget(int *state, QRect rect, QRect *target) const
{
    ZoomTarget::compute(m_geometry, rect, state, target);
}

void Screen::clearWindows()
{
    // Windows, rows and loads go together here. The wall's audio and the pushed streams are not
    // touched; the page's clear commands deal with those themselves.
    m_sender->sendClearWindows();
    for (const WindowItem &item : qAsConst(m_winVector)) {
        disconnectWindow(item.window);
        item.window->deleteLater();
    }
    m_winVector.clear();
    SQLiteDB::WallWindowTable().Clear_Wall_Windows(m_wallID);
    if (m_checkCapacity)
        resetNodeLoads();
}

// --- the page's and the windows' commands -----------------------------------

void Screen::onClearScreen(QWidget *page)
{
    if (page != this)
        return;
    clearWindows();
    // An ordinary clear ends the audio only in audio mode 0, whereas onCleanAllScreen ends it in
    // every mode.
    if (m_modes.audio() == 0)
        closeWallAudio();
    PushStreamManager::getInstance()->onClearStreamInfo(m_wallID, kSplicingWall);
}

void Screen::onCleanAllScreen(QWidget *page)
{
    if (page != this)
        return;
    clearWindows();
    closeWallAudio();
    PushStreamManager::getInstance()->onClearStreamInfo(m_wallID, kSplicingWall);
}

void Screen::onOpenllScreen(QWidget *page)
{
    if (page != this)
        return;
    // A copy, because opening the window writes the stream flag into the source. The empty id is
    // checked before clearing, so the command with no source chosen leaves the wall as it is.
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    clearWindows();
    openWindow(&source, QRect(0, 0, m_geometry.wallWidth(), m_geometry.wallHeight()), nullptr, 0);
}

void Screen::onAddWindow(int wallType, int wallId, int type, int left, int top, int width, int height)
{
    if (!isThisWall(wallType, wallId))
        return;
    const QRect rect(left, top, width, height);
    // Type 1 moves the first selected window to the rectangle and does nothing when none is
    // selected; any other type opens the chosen source there.
    if (type == 1) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (item.window->m_selected) {
                setWindowRect(item.window, rect);
                return;
            }
        }
        return;
    }
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    openWindowInRect(&source, rect, nullptr, 0);
}

void Screen::onToTop(QWidget *page, int raise)
{
    if (page == this)
        m_editor.restackSelected(raise);
}

void Screen::onWinRectChange(int kind)
{
    // sender() names the window only while the slot runs for a signal, so these window slots
    // resolve it at once and pass the window on as an argument.
    m_editor.rectChanged(qobject_cast<UnitWindow *>(sender()), kind);
}

void Screen::onWinDoubleClicked()
{
    m_editor.zoom(qobject_cast<UnitWindow *>(sender()));
}

void Screen::onSelectWindow()
{
    m_editor.select(qobject_cast<UnitWindow *>(sender()));
}

void Screen::onWinLayerChanged(bool raise)
{
    m_editor.restack(qobject_cast<UnitWindow *>(sender()), raise);
}

void Screen::onCloseOneWin()
{
    m_editor.close(qobject_cast<UnitWindow *>(sender()));
}

void Screen::onWinSwitchSrc(QString name)
{
    m_editor.switchSourceNamed(qobject_cast<UnitWindow *>(sender()), name);
}

void Screen::onAudioBtnClicked(bool on)
{
    qDebug() << "screen set audio:" << on;
    if (on)
        m_audio.buttonOn(sender());
}

// --- scenes and scene polling -----------------------------------------------

bool Screen::refreshSceneWindow()
{
    // On false the canvas was left alone, so the mask needs no raising either. Otherwise windows
    // may have been created or restacked, and the mask has to go back above them.
    if (!m_scenes.refreshWindows())
        return false;
    if (WallPlanService::instance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    return true;
}

void Screen::onApplyPlan(int wallType, int wallId, int planId)
{
    // Plans run through the polling manager: its steps arrive as
    // onRunPollScene, and onStopPollScene ends them.
    Q_UNUSED(wallType)
    Q_UNUSED(wallId)
    Q_UNUSED(planId)
}

void Screen::onRunPollScene(int wallType, int wallId, int sceneId)
{
    if (!isThisWall(wallType, wallId))
        return;
    // The scene is called first and the mask raised after it, so that windows the step brings up
    // do not end up on top.
    onCallScene(wallType, wallId, sceneId);
    raisePollingMask();
}

void Screen::onStopPollScene(int wallType, int wallId)
{
    if (!isThisWall(wallType, wallId))
        return;
    // The stored state is ended as well as the running plan. setWallInfo starts a plan that is
    // stored as started, so it would otherwise run again at the next load.
    SQLiteDB::WallPlanTable().endWallPlan(m_wallID);
    WallPlanService::instance()->endWallPlan(wallType, wallId);
}

void Screen::onCallPreLayout(int, int) {}

void Screen::onCallSceneProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    // The manager has recalled the scene in the database already.
    refreshSceneWindow();
    // After the windows, because the audio marks and the selection go to windows that the refresh
    // may only just have opened.
    refreshSceneAudio();
}

void Screen::onThirdCallSceneProcess(QJsonObject &obj, int wallType, int wallId, QString ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    // Unlike the peers' scene message above, this one goes through the full scene call, the same
    // way as a call from the page.
    onCallScene(m_wallType, m_wallID, jsonIntOrZero(obj, "id"));
}

// --- pointer input ----------------------------------------------------------

void Screen::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the move and drop events only once the enter event is accepted. The dragged data
    // is not looked at here.
    event->accept();
}

void Screen::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    // accept() keeps the move action set above, while acceptProposedAction() would put the
    // proposed one back.
    event->accept();
}

void Screen::onDragSignalEnd(int wallType, int wallId, QRect rect, char *fillStream, int fillStreamSize)
{
    // While a plan runs its scenes decide the windows, so a drag that ends over the canvas opens
    // nothing.
    if (m_planRunning == 1 || !isThisWall(wallType, wallId))
        return;
    openDraggedSource(rect, fillStream, fillStreamSize);
}

void Screen::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a gesture; the others go to the base class, which the left one
    // does not reach.
    if (event->button() != Qt::LeftButton) {
        WallWidget::mousePressEvent(event);
        return;
    }
    m_pointer.press(event);
}

void Screen::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer.move(event);
}

void Screen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pointer.release();
}

void Screen::onWinNotityMenuShow(int x, int y, bool isShow)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(isShow)
}

void Screen::onTimeout()
{
    const QPoint cursor = QCursor::pos();
    // QWidget::geometry() is named in full because Screen has its own geometry(), which returns
    // the wall's mapping. The widget's position is relative to its parent and is mapped through
    // it; without a parent the canvas maps its own corner.
    const QRect global = parentWidget() ? QRect(parentWidget()->mapToGlobal(QWidget::geometry().topLeft()), size())
                                        : QRect(mapToGlobal(QPoint(0, 0)), size());
    qDebug() << "mousePos" << cursor << "virScreen gloal rect" << global;
}

// --- painting ---------------------------------------------------------------

void Screen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The painter lives on the stack of this call and is only lent to the helper, so it ends with
    // the event, as Qt requires of painting on a widget.
    m_painter.paint(painter);
}
