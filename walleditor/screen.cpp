#include "walleditor/screen.h"

#include <algorithm>
#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "app/appicons.h"
#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "app/jsonhelpers.h"
#include "app/notifier.h"
#include "app/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/planinfo.h"
#include "db/sourceplantable.h"
#include "db/sourcetable.h"
#include "db/wallaudiostatetable.h"
#include "db/wallgridtable.h"
#include "db/wallplantable.h"
#include "db/wallscenetable.h"
#include "db/wallwindowtable.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "overlays/screenbgimgclientmanager.h"
#include "sync/sourcepollservice.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "sync/wallplanservice.h"
#include "video/pushstreammanager.h"
#include "walleditor/itemmodeldragcodec.h"
#include "walleditor/nodecapacitycheck.h"
#include "walleditor/peerwallcommand.h"
#include "walleditor/scenerefreshplan.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/wallnodeprofile.h"
#include "walleditor/windowlevels.h"
#include "walleditor/windowrectrules.h"
#include "walleditor/zoomtarget.h"

namespace {

const QColor kRubberBandColour(0, 110, 255, 80);

SQLiteDB::AudioStateInfo clearedAudioState(int wallId)
{
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    state.wall_id = wallId;
    state.win_id = -1;
    state.status = 0;
    return state;
}

QRect recordRect(const SQLiteDB::WindowInfo &record)
{
    return QRect(record.left, record.top, record.width, record.height);
}

} // namespace

Screen::Screen(QWidget *parent)
    : WallWidget(parent),
      m_rubberBand(new QLabel(this)),
      m_fontSize(GlobalData::getInstance()->getFontSize()),
      m_bgImgClientManager(ScreenBGImgClientManager::getInstance()),
      m_sender(new WallCommandSender(this))
{
    m_wallType = kSplicingWall;
    m_audioState = clearedAudioState(0);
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
    m_onlineIcon.load(QStringLiteral(":/Resources/img/icon/pc.png"));
    m_offlineIcon.load(QStringLiteral(":/Resources/img/icon/pc_offline.png"));
}

Screen::~Screen()
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        disconnectWindow(item.window);
        item.window->deleteLater();
    }
    m_winVector.clear();
    disconnectAll();
    delete m_bgCutJob;
}

// --- loading a wall ---------------------------------------------------------

void Screen::setWallInfo(SQLiteDB::WallInfo info)
{
    m_wallInfo = info;
    m_wallID = info.id;
    m_audioState = clearedAudioState(info.id);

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
    loadBackground();
    connectWallSignals();

    QVector<SQLiteDB::PlanInfo> plans;
    SQLiteDB::WallPlanTable table;
    table.Get_StartPlanInfo(m_wallID, plans);
    if (!plans.isEmpty()) {
        QVector<SQLiteDB::PlanSceneInfo> steps;
        table.Get_PlanScenes(m_wallID, plans.first().id, steps);
        WallPlanService::instance()->startWallPlan(m_wallType, m_wallID, plans.first().id, steps);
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

void Screen::loadBackground()
{
    if (!m_wallInfo.pic_path[0])
        return;
    const QString name = fieldText(m_wallInfo.client_pic_path);
    const QString path = safeJoin(GlobalData::getInstance()->m_userDataDir, name);
    if (path.isEmpty()) {
        qWarning() << "wall" << m_wallID << "background refused: its file name leaves the data folder:" << name;
        return;
    }
    m_bgImage.load(path);
    m_bgImagePath = path;
    update();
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
        *out = m_audioState;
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
    for (const WindowItem &item : qAsConst(m_winVector))
        item.window->setAudioStatus(item.window->m_winId == m_audioState.win_id);
    if (sendOpen)
        m_sender->sendOpenAudio(m_audioState);
}

void Screen::closeWallAudio()
{
    m_sender->sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
    m_audioState.status = 0;
    SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
    emit signalGetAudioData(m_wallType, m_wallID, m_audioState.status, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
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
    if (WallPlanService::instance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    m_windowsLoaded = 1;
}

void Screen::loadAudioState(bool announce)
{
    m_audioState = clearedAudioState(m_wallID);
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::WallAudioStateTable().getOne(m_wallID, &stored) == SQLiteDB::kOk)
        m_audioState = stored;
    if (announce) {
        if (m_audioState.status == 1 && m_audioState.win_id > -1) {
            selectWindow(m_audioState.win_id);
            updateAudioMarks(true);
        } else {
            m_sender->sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
        }
    }
    emit signalGetAudioData(m_wallType, m_wallID, m_audioState.status, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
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
    if (SourcePollService::instance()->getCurrentSource(fieldText(source.id), &current) && current.id[0])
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
    openWindowFitted(source, rect, fillStream, fillStreamSize, true);
}

void Screen::openWindowInRect(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize)
{
    openWindowFitted(source, rect, fillStream, fillStreamSize, false);
}

void Screen::openWindowFitted(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize,
                              bool fromCanvas)
{
    if (!source)
        return;
    // The limit itself is the most windows a wall holds.
    if (m_winVector.size() >= m_maxWindowCount) {
        refuse(tr("开窗数量超过上限"));
        return;
    }

    applyStreamChoice(source);
    std::vector<SourceInfo> subSources;
    SourceInfo play = playRecordFor(*source, &subSources);

    if (fromCanvas) {
        rect = m_freeOpenMode ? alignRectToStep(rect) : alignRectToGrid(rect);
        const int edgeLeft = m_geometry.edgeLeft();
        const int edgeTop = m_geometry.edgeTop();
        const int edgeRight = m_geometry.edgeRight();
        const int edgeBottom = m_geometry.edgeBottom();
        if (edgeLeft > 0 || edgeTop > 0 || edgeRight > 0 || edgeBottom > 0) {
            const int left = std::max(rect.x(), edgeLeft);
            const int top = std::max(rect.y(), edgeTop);
            const int right = std::min(rect.x() + rect.width(), m_geometry.wallWidth() - edgeRight);
            const int bottom = std::min(rect.y() + rect.height(), m_geometry.wallHeight() - edgeBottom);
            rect = QRect(left, top, right - left, bottom - top);
        }
    } else {
        rect = alignRectToStep(rect);
    }

    if (m_checkSourceSize == 1) {
        QRect fitted;
        if (checkSourceSize(rect, &fitted, play, SourceSizeCheck::Opening) != SourceSizeCheck::Fits)
            return;
        rect = fitted;
    }
    if (!m_allowOverlap) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (WallCanvasGeometry::overlaps(rect, item.window->m_wallRect)) {
                refuse(tr("禁止叠加"));
                return;
            }
        }
    }
    if (rect.width() < 1 || rect.height() < 1) {
        refuse(tr("窗口大小不能为空"));
        return;
    }

    const int id = freeWindowId();
    if (m_checkCapacity) {
        const bool refused = m_subStreamFallback ? checkNodeCapacityWithFallback(source, id, rect) != 0
                                                 : !checkNodeCapacity(*source, id, rect);
        if (refused) {
            refuse(tr("超过开窗能力上限"));
            return;
        }
    }

    auto *window = new UnitWindow(id, fieldText(source->name), this);
    if (UIData::getInstance()->getPreviewVal(1) == 0)
        window->setPreviewEnabled(false);
    const QRect canvasRect = wallToCanvas(rect);
    connectWindow(window);
    window->setGeometry(canvasRect);
    window->m_canvasRect = canvasRect;
    window->m_wallRect = rect;
    window->setWallValues(m_geometry.rows(), m_geometry.cols(), m_wallInfo.unitw, m_wallInfo.unith,
                          m_geometry.wallWidth(), m_geometry.wallHeight());
    window->updateWinAttr();
    if (fillStream && fillStreamSize != 0) {
        qDebug() << "fill stream size:" << fillStreamSize;
        window->fillStream(fillStream, fillStreamSize);
    }
    window->show();
    if (m_planRunning)
        raisePollingMask();

    const int level = m_winVector.isEmpty() ? 0 : m_winVector.last().level + 1;
    m_winVector.append(WindowItem{window, level});

    play.stream_type = source->stream_type;
    window->m_subSourceList = std::move(subSources);
    window->setSourceInfo(*source, 0);
    window->startPreview(play);
    if (play.type != kWallSourceType)
        m_sender->sendOpenWindow(id, rect, play, level, WallCmd::kWinTypeOperator);
    saveWindow(id, rect, source, level);
    selectWindow(id);

    const QString url = fieldText(source->media_url);
    if (fromCanvas && UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);

    if (m_audioMode == 0) {
        if (play.type == kWallSourceType) {
            closeWallAudio();
        } else {
            setAudioSource(id, play);
            updateAudioMarks(true);
            SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
            reportAudioState();
        }
    }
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

void Screen::setAudioSource(int windowId, const SourceInfo &source)
{
    m_audioState.win_id = windowId;
    m_audioState.source_type = source.type;
    m_audioState.b_server = source.b_server;
    m_audioState.status = 1;
    copyUtf8Field(m_audioState.source_id, fieldText(source.id));
    copyUtf8Field(m_audioState.source_url, fieldText(source.media_url));
    copyUtf8Field(m_audioState.source_name, fieldText(source.name));
    copyUtf8Field(m_audioState.m_multicast_ip, fieldText(source.m_multicast_ip));
}

void Screen::reportAudioState()
{
    emit signalGetAudioData(m_wallType, m_wallID, m_audioState.status, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
}

void Screen::onAudioChange(int wallType, int wallId, int kind, int value)
{
    if (!isThisWall(wallType, wallId))
        return;
    switch (kind) {
    case kAudioSwitch:
        if (value >= 1)
            audioOn();
        else
            audioOff();
        break;
    case kAudioVolume:
        setVolume(value);
        break;
    case kAudioMute:
        setMute(value >= 1);
        break;
    default:
        break;
    }
}

void Screen::audioOff()
{
    if (UnitWindow *w = windowById(m_audioState.win_id))
        w->setAudioStatus(false);
    if (m_audioState.status == 1)
        m_sender->sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
    // The window and the source stay: switching on again without a selected
    // window brings the same source back.
    if (m_audioState.status != 0) {
        m_audioState.status = 0;
        SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
    }
}

void Screen::audioOn()
{
    if (m_audioState.status != 0)
        return;
    for (const WindowItem &item : qAsConst(m_winVector)) {
        if (item.window->m_selected) {
            setAudioSource(item.window->m_winId, item.window->m_sourceInfo);
            updateAudioMarks(true);
            SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
            return;
        }
    }
    m_audioState.win_id = -1;
    if (!m_audioState.source_id[0]) {
        // Nothing was heard before: the page's switch goes back to off.
        emit signalGetAudioData(m_wallType, m_wallID, 0, m_audioState.mute, m_audioState.volume,
                                fieldText(m_audioState.source_url));
        return;
    }
    m_audioState.status = 1;
    updateAudioMarks(true);
    SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
}

void Screen::setVolume(int volume)
{
    if (volume == m_audioState.volume)
        return;
    m_audioState.volume = volume;
    m_sender->sendAdjustAudio(volume, QString(), 0, 0);
    SQLiteDB::WallAudioStateTable().updateVolume(&m_audioState);
}

void Screen::setMute(bool mute)
{
    if (mute && m_audioState.mute == 0) {
        m_audioState.mute = 1;
        if (m_audioState.win_id >= 0)
            m_sender->sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
        SQLiteDB::WallAudioStateTable().updateMute(&m_audioState);
    } else if (!mute && m_audioState.mute == 1) {
        m_audioState.mute = 0;
        if (m_audioState.win_id >= 0)
            updateAudioMarks(true);
        SQLiteDB::WallAudioStateTable().updateMute(&m_audioState);
    }
}

void Screen::onOpenAudio(int wallType, int wallId)
{
    if (!isThisWall(wallType, wallId))
        return;
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    // No source chosen, or one that carries no sound of its own.
    if (!source.id[0] || source.type == kWallSourceType || source.type == kPollingSourceType)
        return;
    setAudioSource(-1, source);
    updateAudioMarks(true);
    SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
    selectWindow(-1);
    reportAudioState();
}

void Screen::onWallAudioChange()
{
    reportAudioState();
}

void Screen::refreshSceneAudio()
{
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::WallAudioStateTable().getOne(m_wallInfo.id, &stored) == SQLiteDB::kOk)
        m_audioState = stored;
    updateAudioMarks(false);
    reportAudioState();
    selectWindow(m_audioState.win_id);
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
    if (!isThisWall(wallType, wallId))
        return;
    if (SQLiteDB::WallSceneTable().CheckSceneExist(m_wallInfo.id, sceneId) != SQLiteDB::kOk)
        return;
    qDebug() << "onCallScene 1";
    if (!m_sceneGuard.tryBegin()) {
        GlobalData::getInstance()->notify(tr("提示"), tr("操作过快"), 1, 1000);
        return;
    }
    m_sender->sendCallScene(sceneId);
    SQLiteDB::WallSceneTable().Call_Scene(m_wallInfo.id, sceneId, 0);
    qDebug() << "onCallScene 2";
    refreshSceneWindow();
    qDebug() << "onCallScene 3";
    refreshSceneAudio();
    qDebug() << "onCallScene 4";
    m_sceneGuard.end();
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
    if (!m_windowsLoaded)
        return false;
    QVector<SQLiteDB::WindowInfo> rows;
    // Rows that cannot be read are no scene without windows: the canvas
    // stays as it is rather than closing every window.
    if (SQLiteDB::WallWindowTable().readWindows(m_wallInfo.id, rows) != SQLiteDB::kOk) {
        qWarning() << "wall" << m_wallID << "windows not read: the canvas stays as it is";
        return false;
    }
    qDebug() << "refreshSceneWindow 1";

    QVector<SceneRefreshPlan::Shown> shown;
    shown.reserve(m_winVector.size());
    for (const WindowItem &item : qAsConst(m_winVector)) {
        const UnitWindow *w = item.window;
        SceneRefreshPlan::Shown s;
        s.id = w->m_winId;
        s.wallRect = w->m_wallRect;
        s.sourceId = fieldText(w->m_sourceInfo.id);
        s.stream = w->m_sourceInfo.stream_type;
        s.level = item.level;
        shown.append(s);
    }
    const SceneRefreshPlan plan = SceneRefreshPlan::compute(shown, rows);

    const WallCommandSender::Batch batch(m_sender);
    for (const SceneRefreshPlan::Change &change : plan.changes) {
        WindowItem &item = m_winVector[change.shown];
        UnitWindow *window = item.window;
        const SQLiteDB::WindowInfo &row = rows.at(change.row);
        if (change.moved)
            placeWindowAt(window, SceneRefreshPlan::rectOf(row), false);
        SourceInfo source;
        if (change.sourceChanged && findSource(fieldText(row.source_id), &source)) {
            source.stream_type = row.stream_type;
            const SourceInfo play = showSourceOn(window, source);
            // The nodes know the polling source only by what it plays now.
            if (source.type == kPollingSourceType && !window->m_subSourceList.empty())
                m_sender->sendOpenWindow(window->m_winId, window->m_wallRect, play, row.level,
                                         WallCmd::kWinTypeOperator);
        }
        if (change.levelChanged)
            item.level = row.level;
    }
    qDebug() << "refreshSceneWindow 2";

    for (int r : plan.toCreate) {
        const SQLiteDB::WindowInfo &row = rows.at(r);
        SourceInfo source;
        if (!findSource(fieldText(row.source_id), &source))
            continue;
        if (m_winVector.size() >= m_maxWindowCount) {
            qWarning() << "wall" << m_wallID << "window" << row.id << "not shown: the canvas holds" << m_maxWindowCount;
            continue;
        }
        source.stream_type = row.stream_type;
        createWindow(fieldText(source.name), row, &source, 0);
    }
    qDebug() << "refreshSceneWindow 3";

    // Created windows were appended: the indices of the shown ones hold.
    for (int i = plan.toRemove.size() - 1; i >= 0; --i)
        removeWindowAt(plan.toRemove.at(i));
    std::stable_sort(m_winVector.begin(), m_winVector.end(),
                     [](const WindowItem &a, const WindowItem &b) { return a.level < b.level; });
    if (plan.restack) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (item.level >= plan.restackLevel)
                item.window->raise();
        }
    }
    qDebug() << "refreshSceneWindow 4";

    if (m_checkCapacity) {
        resetNodeLoads();
        for (const WindowItem &item : qAsConst(m_winVector))
            addWindowLoadForRect(item.window->m_sourceInfo, item.window->m_wallRect, item.window->m_winId);
    }
    if (WallPlanService::instance()->isWallPlanRunning(kSplicingWall, m_wallID))
        raisePollingMask();
    return true;
}

void Screen::onApplyScene(int wallType, int wallId, int sceneId)
{
    Q_UNUSED(sceneId)
    if (!isThisWall(wallType, wallId))
        return;
    // A push already on its way carries the scenes as they were read then.
    if (!m_sender->pushAllScenes())
        qInfo() << "wall" << m_wallID << "scenes are being pushed already";
}

void Screen::onScenePushFinished(bool readsOk)
{
    GlobalData::getInstance()->showInformation(tr("提示"), readsOk ? tr("设置成功") : tr("设置失败"), Notifier::Ok);
}

void Screen::onSaveScene(int wallType, int wallId, int sceneId)
{
    if (isThisWall(wallType, wallId))
        m_sender->sendSaveScene(m_wallInfo.id, sceneId);
}

void Screen::onDeleteScene(int wallType, int wallId, int sceneId)
{
    if (isThisWall(wallType, wallId))
        m_sender->sendDeleteScene(sceneId);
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
    WallPlanService::instance()->endWallPlan(wallType, wallId);
}

void Screen::onPollSource(const QString &pollingSourceId, const QString &subSourceId)
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        UnitWindow *w = item.window;
        if (w->m_sourceInfo.type != kPollingSourceType || fieldText(w->m_sourceInfo.id) != pollingSourceId)
            continue;
        if (fieldText(w->m_previewSource.id) == subSourceId)
            continue;
        for (const SourceInfo &sub : w->m_subSourceList) {
            if (fieldText(sub.id) == subSourceId) {
                w->updatePreviewStream(sub);
                break;
            }
        }
    }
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
    if (!isThisWall(wallType, wallId) || m_sceneGuard.busy())
        return;
    copyUtf8Field(m_wallInfo.pic_path, picPath);
    copyUtf8Field(m_wallInfo.client_pic_path, clientPicPath);
    m_bgImage = QImage();
    m_bgImagePath.clear();
    const QString path = safeJoin(GlobalData::getInstance()->m_userDataDir, fieldText(m_wallInfo.client_pic_path));
    if (path.isEmpty())
        qWarning() << "wall" << m_wallID << "background refused: its file name leaves the data folder:"
                   << clientPicPath;
    else if (!m_bgImage.load(path))
        qWarning() << "wall" << m_wallID << "background not loaded:" << path;
    m_bgImagePath = path;
    update();
}

void Screen::onClearBackground(int wallType, int wallId, QString ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId) || m_sceneGuard.busy() || !m_wallInfo.pic_path[0])
        return;
    std::memset(m_wallInfo.pic_path, 0, sizeof m_wallInfo.pic_path);
    std::memset(m_wallInfo.client_pic_path, 0, sizeof m_wallInfo.client_pic_path);
    const bool shown = !m_bgImage.isNull();
    m_bgImage = QImage();
    m_bgImagePath.clear();
    if (shown)
        update();
}

void Screen::setBackgroundCutJob(QObject *job)
{
    if (job == m_bgCutJob)
        return;
    if (m_bgCutJob) {
        disconnect(m_bgCutJob, nullptr, this, nullptr);
        m_bgCutJob->deleteLater();
    }
    m_bgCutJob = job;
    if (job)
        connect(job, SIGNAL(finish(QList<QString>)), this, SLOT(onProcessImageFinish(QList<QString>)));
}

void Screen::onProcessImageFinish(QList<QString> jpgList)
{
    QStringList handed;
    m_bgMissing.clear();
    QVector<QPair<QString, QByteArray>> uploads;
    if (jpgList.isEmpty()) {
        qWarning() << "set bg image scaled erro";
        for (const SQLiteDB::WallNodeInfo &node : qAsConst(m_wallNodeList))
            m_bgMissing << fieldText(node.ip);
    } else {
        qDebug() << "set bg image scaled ok!!!!";
        qDebug() << "m_wallNodeList:" << m_wallNodeList.size();
        const int cols = m_geometry.cols();
        for (const SQLiteDB::WallNodeInfo &node : qAsConst(m_wallNodeList)) {
            const int index = node.row * cols + node.col;
            qDebug() << "index" << index << jpgList.size();
            // A node past the pieces gets none: the cut chose so.
            if (index < 0 || index >= jpgList.size())
                continue;
            const QString ip = fieldText(node.ip);
            QFile file(jpgList.at(index));
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning() << "wall" << m_wallID << "background piece not read:" << file.fileName();
                m_bgMissing << ip;
                continue;
            }
            uploads.append({ip, file.readAll()});
        }
        for (const QString &path : qAsConst(jpgList))
            QFile::remove(path);
        update();
    }
    // Counted before the first upload starts, so no answer comes too early.
    for (const auto &upload : qAsConst(uploads))
        handed << upload.first;
    m_bgUploads.start(handed);
    for (const auto &upload : qAsConst(uploads))
        m_bgImgClientManager->addTask(this, upload.first, upload.second.constData(), upload.second.size());

    if (m_bgCutJob) {
        disconnect(m_bgCutJob, nullptr, this, nullptr);
        m_bgCutJob->deleteLater();
        m_bgCutJob = nullptr;
    }
    if (handed.isEmpty())
        finishBackgroundUpload();
}

void Screen::onSetBGImageResult(QString ip, int error)
{
    qDebug() << "set bg image" << ip << error;
    if (m_bgUploads.result(ip, error == ScreenBGImgClientManager::kUploaded) == BackgroundUploadTracker::Finished)
        finishBackgroundUpload();
}

void Screen::finishBackgroundUpload()
{
    const QStringList failed = m_bgMissing + m_bgUploads.failed();
    m_bgMissing.clear();
    if (failed.isEmpty())
        emit signalBackImageSetOK();
    else
        emit signalBackImageSetFailed(failed);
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
    if (!isThisWall(wallType, wallId))
        return;
    SQLiteDB::WindowInfo record;
    if (!PeerWallCommand::readOpenWindow(obj, m_geometry.wallWidth(), m_geometry.wallHeight(), &record))
        return;
    const QRect rect = SceneRefreshPlan::rectOf(record);
    const QString sourceId = fieldText(record.source_id);
    UnitWindow *window = windowById(record.id);
    if (window) {
        if (window->m_wallRect != rect) {
            // The cost goes with the window, as for "changewindow".
            if (m_checkCapacity)
                moveWindowLoad(rect, window);
            placeWindowAt(window, rect, true);
        }
        SourceInfo source;
        if ((fieldText(window->m_sourceInfo.id) != sourceId || window->m_sourceInfo.stream_type != record.stream_type)
            && findSource(sourceId, &source)) {
            source.stream_type = record.stream_type;
            if (m_checkCapacity)
                changeWindowSourceLoad(&source, window);
            showSourceOn(window, source);
        }
        const int index = indexOf(window);
        if (m_winVector.at(index).level != record.level) {
            m_winVector[index].level = record.level;
            std::stable_sort(m_winVector.begin(), m_winVector.end(),
                             [](const WindowItem &a, const WindowItem &b) { return a.level < b.level; });
            for (const WindowItem &item : qAsConst(m_winVector)) {
                if (item.level >= record.level)
                    item.window->raise();
            }
        }
    } else {
        SourceInfo source;
        if (m_winVector.size() >= m_maxWindowCount)
            qWarning() << "wall" << m_wallID << "peer's window" << record.id << "not shown: the canvas holds"
                       << m_maxWindowCount;
        else if (findSource(sourceId, &source)) {
            source.stream_type = record.stream_type;
            if (m_checkCapacity)
                addWindowLoad(&source, record.id, rect);
            createWindow(fieldText(source.name), record, &source, 0);
        }
    }
    selectWindow(record.id);
}

void Screen::onChangeWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    int id = 0;
    QRect rect;
    if (!PeerWallCommand::readChangeWindow(obj, m_geometry.wallWidth(), m_geometry.wallHeight(), &id, &rect))
        return;
    for (const WindowItem &item : qAsConst(m_winVector)) {
        if (item.window->m_winId != id)
            continue;
        if (m_checkCapacity)
            moveWindowLoad(rect, item.window);
        placeWindowAt(item.window, rect, true);
    }
}

void Screen::onCloseWindowProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId) || !PeerWallCommand::hasKeys(obj, {"id"}))
        return;
    const int id = jsonIntOrZero(obj, "id");
    UnitWindow *window = windowById(id);
    if (!window)
        return;
    if (m_checkCapacity)
        releaseWindowLoad(window);
    removeWindowAt(indexOf(window));
    // The window is gone: the wall's audio is no longer a window's.
    if (m_audioState.win_id == id)
        m_audioState.win_id = -1;
}

void Screen::onClearWindowsProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    while (!m_winVector.isEmpty())
        removeWindowAt(m_winVector.size() - 1);
    if (m_checkCapacity)
        resetNodeLoads();
    m_audioState.win_id = -1;
}

void Screen::onSwitchVideoProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    int id = 0;
    int stream = 0;
    if (!PeerWallCommand::readSwitchVideo(obj, &id, &stream))
        return;
    for (const WindowItem &item : qAsConst(m_winVector)) {
        UnitWindow *window = item.window;
        if (window->m_winId != id)
            continue;
        if (window->m_sourceInfo.stream_type == stream)
            return;
        SourceInfo source = window->m_sourceInfo;
        source.stream_type = stream;
        if (m_checkCapacity)
            changeWindowSourceLoad(&source, window);
        showSourceOn(window, source);
    }
}

void Screen::onSyncUpdateWinLevelProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    int id = 0;
    bool raise = true;
    if (!PeerWallCommand::readWinLevel(obj, &id, &raise))
        return;
    if (!windowById(id))
        return;
    setWindowLevel(id, raise);
    selectWindow(id);
}

void Screen::onAdjustAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    int audioWall = 0;
    int volume = 0;
    if (!PeerWallCommand::readAdjustAudio(obj, &audioWall, &volume))
        return;
    m_audioState.wall_id = audioWall;
    m_audioState.volume = volume;
    SQLiteDB::WallAudioStateTable().updateVolume(&m_audioState);
    emit signalGetAudioData(kSplicingWall, m_audioState.wall_id, 1, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
}

void Screen::onOpenAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId) || !PeerWallCommand::readOpenAudio(obj, &m_audioState))
        return;
    updateAudioMarks(false);
    emit signalGetAudioData(kSplicingWall, m_audioState.wall_id, 1, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
}

void Screen::onCloseAudioProcess(QJsonObject &obj, int wallType, int wallId, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(ip)
    if (!isThisWall(wallType, wallId))
        return;
    if (UnitWindow *window = windowById(m_audioState.win_id))
        window->setAudioStatus(false);
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    m_audioState.b_server = 0;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    std::memset(m_audioState.m_multicast_ip, 0, sizeof m_audioState.m_multicast_ip);
    std::memset(m_audioState.source_name, 0, sizeof m_audioState.source_name);
    emit signalGetAudioData(kSplicingWall, m_audioState.wall_id, 0, m_audioState.mute, m_audioState.volume, QString());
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

const SourceInfo &Screen::sizeSourceOf(const UnitWindow *window)
{
    return window->m_sourceInfo.type == kPollingSourceType ? window->m_previewSource : window->m_sourceInfo;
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

void Screen::mirrorWindowLevels(bool raise)
{
    QVector<WallCommandCodec::WindowLevel> list;
    list.reserve(m_winVector.size());
    for (const WindowItem &item : qAsConst(m_winVector))
        list.append({item.window->m_winId, item.level});
    m_sender->sendUpdateWinLevel(raise, list);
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
    auto *window = qobject_cast<UnitWindow *>(sender());
    if (!window)
        return;
    const QRect cur = window->geometry();
    const QRect old = window->m_wallRect;
    const QRect oldOnCanvas = wallToCanvas(old);
    if (cur == oldOnCanvas) {
        qDebug() << "no move or no resize" << cur << old;
        return;
    }
    const WindowRectRules rules(m_geometry);
    const bool resized = kind != 0;
    const QRect request = rules.cutToMargins(resized ? rules.resizeRequest(cur, old) : rules.moveRequest(cur, old));

    QRect final = request;
    if (m_checkSourceSize == 1
        && checkSourceSize(request, &final, sizeSourceOf(window),
                           resized ? SourceSizeCheck::Resizing : SourceSizeCheck::Moving)
               != SourceSizeCheck::Fits) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    // The size check may pull a moved window back where it was: it then
    // shows there again and nothing has changed.
    if (final == old) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    const QRect reference = resized ? request : old;
    const QRect show = final != reference ? wallToCanvas(final) : cur;

    if (!m_allowOverlap) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (item.window == window || !WallCanvasGeometry::overlaps(final, item.window->m_wallRect))
                continue;
            qWarning() << "Rect1OverlayRect2 fail " << final << item.window->m_wallRect << m_winVector.size();
            window->setGeometry(oldOnCanvas);
            // A window let go just beside where it was goes back silently.
            if (WindowRectRules::isNoticeableSlip(oldOnCanvas, cur))
                refuse(tr("无法叠加！"));
            return;
        }
    }
    const int index = indexOf(window);
    if (index < 0)
        return;
    if (final.width() <= 0 || final.height() <= 0) {
        window->setGeometry(oldOnCanvas);
        refuse(tr("窗口大小不能是0!"));
        return;
    }
    if (m_checkCapacity
        && checkMoveCapacityWithFallback(final, window, NodeCapacityCheck::kMoveOrResize)
               == NodeCapacityCheck::kRefused) {
        window->setGeometry(oldOnCanvas);
        refuse(tr("超过开窗能力上限"));
        return;
    }
    sendChangeWindow(final, window->m_winId);
    storeWindowRect(window->m_winId, final, m_winVector.at(index).level);
    if (show != cur)
        window->setGeometry(show);
    window->m_wallRect = final;
    window->updateWinAttr();
    window->m_zoomState = ZoomTarget::kNormal;
    window->m_canvasRect = cur;
    qDebug("m_winVector[%d].level:%d \n", index, m_winVector.at(index).level);
}

void Screen::setWindowRect(UnitWindow *window, QRect rect)
{
    if (!window)
        return;
    const QRect old = window->m_wallRect;
    const QRect oldOnCanvas = wallToCanvas(old);
    const QRect request = WindowRectRules(m_geometry).setRectRequest(rect);
    QRect final = request;
    if (m_checkSourceSize == 1
        && checkSourceSize(request, &final, sizeSourceOf(window), SourceSizeCheck::Resizing)
               != SourceSizeCheck::Fits) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    const QRect show = final == old ? window->geometry() : wallToCanvas(final);
    if (!m_allowOverlap) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (item.window != window && WallCanvasGeometry::overlaps(final, item.window->m_wallRect)) {
                qWarning() << "Rect1OverlayRect2 fail " << final << item.window->m_wallRect << m_winVector.size();
                return;
            }
        }
    }
    const int index = indexOf(window);
    if (index < 0)
        return;
    if (final.width() <= 0 || final.height() <= 0) {
        window->setGeometry(oldOnCanvas);
        refuse(tr("窗口大小不能是0!"));
        return;
    }
    if (m_checkCapacity
        && checkMoveCapacityWithFallback(final, window, NodeCapacityCheck::kMoveOrResize)
               == NodeCapacityCheck::kRefused) {
        window->setGeometry(oldOnCanvas);
        refuse(tr("超过开窗能力上限"));
        return;
    }
    sendChangeWindow(final, window->m_winId);
    storeWindowRect(window->m_winId, final, m_winVector.at(index).level);
    window->setGeometry(show);
    window->m_wallRect = final;
    window->updateWinAttr();
    window->m_zoomState = ZoomTarget::kNormal;
    window->m_canvasRect = show;
}

void Screen::onWinDoubleClicked()
{
    qDebug() << "void Screen::onWinDoubleClicked()";
    auto *window = qobject_cast<UnitWindow *>(sender());
    if (!window)
        return;
    const int index = indexOf(window);
    if (index < 0) {
        refuse(tr("窗口不存在"));
        return;
    }
    const WindowRectRules rules(m_geometry);
    QRect target;
    int state = ZoomTarget::kNormal;
    switch (window->m_zoomState) {
    case ZoomTarget::kWholeWall:
        target = window->m_zoomReturnRect;
        state = ZoomTarget::kCells;
        break;
    case ZoomTarget::kCells:
        target = rules.cutToMargins(QRect(0, 0, m_geometry.wallWidth(), m_geometry.wallHeight()));
        state = ZoomTarget::kWholeWall;
        break;
    default:
        computeZoomTarget(&state, window->m_wallRect, &target);
        target = rules.cutToMargins(target);
        break;
    }
    const QRect show = wallToCanvas(target);
    const int level = m_winVector.at(index).level;
    if (!m_allowOverlap) {
        for (const WindowItem &item : qAsConst(m_winVector)) {
            if (item.window != window && WallCanvasGeometry::overlaps(target, item.window->m_wallRect)) {
                refuse(tr("窗口无法叠加，请先关闭其他窗口再进行双击放大!"));
                return;
            }
        }
    }
    if (target.width() <= 0 || target.height() <= 0) {
        refuse(tr("窗口大小不能是0!"));
        return;
    }
    const int mode = state == ZoomTarget::kWholeWall ? NodeCapacityCheck::kKeepStream : NodeCapacityCheck::kMoveOrResize;
    if (m_checkCapacity && checkMoveCapacityWithFallback(target, window, mode) == NodeCapacityCheck::kRefused) {
        refuse(tr("超过开窗能力上限"));
        return;
    }
    window->m_zoomState = state;
    const QRect previous = window->m_wallRect;
    window->setGeometry(show);
    window->m_wallRect = target;
    window->updateWinAttr();
    window->m_canvasRect = previous;
    window->m_zoomReturnRect = previous;
    sendChangeWindow(target, window->m_winId);
    storeWindowRect(window->m_winId, target, level);
    qDebug() << "void Screen::onWinDoubleClicked() end" << target;
}

void Screen::onSelectWindow()
{
    auto *window = qobject_cast<UnitWindow *>(sender());
    if (!window)
        return;
    if (m_winVector.size() >= 2) {
        if (m_winVector.last().window != window) {
            selectWindow(window->m_winId);
            sendLayerCommand(window->m_winId, true);
            setWindowLevel(window->m_winId, true);
            storeAllWindowLevels();
            mirrorWindowLevels(true);
        } else if (!window->m_selected) {
            selectWindow(window->m_winId);
            mirrorWindowLevels(true);
        }
        return;
    }
    for (const WindowItem &item : qAsConst(m_winVector)) {
        if (item.window == window) {
            emit signalSelectWindow(m_wallID, kSplicingWall, window->m_winId,
                                    fieldText(window->m_sourceInfo.media_url));
            window->setSelected(true, false);
        } else {
            item.window->setSelected(false, false);
        }
    }
}

void Screen::onWinLayerChanged(bool raise)
{
    auto *window = qobject_cast<UnitWindow *>(sender());
    if (!window)
        return;
    sendLayerCommand(window->m_winId, raise);
    setWindowLevel(window->m_winId, raise);
    storeAllWindowLevels();
    mirrorWindowLevels(raise);
}

void Screen::onToTop(QWidget *page, int raise)
{
    if (page != this || !m_allowOverlap)
        return;
    const WindowItem *chosen = nullptr;
    for (int i = 0; i < m_winVector.size(); ++i) {
        const WindowItem &item = m_winVector.at(i);
        qDebug() << "window" << i << "id" << item.window->m_winId << "level" << item.level << "selected"
                 << item.window->m_selected;
        if (!chosen && item.window->m_selected)
            chosen = &item;
    }
    if (!chosen)
        return;
    UnitWindow *window = chosen->window;
    if (raise) {
        if (window == m_winVector.last().window)
            return;
        window->raise();
    } else {
        if (window == m_winVector.first().window)
            return;
        window->lower();
    }
    const int id = window->m_winId;
    sendLayerCommand(id, raise != 0);
    setWindowLevel(id, raise != 0);
    storeAllWindowLevels();
    mirrorWindowLevels(raise != 0);
}

void Screen::onCloseOneWin()
{
    auto *window = qobject_cast<UnitWindow *>(sender());
    const int index = indexOf(window);
    if (!window || index < 0)
        return;
    const int id = window->m_winId;
    disconnectWindow(window);
    m_sender->sendCloseWindow(id);
    SQLiteDB::WallWindowTable().Delete_Window(id, m_wallID);
    if (m_audioState.win_id == id && m_audioMode == 0)
        closeWallAudio();
    if (m_checkCapacity)
        restoreStreamsOnClose(window);
    if (window->m_selected)
        PushStreamManager::getInstance()->onCloseStreamInfo(m_wallID, kSplicingWall, id,
                                                            fieldText(window->m_sourceInfo.media_url));
    window->deleteLater();
    m_winVector.remove(indexOf(window));
}

bool Screen::switchWindowSource(SourceInfo *source, UnitWindow *window, int level)
{
    if (!window || !source)
        return false;
    if (m_checkSourceSize == 1) {
        QRect scratch;
        if (checkSourceSize(window->m_wallRect, &scratch, *source, SourceSizeCheck::Replacing)
            != SourceSizeCheck::Fits)
            return false;
    }
    if (m_checkCapacity && checkReplaceCapacityWithFallback(source, window) == NodeCapacityCheck::kRefused) {
        refuse(tr("超过开窗能力上限"));
        return false;
    }
    if (qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0
        && source->stream_type == window->m_sourceInfo.stream_type)
        return false;

    window->updateSourceTitle(*source);
    window->m_subSourceList.clear();
    std::vector<SourceInfo> subSources;
    const SourceInfo play = playRecordFor(*source, &subSources);
    window->m_subSourceList = std::move(subSources);
    window->updatePreviewStream(play);

    int newLevel = level;
    if (m_winVector.size() >= 2 && m_winVector.last().window != window) {
        setWindowLevel(window->m_winId, true);
        newLevel = m_winVector.last().level;
        storeAllWindowLevels();
        mirrorWindowLevels(true);
    }
    m_sender->sendOpenWindow(window->m_winId, window->m_wallRect, play, newLevel, WallCmd::kWinTypeOperator);

    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = window->m_winId;
    info.wall_id = m_wallID;
    info.input_id = source->dev_id;
    info.level = newLevel;
    copyUtf8Field(info.source_id, fieldText(source->id));
    copyUtf8Field(info.media_url, fieldText(source->media_url));
    copyUtf8Field(info.sub_media_url, fieldText(source->sub_media_url));
    copyUtf8Field(info.server_ip, fieldText(source->server_ip));
    info.stream_type = source->stream_type;
    info.has_audio = source->b_audio;
    info.b_server = source->b_server;
    info.protocol = m_protocol;
    info.source_type = source->b_server == 1 ? 1 : source->type == kRtspSourceType ? 2 : 0;
    SQLiteDB::WallWindowTable().Modify_Window_Source(&info);

    selectWindow(window->m_winId);
    const QString url = fieldText(source->media_url);
    if (UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);

    if (m_audioMode == 0) {
        if (play.type == kWallSourceType) {
            closeWallAudio();
        } else {
            setAudioSource(window->m_winId, play);
            updateAudioMarks(true);
            SQLiteDB::WallAudioStateTable().updateStatus(&m_audioState);
            reportAudioState();
        }
    }
    return true;
}

void Screen::onWinSwitchSrc(QString name)
{
    auto *window = qobject_cast<UnitWindow *>(sender());
    if (!window)
        return;
    const QList<SourceInfo> sources = sourceList();
    for (const SourceInfo &s : sources) {
        if (fieldText(s.name) != name)
            continue;
        if (qstrncmp(s.id, window->m_sourceInfo.id, sizeof s.id) == 0
            && window->m_sourceInfo.stream_type == UIData::getInstance()->m_sourceMode)
            return;
        SourceInfo source = s;
        applyStreamChoice(&source);
        switchWindowSource(&source, window, levelOf(window));
        return;
    }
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

UnitWindow *Screen::windowAt(const QPoint &point) const
{
    QVector<QRect> rects;
    rects.reserve(m_winVector.size());
    for (const WindowItem &item : m_winVector)
        rects.append(item.window->geometry());
    const int i = WindowRectRules::topmostStrictlyContaining(rects, point);
    return i < 0 ? nullptr : m_winVector.at(i).window;
}

bool Screen::replaceSourceAt(const QPoint &point, SourceInfo *source)
{
    UnitWindow *window = windowAt(point);
    if (!window)
        return false;
    if (qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0
        && window->m_sourceInfo.stream_type == UIData::getInstance()->m_sourceMode)
        return true;
    switchWindowSource(source, window, levelOf(window));
    return true;
}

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
    if (m_planRunning == 1) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;
    if (mime->hasText())
        qDebug() << "drop text:" << mime->text();
    // A drag may carry the same items under several formats: the first one
    // that names a known source acts, once.
    for (const QString &format : mime->formats()) {
        QVector<ItemModelDragRecord> records;
        QString why;
        if (!ItemModelDragCodec::decode(mime->data(format), &records, &why)) {
            qDebug() << "Screen::dropEvent" << format << "not an item stream:" << why;
            continue;
        }
        for (const ItemModelDragRecord &r : qAsConst(records))
            qDebug() << "Screen::dropEvent " << "row: " << r.row << "col" << r.column << " data:" << r.data;
        // The source's id: the text of the last record's Qt::UserRole.
        const QVariant idValue = records.last().data.value(Qt::UserRole);
        const QString id = idValue.type() == QVariant::String || idValue.type() == QVariant::ByteArray ? idValue.toString() : QString();
        SourceInfo source;
        if (id.isEmpty() || !findSource(id, &source))
            continue;
        applyStreamChoice(&source);
        // The drop's own position: where the pointer let go.
        const QPoint point = event->pos();
        if (!replaceSourceAt(point, &source)) {
            const int x = int(qint64(m_geometry.wallWidth()) * point.x() / std::max(1, m_geometry.canvasWidth()));
            const int y = int(qint64(m_geometry.wallHeight()) * point.y() / std::max(1, m_geometry.canvasHeight()));
            openWindow(&source, getGridCellRect(x, y), nullptr, 0);
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
}

void Screen::onDragSignalEnd(int wallType, int wallId, QRect rect, char *fillStream, int fillStreamSize)
{
    if (m_planRunning == 1 || !isThisWall(wallType, wallId))
        return;
    openDraggedSource(rect, fillStream, fillStreamSize);
}

void Screen::openDraggedSource(QRect rect, char *fillStream, int fillStreamSize)
{
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    applyStreamChoice(&source);
    if (!(m_allowOverlap && m_overlayMode != 0) && replaceSourceAt(mapFromGlobal(QCursor::pos()), &source))
        return;
    const QPoint topLeft = mapFromGlobal(rect.topLeft());
    const QRect fitted = WindowRectRules(m_geometry).fitDraggedRect(QRect(topLeft, rect.size()));
    openWindow(&source, canvasToWall(fitted), fillStream, fillStreamSize);
}

void Screen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        WallWidget::mousePressEvent(event);
        return;
    }
    m_mousePressed = true;
    m_dragRect.moveTopLeft(event->pos());
    m_pressPosX = event->pos().x();
    m_pressPosY = event->pos().y();
    // A press on a window belongs to that window.
    if (windowAt(event->pos()))
        m_mousePressed = false;
}

void Screen::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mousePressed)
        return;
    qDebug() << "Screen::mouseMoveEvent";
    m_mouseDragging = true;
    m_dragRect = WindowRectRules::drawnRect(QPoint(m_pressPosX, m_pressPosY), event->pos(),
                                            m_geometry.canvasWidth(), m_geometry.canvasHeight());
    m_rubberBand->show();
    m_rubberBand->raise();
    m_rubberBand->setGeometry(m_dragRect);
    update();
}

void Screen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    qDebug() << "Screen::mouseReleaseEvent";
    if (!m_mousePressed || !m_mouseDragging)
        return;
    const QRect wall = canvasToWall(m_dragRect);
    if (wall.width() >= m_minWindowWidth && wall.height() >= m_minWindowHeight) {
        SourceInfo source = UIData::getInstance()->m_selectedSource;
        if (!source.id[0])
            refuse(tr("未选择信号源！"));
        else
            openWindow(&source, wall, nullptr, 0);
    }
    m_rubberBand->hide();
    m_mousePressed = false;
    m_mouseDragging = false;
    update();
}

void Screen::onAudioBtnClicked(bool on)
{
    qDebug() << "screen set audio:" << on;
    if (!on)
        return;
    QObject *from = sender();
    for (const WindowItem &item : qAsConst(m_winVector)) {
        if (item.window != from)
            item.window->setAudioStatus(false);
    }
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

bool Screen::isUnderWindow(const QRect &r) const
{
    // Windows are see-through: an icon beneath one would show through its
    // title bar and cover the window's name.
    for (const WindowItem &item : m_winVector) {
        if (item.window && !item.window->isHidden() && item.window->geometry().intersects(r))
            return true;
    }
    return false;
}

void Screen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int CW = m_geometry.canvasWidth();
    const int CH = m_geometry.canvasHeight();

    if (m_bgImage.isNull())
        painter.fillRect(0, 0, width(), height(), QColor(210, 226, 241, 0));
    else
        painter.drawPixmap(0, 0, QPixmap::fromImage(m_bgImage).scaled(width(), height(), Qt::IgnoreAspectRatio,
                                                                      Qt::FastTransformation));

    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    if (m_geometry.gridStandard() == 1) {
        painter.drawLines(m_geometry.canvasGridRowLines());
        painter.drawLines(m_geometry.canvasGridColLines());
    } else {
        painter.drawLines(m_geometry.canvasGridCellLines());
    }

    const int el = m_geometry.canvasEdgeLeft();
    const int et = m_geometry.canvasEdgeTop();
    const int er = m_geometry.canvasEdgeRight();
    const int eb = m_geometry.canvasEdgeBottom();
    if (el > 0 || et > 0 || er > 0 || eb > 0) {
        painter.setPen(QPen(QColor(255, 30, 30, 200), 1, Qt::SolidLine));
        if (el > 0)
            painter.drawLine(el, 0, el, CH);
        if (et > 0)
            painter.drawLine(0, et, CW, et);
        if (er > 0)
            painter.drawLine(CW - er, 0, CW - er, CH);
        if (eb > 0)
            painter.drawLine(0, CH - eb, CW, CH - eb);
    }

    const std::vector<ScreenCellInfo> &cells = m_geometry.cellList();
    if (UIData::getInstance()->m_showWallNodeGrid != 0) {
        painter.setPen(QPen(QColor(100, 100, 100, 200), 1, Qt::SolidLine));
        if (m_wallInfo.screen_type == WallCanvasGeometry::kIrregularScreenType) {
            for (const ScreenCellInfo &cell : cells)
                painter.drawRect(cell.canvasRect());
        } else {
            painter.drawLines(m_geometry.canvasNodeColLines());
            painter.drawLines(m_geometry.canvasNodeRowLines());
        }
    }

    painter.setPen(QColor(m_gridColor));
    QFont labelFont = font();
    if (m_fontSize > 0)
        labelFont.setPointSize(m_fontSize);
    labelFont.setWeight(m_fontBold ? QFont::Bold : QFont::Normal);
    painter.setFont(labelFont);
    for (const ScreenCellInfo &cell : cells) {
        if (!cell.ip[0])
            continue;
        const QRect r = cell.canvasRect();
        painter.drawText(r, Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, fieldText(cell.ip));
        // An offline node shows so; a node not reported yet shows as the
        // wall's nodes normally do.
        bool offline = false;
        for (int i = 0; i < m_wallNodeList.size(); ++i) {
            if (qstrncmp(m_wallNodeList.at(i).ip, cell.ip, sizeof cell.ip) == 0) {
                offline = m_nodeOnline.value(i, 1) == 0;
                break;
            }
        }
        const QPixmap &icon = offline && !m_offlineIcon.isNull() ? m_offlineIcon : m_onlineIcon;
        const QRect iconRect(r.left() + 5, r.top() + 5, 32, 32);
        if (!icon.isNull() && r.width() > 40 && r.height() > 40 && !isUnderWindow(iconRect))
            painter.drawPixmap(iconRect, icon);
    }

    painter.setPen(QPen(QColor(QStringLiteral("#00FF00")), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width(), height());
}
