#include "walleditor/screen.h"

#include <algorithm>
#include <cstring>

#include <QDebug>
#include <QHash>
#include <QLabel>
#include <QResizeEvent>

#include "app/appicons.h"
#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "app/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/planinfo.h"
#include "db/sourceplantable.h"
#include "db/sourcetable.h"
#include "db/wallaudiostatetable.h"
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
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/wallnodeprofile.h"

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
        UnitWindow *w = item.window;
        disconnect(w, &UnitWindow::windowRectChange, this, &Screen::onWinRectChange);
        disconnect(w, &UnitWindow::signalDoubleClicked, this, &Screen::onWinDoubleClicked);
        disconnect(w, &UnitWindow::signalClose, this, &Screen::onCloseOneWin);
        disconnect(w, &UnitWindow::signalWindowSelect, this, &Screen::onSelectWindow);
        disconnect(w, &UnitWindow::signalAudioClicked, this, &Screen::onAudioBtnClicked);
        disconnect(w, &UnitWindow::signalLayerChange, this, &Screen::onWinLayerChanged);
        disconnect(w, &UnitWindow::signalSwitchSource, this, &Screen::onWinSwitchSrc);
        w->deleteLater();
    }
    m_winVector.clear();
    disconnectAll();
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
    for (const SourceInfo &s : sources) {
        if (fieldText(s.id) == id) {
            if (out)
                *out = s;
            return true;
        }
    }
    return false;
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
    sendWindowCheck(kept);
    for (const QPair<int, int> &open : qAsConst(toOpen)) {
        const SQLiteDB::WindowInfo &row = kept.at(open.first);
        SourceInfo source = sources.at(open.second);
        source.stream_type = row.stream_type;
        createWindow(fieldText(source.name), row, &source, 1);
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

    // What plays: for a polling source the sub source that is on now, else
    // its first one.
    SourceInfo play = *source;
    std::vector<SourceInfo> subSources;
    if (source->type == kPollingSourceType) {
        QList<SourceInfo> list;
        SQLiteDB::SourcePlanTable().getSubSourceList(source->id, list);
        subSources.assign(list.begin(), list.end());
        SourceInfo current;
        std::memset(&current, 0, sizeof current);
        if (SourcePollManager::getInstance()->getCurrentSource(fieldText(source->id), &current) && current.id[0])
            play = current;
        else if (!list.isEmpty())
            play = list.first();
        play.stream_type = source->stream_type;
    }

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

// --- answered as the canvas grows -------------------------------------------
// The page's commands, the managers' reports, the peers' commands and the
// windows' gestures are connected from the wall's load on; these slots take
// them and, until their behaviour is built, leave the canvas as it is.

void Screen::onSetGrid(int, int, GridSettingData, QVector<QRect> &, QVector<MarkInfo> &) {}
void Screen::onClearScreen(QWidget *) {}
void Screen::onCleanAllScreen(QWidget *) {}
void Screen::onOpenllScreen(QWidget *) {}
void Screen::onToTop(QWidget *, int) {}
void Screen::onStopPollScene(int, int) {}
void Screen::onSetBackground(int, int, QString, QString, QString) {}
void Screen::onClearBackground(int, int, QString) {}
void Screen::onCallScene(int, int, int) {}
void Screen::onApplyScene(int, int, int) {}
void Screen::onSaveScene(int, int, int) {}
void Screen::onDeleteScene(int, int, int) {}
void Screen::onApplyPlan(int, int, int) {}
void Screen::onDragSignalEnd(int, int, QRect, char *, int) {}
void Screen::onOpenAudio(int, int) {}
void Screen::onAudioChange(int, int, int, int) {}
void Screen::onAudioModeChange(int, int, int) {}
void Screen::onFreeOpenModeChange(int, int, int) {}
void Screen::onOpenOverlayModeChange(int, int, int) {}
void Screen::onOpenWindowKvmModeChange(int, int, int) {}
void Screen::onAddWindow(int, int, int, int, int, int, int) {}
void Screen::onCallPreLayout(int, int) {}
void Screen::onRunPollScene(int, int, int) {}
void Screen::onUpdateDevState(const QVector<DevNetState> &) {}
void Screen::onPollSource(const QString &, const QString &) {}
void Screen::onSetBGImageResult(QString, int) {}
void Screen::onOpenWindowProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onCloseWindowProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onChangeWindowProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onClearWindowsProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onSwitchVideoProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onSyncUpdateWinLevelProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onAdjustAudioProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onOpenAudioProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onCloseAudioProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onCallSceneProcess(QJsonObject &, int, int, const QString &) {}
void Screen::onThirdCallSceneProcess(QJsonObject &, int, int, QString) {}
void Screen::onWinRectChange(int) {}
void Screen::onWinDoubleClicked() {}
void Screen::onCloseOneWin() {}
void Screen::onSelectWindow() {}
void Screen::onAudioBtnClicked(bool) {}
void Screen::onWinLayerChanged(bool) {}
void Screen::onWinSwitchSrc(QString) {}
