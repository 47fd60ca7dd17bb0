#include "walleditor/screen.h"

#include <algorithm>
#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/jsonhelpers.h"
#include "app/notifier.h"
#include "app/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/planinfo.h"
#include "db/sourceplantable.h"
#include "db/sourcetable.h"
#include "db/wallgridtable.h"
#include "db/wallplantable.h"
#include "db/wallwindowtable.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "overlays/screenbgimgclientmanager.h"
#include "scenes/pollmanager.h"
#include "scenes/sourcepollmanager.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "video/pushstreammanager.h"
#include "walleditor/nodecapacitycheck.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/wallnodeprofile.h"
#include "walleditor/windowlevels.h"
#include "walleditor/zoomtarget.h"

namespace {

const QColor kRubberBandColour(0, 110, 255, 80);

QRect recordRect(const SQLiteDB::WindowInfo &record)
{
    return QRect(record.left, record.top, record.width, record.height);
}

} // namespace

Screen::Screen(QWidget *parent)
    : WallWidget(parent),
      m_rubberBand(new QLabel(this)),
      m_bgImgClientManager(ScreenBGImgClientManager::getInstance()),
      m_sender(new WallCommandSender(this))
{
    m_wallType = kSplicingWall;
    m_geometry.setSteps(m_stepX, m_stepY);
    m_sender->setMulticastSend(m_multicastSend);
    attachSender();
    setAcceptDrops(true);
    m_connections << connect(m_bgImgClientManager, &ScreenBGImgClientManager::signalResult, this,
                             &Screen::onSetBGImageResult);
    QPalette palette = m_rubberBand->palette();
    palette.setColor(QPalette::All, QPalette::Window, kRubberBandColour);
    m_rubberBand->setPalette(palette);
    m_rubberBand->setAutoFillBackground(true);
    m_rubberBand->hide();
    setObjectName(QStringLiteral("Screen"));
    initAppIcons();
    m_painter.loadIcons();
}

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
    m_wallInfo = info;
    m_wallID = info.id;
    m_audio.clear(info.id);

    m_nodeType = info.node_type;
    m_audioMode = info.audio_mode;
    m_geometry.setWall(info);
    m_protocol = info.protocol;
    m_freeOpenMode = info.free_open_mode;
    m_overlayMode = info.overlay_mode;
    m_kvmMode = info.kvm_mode;
    // Read by the windows at every input event.
    setProperty(UnitWindowBase::kKvmModeProperty, m_kvmMode);

    const WallNodeProfile profile = WallNodeProfile::forNodeType(m_nodeType);
    m_nodeCapacity = profile.nodeCapacity;
    m_checkCapacity = profile.checkCapacity;
    m_allowOverlap = profile.allowOverlap;
    if (!profile.keepsOpenModes) {
        m_freeOpenMode = 0;
        m_overlayMode = 0;
    }
    m_checkSourceSize = 1;
    m_minWindowWidth = kMinWindowSide;
    m_minWindowHeight = kMinWindowSide;

    m_audioNodeList.clear();
    SQLiteDB::WallAudioNodeTable().getList(m_wallID, m_audioNodeList);
    m_wallNodeList.clear();
    SQLiteDB::WallNodeTable().getWallNodeList(m_wallID, m_wallNodeList);
    m_geometry.setNodes(m_wallNodeList);
    m_nodeOnline.fill(1, m_wallNodeList.size());
    const QVector<DevNetState> known = DevsMantain::getInstance()->knownStates();
    for (int i = 0; i < m_wallNodeList.size(); ++i) {
        for (const DevNetState &state : known) {
            if (qstrncmp(state.ip, m_wallNodeList.at(i).ip, sizeof state.ip) == 0) {
                m_nodeOnline[i] = state.online;
                break;
            }
        }
    }

    QVector<SQLiteDB::WallGridRect> stored;
    SQLiteDB::WallGridTable().getList(m_wallID, stored);
    m_geometry.setStoredGridCells(stored);

    m_nodeLoadMap.clear();
    resetNodeLoads();
    initNodeLoads();

    configureSender();
    m_background.load();
    connectWallSignals();

    QVector<SQLiteDB::PlanInfo> plans;
    SQLiteDB::WallPlanTable table;
    table.Get_StartPlanInfo(m_wallID, plans);
    if (!plans.isEmpty()) {
        QVector<SQLiteDB::PlanSceneInfo> steps;
        table.Get_PlanScenes(m_wallID, plans.first().id, steps);
        PollManager::getInstance()->startWallPlan(m_wallType, m_wallID, plans.first().id, steps);
    }
}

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
    if (!sender || sender == m_sender)
        return;
    delete m_sender;
    m_sender = sender;
    m_sender->setParent(this);
    attachSender();
    configureSender();
}

void Screen::connectWallSignals()
{
    // A second load must not answer every command twice.
    disconnectAll();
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

    c << connect(PollManager::getInstance(), &PollManager::signalUpdateWindow, this, &Screen::onRunPollScene);
    c << connect(DevsMantain::getInstance(), &DevsMantain::updateDevsState, this, &Screen::onUpdateDevState);
    c << connect(SourcePollManager::getInstance(), &SourcePollManager::signalUpdateState, this,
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
    c << connect(this, &Screen::signalSelectWindow, PushStreamManager::getInstance(),
                 &PushStreamManager::onGetStreamInfo);
}

void Screen::disconnectAll()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

// --- queries and small operations -------------------------------------------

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

void Screen::selectWindow(int id)
{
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
    const QList<SourceInfo> sources = sourceList();
    const SourceInfo *found = findSourceById(sources, id);
    if (found && out)
        *out = *found;
    return found;
}

int Screen::freeWindowId() const
{
    QVector<bool> used(m_winVector.size() + 1, false);
    for (const WindowItem &item : m_winVector) {
        const int id = item.window->m_winId;
        if (id >= 0 && id < used.size())
            used[id] = true;
    }
    return int(std::find(used.begin(), used.end(), false) - used.begin());
}

void Screen::updateAudioMarks(bool sendOpen)
{
    m_audio.updateMarks(sendOpen);
}

void Screen::closeWallAudio()
{
    m_audio.closeWall();
}

// --- geometry and reload ----------------------------------------------------

void Screen::resizeEvent(QResizeEvent *event)
{
    qDebug() << "old:" << event->oldSize() << "; new:" << event->size();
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
    m_sender->setGridTotalSize(m_geometry.gridTotalWidth(), m_geometry.gridTotalHeight());
    if (m_geometry.canvasWidth() > 0 && m_geometry.canvasHeight() > 0)
        resize(m_geometry.canvasWidth(), m_geometry.canvasHeight());
    update();
}

void Screen::sendWindowCheck(const QVector<SQLiteDB::WindowInfo> &stored)
{
    m_sender->sendCheck(stored);
}

void Screen::reloadWindows()
{
    if (m_windowsLoaded) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            UnitWindow *w = item.window;
            const QRect r = wallToCanvas(w->m_wallRect);
            w->setGeometry(r);
            w->m_canvasRect = r;
        }
        return;
    }

    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::WallWindowTable windowTable;
    windowTable.Get_Windows(m_wallID, rows);

    QHash<QString, int> known;
    const QList<SourceInfo> sources = sourceList();
    for (int i = 0; i < sources.size(); ++i) {
        const QString id = fieldText(sources.at(i).id);
        if (!known.contains(id))
            known.insert(id, i);
    }
    // A row stays unless its source is gone from the database: a source that
    // this user may not use is someone else's window on the shared wall.
    QVector<SQLiteDB::WindowInfo> kept;
    QVector<QPair<int, int>> toOpen; // (index in kept, index in sources)
    SQLiteDB::SourceTable sourceTable;
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        const auto it = known.constFind(fieldText(row.source_id));
        if (it != known.constEnd()) {
            toOpen.append({kept.size(), it.value()});
            kept.append(row);
            continue;
        }
        bool stored = true;
        const int rc = sourceTable.hasSource(row.source_id, &stored);
        if (rc == SQLiteDB::kOk && !stored) {
            qInfo() << "wall" << m_wallID << "window" << row.id << "removed: its source" << fieldText(row.source_id)
                    << "no longer exists";
            windowTable.Delete_Window(row.id, m_wallID);
            continue;
        }
        qInfo() << "wall" << m_wallID << "window" << row.id << "not shown: source" << fieldText(row.source_id)
                << (rc == SQLiteDB::kOk ? "is not this user's" : "could not be looked up");
        kept.append(row);
    }
    {
        // The windows show without waiting for their commands: those go out
        // on the next turn of the event loop, ahead of anything sent later.
        const WallCommandSender::Hold hold(m_sender);
        sendWindowCheck(kept);
        for (const QPair<int, int> &open : qAsConst(toOpen)) {
            const SQLiteDB::WindowInfo &row = kept.at(open.first);
            SourceInfo source = sources.at(open.second);
            source.stream_type = row.stream_type;
            createWindow(fieldText(source.name), row, &source, 1);
        }
    }

    loadAudioState(true);
    if (m_checkCapacity) {
        resetNodeLoads();
        for (const WindowItem &item : qAsConst(m_winVector))
            addWindowLoadForRect(item.window->m_sourceInfo, item.window->m_wallRect, item.window->m_winId);
    }
    if (PollManager::getInstance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    m_windowsLoaded = 1;
}

void Screen::loadAudioState(bool announce)
{
    m_audio.load(announce);
}

bool Screen::addWindowLoadForRect(const SourceInfo &source, const QRect &wallRect, int windowId)
{
    Q_UNUSED(windowId)
    m_nodeLoadMap.addForRect(m_geometry.cellList(), wallRect, NodeLoadMap::windowCost(source));
    return true;
}

// --- placing windows from records -------------------------------------------

UnitWindow *Screen::createWindow(const QString &title, SQLiteDB::WindowInfo record, const SourceInfo *source,
                                 int send)
{
    if (!source)
        return nullptr;
    const int previewVal = UIData::getInstance()->getPreviewVal(1);
    std::vector<SourceInfo> subSources;
    const SourceInfo play = playRecordFor(*source, &subSources);

    const QRect wallRect = recordRect(record);
    const QRect canvasRect = wallToCanvas(wallRect);
    auto *window = new UnitWindow(record.id, title, this);
    if (previewVal == 0 && window->m_previewEnabled)
        window->setPreviewEnabled(false);
    connectWindow(window);

    window->setGeometry(canvasRect);
    window->m_zoomState = 0;
    window->m_canvasRect = canvasRect;
    window->m_wallRect = wallRect;
    window->updateWinAttr();
    window->setWallValues(m_geometry.rows(), m_geometry.cols(), m_wallInfo.unitw, m_wallInfo.unith,
                          m_geometry.wallWidth(), m_geometry.wallHeight());
    window->show();

    m_winVector.append(WindowItem{window, record.level});
    window->m_subSourceList = std::move(subSources);
    window->setSourceInfo(*source, 1);
    window->startPreview(play);
    if (m_planRunning)
        raisePollingMask();

    if (send)
        m_sender->sendOpenWindow(record.id, wallRect, play, record.level, WallCmd::kWinTypeRestore);
    return window;
}

SourceInfo Screen::playRecordFor(const SourceInfo &source, std::vector<SourceInfo> *subSources) const
{
    SourceInfo play = source;
    if (source.type != kPollingSourceType)
        return play;
    QList<SourceInfo> list;
    SQLiteDB::SourcePlanTable().getSubSourceList(source.id, list);
    if (subSources)
        subSources->assign(list.begin(), list.end());
    SourceInfo current;
    std::memset(&current, 0, sizeof current);
    if (SourcePollManager::getInstance()->getCurrentSource(fieldText(source.id), &current) && current.id[0])
        play = current;
    else if (!list.isEmpty())
        play = list.first();
    play.stream_type = source.stream_type;
    return play;
}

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

bool Screen::addWindowLoad(const SourceInfo *source, int windowId, const QRect &wallRect)
{
    Q_UNUSED(windowId)
    if (source)
        m_nodeLoadMap.addForRect(m_geometry.cellList(), wallRect, NodeLoadMap::windowCost(*source));
    return true;
}

bool Screen::moveWindowLoad(const QRect &wallRect, UnitWindow *window)
{
    if (window)
        m_nodeLoadMap.moveForRect(m_geometry.cellList(), window->m_wallRect, wallRect,
                                  NodeLoadMap::windowCost(window->m_sourceInfo));
    return true;
}

bool Screen::changeWindowSourceLoad(const SourceInfo *source, UnitWindow *window)
{
    if (source && window)
        m_nodeLoadMap.changeForRect(m_geometry.cellList(), window->m_wallRect,
                                    NodeLoadMap::windowCost(window->m_sourceInfo), NodeLoadMap::windowCost(*source));
    return true;
}

// --- opening windows --------------------------------------------------------

void Screen::refuse(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void Screen::openWindow(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize)
{
    m_opener.open(source, rect, fillStream, fillStreamSize, true);
}

void Screen::openWindowInRect(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize)
{
    m_opener.open(source, rect, fillStream, fillStreamSize, false);
}

int Screen::checkSourceSize(const QRect &in, QRect *out, const SourceInfo &source, int mode)
{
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

void Screen::saveWindow(int windowId, const QRect &rect, const SourceInfo *source, int level)
{
    if (!source)
        return;
    if (rect.width() == 0 || rect.height() == 0) {
        refuse(tr("窗口宽度不能为0,窗口非法！"));
        return;
    }
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_wallID;
    info.user_id = 0;
    info.left = rect.x();
    info.top = rect.y();
    info.width = rect.width();
    info.height = rect.height();
    info.input_id = source->dev_id;
    info.level = level;
    copyUtf8Field(info.source_id, fieldText(source->id));
    copyUtf8Field(info.media_url, fieldText(source->media_url));
    copyUtf8Field(info.sub_media_url, fieldText(source->sub_media_url));
    copyUtf8Field(info.server_ip, fieldText(source->server_ip));
    info.stream_type = source->stream_type;
    info.has_audio = source->b_audio;
    info.protocol = m_protocol;
    info.b_server = source->b_server;
    info.source_type = source->b_server == 1 ? 1 : source->type == kRtspSourceType ? 2 : 0;
    if (SQLiteDB::WallWindowTable().Create_Window(&info) != SQLiteDB::kOk)
        qWarning() << "wall" << m_wallID << "window" << windowId << "not stored";
}

// --- node capacity ----------------------------------------------------------

QVector<CapacityWindow> Screen::capacityWindows() const
{
    QVector<CapacityWindow> out;
    out.reserve(m_winVector.size());
    for (const WindowItem &item : m_winVector)
        out.append(CapacityWindow::of(item.window->m_winId, item.window->m_wallRect, item.window->m_sourceInfo));
    return out;
}

NodeCapacityCheck Screen::capacityCheck()
{
    return NodeCapacityCheck(m_nodeLoadMap, m_geometry, m_nodeCapacity);
}

UnitWindow *Screen::windowById(int id) const
{
    for (const WindowItem &item : m_winVector) {
        if (item.window->m_winId == id)
            return item.window;
    }
    return nullptr;
}

void Screen::applyStreamSwitches(const QVector<StreamSwitch> &switches)
{
    for (const StreamSwitch &s : switches) {
        if (UnitWindow *w = windowById(s.windowId))
            switchVideo(w, s.stream);
    }
}

bool Screen::switchVideo(UnitWindow *window, int stream)
{
    if (!window || window->m_sourceInfo.stream_type == stream)
        return true;
    SourceInfo source = window->m_sourceInfo;
    source.stream_type = stream;
    window->updateSourceTitle(source);
    m_sender->sendSwitchVideo(window->m_winId, stream);
    return true;
}

bool Screen::checkNodeCapacity(const SourceInfo &source, int windowId, const QRect &rect)
{
    Q_UNUSED(windowId)
    return capacityCheck().checkNodeCapacity(source, rect);
}

int Screen::checkNodeCapacityWithFallback(SourceInfo *source, int windowId, const QRect &rect)
{
    Q_UNUSED(windowId)
    QVector<StreamSwitch> switches;
    const int result = capacityCheck().checkNodeCapacityWithFallback(source, rect, capacityWindows(), &switches);
    applyStreamSwitches(switches);
    return result;
}

bool Screen::checkMoveCapacity(const QRect &rect, UnitWindow *window)
{
    if (!window)
        return false;
    return capacityCheck().checkMoveCapacity(
        rect, CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo));
}

int Screen::checkMoveCapacityWithFallback(const QRect &rect, UnitWindow *window, int mode)
{
    if (!window)
        return NodeCapacityCheck::kRefused;
    QVector<StreamSwitch> switches;
    const int result = capacityCheck().checkMoveCapacityWithFallback(
        rect, CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo), mode,
        capacityWindows(), &switches);
    applyStreamSwitches(switches);
    return result;
}

int Screen::checkReplaceCapacityWithFallback(SourceInfo *source, UnitWindow *window)
{
    if (!source || !window)
        return NodeCapacityCheck::kRefused;
    const bool sameSource = qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0;
    QVector<StreamSwitch> switches;
    const int result = capacityCheck().checkReplaceCapacityWithFallback(
        source, CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo), sameSource,
        capacityWindows(), &switches);
    applyStreamSwitches(switches);
    return result;
}

bool Screen::releaseWindowLoad(UnitWindow *window)
{
    if (window)
        capacityCheck().releaseWindowLoad(
            CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo));
    return true;
}

int Screen::restoreStreamsOnClose(UnitWindow *window)
{
    if (!window)
        return 0;
    QVector<StreamSwitch> switches;
    capacityCheck().restoreStreamsOnClose(
        CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo), capacityWindows(),
        &switches);
    applyStreamSwitches(switches);
    return 0;
}

void Screen::findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2, QList<UnitWindow *> *out,
                               int stream) const
{
    if (!out)
        return;
    NodeLoadMap unused;
    const NodeCapacityCheck check(unused, m_geometry, m_nodeCapacity);
    for (int i : check.findWindowsInArea(rect, excludeId1, excludeId2, capacityWindows(), stream))
        out->append(m_winVector.at(i).window);
}

QStringList Screen::cellKeysInRect(const QRect &rect) const
{
    return NodeLoadMap::cellKeysInRect(m_geometry.cellList(), rect);
}

QRect Screen::expandRectToNodes(const QRect &rect) const
{
    NodeLoadMap unused;
    return NodeCapacityCheck(unused, m_geometry, m_nodeCapacity).expandRectToNodes(rect);
}

// --- the wall's audio -------------------------------------------------------

void Screen::onAudioChange(int wallType, int wallId, int kind, int value)
{
    if (isThisWall(wallType, wallId))
        m_audio.change(kind, value);
}

void Screen::onOpenAudio(int wallType, int wallId)
{
    if (isThisWall(wallType, wallId))
        m_audio.openChosenSource();
}

void Screen::onWallAudioChange()
{
    m_audio.report();
}

void Screen::refreshSceneAudio()
{
    m_audio.refreshAfterScene();
}

// --- the wall's stored modes ------------------------------------------------
// Each is written only when it changes; nothing goes to the nodes or peers.

void Screen::onAudioModeChange(int wallType, int wallId, int mode)
{
    if (!isThisWall(wallType, wallId) || mode == m_audioMode)
        return;
    m_audioMode = mode;
    SQLiteDB::WallTable().updateAudioMode(m_wallID, mode);
}

void Screen::onFreeOpenModeChange(int wallType, int wallId, int mode)
{
    if (!isThisWall(wallType, wallId) || mode == m_freeOpenMode)
        return;
    m_freeOpenMode = mode;
    SQLiteDB::WallTable().updateFreeOpenMode(m_wallID, mode);
}

void Screen::onOpenOverlayModeChange(int wallType, int wallId, int mode)
{
    if (!isThisWall(wallType, wallId) || mode == m_overlayMode)
        return;
    m_overlayMode = mode;
    SQLiteDB::WallTable().updateOverlayMode(m_wallID, mode);
}

void Screen::onOpenWindowKvmModeChange(int wallType, int wallId, int mode)
{
    if (!isThisWall(wallType, wallId) || mode == m_kvmMode)
        return;
    m_kvmMode = mode;
    setProperty(UnitWindowBase::kKvmModeProperty, m_kvmMode);
    SQLiteDB::WallTable().updateKvmMode(m_wallID, mode);
}

// --- scenes and scene polling -----------------------------------------------

void Screen::attachSender()
{
    connect(m_sender, &WallCommandSender::signalScenePushFinished, this, &Screen::onScenePushFinished);
}

void Screen::onCallScene(int wallType, int wallId, int sceneId)
{
    if (isThisWall(wallType, wallId))
        m_scenes.call(sceneId);
}

SourceInfo Screen::showSourceOn(UnitWindow *window, const SourceInfo &source)
{
    window->updateSourceTitle(source);
    window->m_subSourceList.clear();
    std::vector<SourceInfo> subSources;
    const SourceInfo play = playRecordFor(source, &subSources);
    window->m_subSourceList = std::move(subSources);
    window->updatePreviewStream(play);
    return play;
}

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

void Screen::removeWindowAt(int index)
{
    UnitWindow *window = m_winVector.at(index).window;
    disconnectWindow(window);
    window->deleteLater();
    m_winVector.remove(index);
}

bool Screen::refreshSceneWindow()
{
    if (!m_scenes.refreshWindows())
        return false;
    if (PollManager::getInstance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    return true;
}

void Screen::onApplyScene(int wallType, int wallId, int sceneId)
{
    Q_UNUSED(sceneId)
    if (isThisWall(wallType, wallId))
        m_scenes.pushAll();
}

void Screen::onScenePushFinished(bool readsOk)
{
    m_scenes.pushFinished(readsOk);
}

void Screen::onSaveScene(int wallType, int wallId, int sceneId)
{
    if (isThisWall(wallType, wallId))
        m_scenes.save(sceneId);
}

void Screen::onDeleteScene(int wallType, int wallId, int sceneId)
{
    if (isThisWall(wallType, wallId))
        m_scenes.remove(sceneId);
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
    onCallScene(wallType, wallId, sceneId);
    raisePollingMask();
}

void Screen::onStopPollScene(int wallType, int wallId)
{
    if (!isThisWall(wallType, wallId))
        return;
    SQLiteDB::WallPlanTable().endWallPlan(m_wallID);
    PollManager::getInstance()->endWallPlan(wallType, wallId);
}

void Screen::onPollSource(const QString &pollingSourceId, const QString &subSourceId)
{
    m_scenes.showPolledSource(pollingSourceId, subSourceId);
}

void Screen::onCallPreLayout(int, int) {}

// --- grid layouts, marks and backgrounds ------------------------------------

void Screen::onSetGrid(int wallType, int wallId, GridSettingData grid, QVector<QRect> &rects,
                       QVector<MarkInfo> &marks)
{
    // A layout for matrices only does not divide a splicing wall.
    if (grid.wall_type == 1 || !isThisWall(wallType, wallId))
        return;
    const int tw = grid.grid_tw < 1 ? WallCanvasGeometry::kDefaultGridWidth : grid.grid_tw;
    const int th = grid.grid_th < 1 ? WallCanvasGeometry::kDefaultGridHeight : grid.grid_th;
    QVector<SQLiteDB::WallGridRect> stored;
    stored.reserve(rects.size());
    for (const QRect &r : qAsConst(rects))
        stored.append(SQLiteDB::WallGridRect{m_wallID, r.x(), r.y(), r.width(), r.height()});

    QVector<QRect> cells = rects;
    applyGrid(grid.grid_standard, grid.grid_mode, grid.grid_row, grid.grid_col, tw, th, cells);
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
        m_sender->sendClearOsdLabel();
        m_sender->sendSetOsdLabel(marks);
    }
}

void Screen::onSetBackground(int wallType, int wallId, QString ip, QString picPath, QString clientPicPath)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId) && !m_scenes.guard().busy())
        m_background.set(picPath, clientPicPath);
}

void Screen::onClearBackground(int wallType, int wallId, QString ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId) && !m_scenes.guard().busy())
        m_background.clear();
}

void Screen::setBackgroundCutJob(QObject *job)
{
    m_background.setCutJob(job);
}

void Screen::onProcessImageFinish(QList<QString> jpgList)
{
    m_background.piecesReady(jpgList);
}

void Screen::onSetBGImageResult(QString ip, int error)
{
    m_background.uploadResult(ip, error);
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

// --- the management peers' wall commands ------------------------------------
// Another client already told the nodes and the manager stored the change:
// these bring the canvas up to it and send nothing on.

void Screen::onOpenWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_peers.openWindow(obj);
}

void Screen::onChangeWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_peers.changeWindow(obj);
}

void Screen::onCloseWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_peers.closeWindow(obj);
}

void Screen::onClearWindowsProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    Q_UNUSED(obj)
    if (isThisWall(wallType, wallId))
        m_peers.clearWindows();
}

void Screen::onSwitchVideoProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_peers.switchVideo(obj);
}

void Screen::onSyncUpdateWinLevelProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_peers.setWindowLevel(obj);
}

void Screen::onAdjustAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_audio.peerAdjust(obj);
}

void Screen::onOpenAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (isThisWall(wallType, wallId))
        m_audio.peerOpen(obj);
}

void Screen::onCloseAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    Q_UNUSED(obj)
    if (isThisWall(wallType, wallId))
        m_audio.peerClose();
}

void Screen::onCallSceneProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    // The manager has recalled the scene in the database already.
    refreshSceneWindow();
    refreshSceneAudio();
}

void Screen::onThirdCallSceneProcess(QJsonObject &obj, int wallType, int wallId, QString ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    onCallScene(m_wallType, m_wallID, jsonIntOrZero(obj, "id"));
}

// --- operations on open windows ---------------------------------------------

void Screen::applyStreamChoice(SourceInfo *source)
{
    if (!source)
        return;
    const bool choosesStream = source->type == kEncoderSourceType || source->type == kRtspSourceType;
    source->stream_type = choosesStream && UIData::getInstance()->m_sourceMode != 0 ? 1 : 0;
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
    const int i = indexOf(window);
    return i < 0 ? 0 : m_winVector.at(i).level;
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

void Screen::storeWindowRect(int windowId, QRect rect, int level)
{
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_wallID;
    info.left = rect.x();
    info.top = rect.y();
    info.width = rect.width();
    info.height = rect.height();
    info.level = level;
    SQLiteDB::WallWindowTable().Modify_Window_Rect(&info);
}

void Screen::storeWindowLevel(int windowId, int level)
{
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_wallID;
    info.level = level;
    SQLiteDB::WallWindowTable().Modify_Window_Level(&info);
}

void Screen::storeAllWindowLevels()
{
    // One transaction for the whole permutation: a wall of hundreds of
    // windows is one write, and a failure keeps the old levels together.
    QVector<QPair<int, int>> levels;
    levels.reserve(m_winVector.size());
    for (const WindowItem &item : qAsConst(m_winVector))
        levels.append({item.window->m_winId, item.level});
    SQLiteDB::WallWindowTable().Modify_Window_Levels(m_wallID, levels);
}

void Screen::setWindowLevel(int windowId, bool raise)
{
    if (m_winVector.isEmpty())
        return;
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
    if (m_planRunning)
        raisePollingMask();
    for (const WindowItem &item : qAsConst(m_winVector))
        qDebug("id:%d, level:%d \n", item.window->m_winId, item.level);
}

void Screen::computeZoomTarget(int *state, QRect rect, QRect *target) const
{
    ZoomTarget::compute(m_geometry, rect, state, target);
}

void Screen::onWinRectChange(int kind)
{
    m_editor.rectChanged(qobject_cast<UnitWindow *>(sender()), kind);
}

void Screen::setWindowRect(UnitWindow *window, QRect rect)
{
    m_editor.setRect(window, rect);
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

void Screen::onToTop(QWidget *page, int raise)
{
    if (page == this)
        m_editor.restackSelected(raise);
}

void Screen::onCloseOneWin()
{
    m_editor.close(qobject_cast<UnitWindow *>(sender()));
}

bool Screen::switchWindowSource(SourceInfo *source, UnitWindow *window, int level)
{
    return m_editor.switchSource(source, window, level);
}

void Screen::onWinSwitchSrc(QString name)
{
    m_editor.switchSourceNamed(qobject_cast<UnitWindow *>(sender()), name);
}

void Screen::clearWindows()
{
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

void Screen::onClearScreen(QWidget *page)
{
    if (page != this)
        return;
    clearWindows();
    if (m_audioMode == 0)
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

// --- pointer input ----------------------------------------------------------

void Screen::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
}

void Screen::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Screen::dropEvent(QDropEvent *event)
{
    m_pointer.drop(event);
}

void Screen::onDragSignalEnd(int wallType, int wallId, QRect rect, char *fillStream, int fillStreamSize)
{
    if (m_planRunning == 1 || !isThisWall(wallType, wallId))
        return;
    openDraggedSource(rect, fillStream, fillStreamSize);
}

void Screen::openDraggedSource(QRect rect, char *fillStream, int fillStreamSize)
{
    m_pointer.openDraggedSource(rect, fillStream, fillStreamSize);
}

void Screen::mousePressEvent(QMouseEvent *event)
{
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

void Screen::onAudioBtnClicked(bool on)
{
    qDebug() << "screen set audio:" << on;
    if (on)
        m_audio.buttonOn(sender());
}

void Screen::onUpdateDevState(const QVector<DevNetState> &states)
{
    bool changed = false;
    for (const DevNetState &state : states) {
        for (int i = 0; i < m_wallNodeList.size(); ++i) {
            if (qstrncmp(state.ip, m_wallNodeList.at(i).ip, sizeof state.ip) != 0)
                continue;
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

void Screen::onWinNotityMenuShow(int x, int y, bool isShow)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(isShow)
}

void Screen::onTimeout()
{
    const QPoint cursor = QCursor::pos();
    const QRect global = parentWidget() ? QRect(parentWidget()->mapToGlobal(QWidget::geometry().topLeft()), size())
                                        : QRect(mapToGlobal(QPoint(0, 0)), size());
    qDebug() << "mousePos" << cursor << "virScreen gloal rect" << global;
}

// --- painting ---------------------------------------------------------------

void Screen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    m_painter.paint(painter);
}
