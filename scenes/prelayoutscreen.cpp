/*
 * Lets an operator compose a wall's stored window layout on a scaled canvas. Loading reads the
 * wall, its nodes, grid, audio row and windows from the database; afterwards commands arrive as
 * signals of the base page and gestures as signals of the windows. A change first passes the
 * slice, overlap, area and capacity checks that apply to it, and then updates the window and its
 * row. Rectangles in wall coordinates are what gets stored, and view rectangles are derived from
 * them through m_geometry. The window list, the capacity count and the audio state are shared by
 * these paths, so a change to one usually has to be matched in the others.
 */
#include "scenes/prelayoutscreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QPainter>
#include <QResizeEvent>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "db/wallgridtable.h"
#include "db/walllayoutaudiostatetable.h"
#include "db/walllayoutwindowtable.h"
#include "db/wallnodetable.h"
#include "net/devsmantain.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/wallnodeprofile.h"

namespace {

constexpr int kEncoderType = 1;
constexpr int kStreamUrlType = 5;
// How far, in view coordinates, a window must spring back in x or y before onWinRectChange reports
// a refused overlap; shorter slips are undone without a message.
constexpr int kMinOpenMove = PreLayoutScreen::kUndoMessageDistance;

const QColor kBackground(30, 34, 40);
const QColor kOnlineCell(58, 66, 78);
const QColor kOfflineCell(48, 48, 48);
const QColor kSeamColour(150, 160, 175);
const QColor kGridColour(196, 196, 196);
const QColor kLabelColour(170, 178, 190);

// The state of a wall without an audio source. win_id is set to -1 because the 0 left by memset
// would count as a window: onAudioChange treats ids from 0 up as one. The zeroed text fields read
// as empty strings.
SQLiteDB::AudioStateInfo clearedAudioState(int wallId)
{
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    state.wall_id = wallId;
    state.win_id = -1;
    state.volume = 100;
    return state;
}

QRect recordRect(const SQLiteDB::WindowInfo &row)
{
    return QRect(row.left, row.top, row.width, row.height);
}

bool hasArea(const QRect &r)
{
    return r.width() > 0 && r.height() > 0;
}

} // namespace

PreLayoutScreen::PreLayoutScreen(QWidget *parent) : PreLayoutWallWidget(parent)
{
    setObjectName(QStringLiteral("PreLayoutScreen"));
    m_audioState = clearedAudioState(0);
    m_geometry.setSteps(kStep, kStep);
    setAcceptDrops(true);
    // The page emits its commands on the screen's own signals.
    connect(this, &PreLayoutWallWidget::signalSetWallGrid, this, &PreLayoutScreen::onSetGrid);
    connect(this, &PreLayoutWallWidget::signalDragSignalEnd, this, &PreLayoutScreen::onDragSignalEnd);
    connect(this, &PreLayoutWallWidget::signalCleanScreen, this, &PreLayoutScreen::onClearScreen);
    connect(this, &PreLayoutWallWidget::signalCleanAllScreen, this, &PreLayoutScreen::onCleanAllScreen);
    connect(this, &PreLayoutWallWidget::signalOpenAllScreen, this, &PreLayoutScreen::onOpenllScreen);
    connect(this, &PreLayoutWallWidget::signalAudioChange, this, &PreLayoutScreen::onAudioChange);
    connect(this, &PreLayoutWallWidget::signalAudioModeChange, this, &PreLayoutScreen::onAudioModeChange);
    connect(this, &PreLayoutWallWidget::signalCallPreLayout, this, &PreLayoutScreen::onCallPreLayout);
    // The audio signal carries no arguments; this slot answers it by sending the current audio
    // state on as signalGetAudioData.
    connect(this, &PreLayoutScreen::signalWallAudioChange, this, &PreLayoutScreen::onWallAudioChange);
    // The nodes' online state as the status polling reports it.
    connect(DevsMantain::getInstance(), &DevsMantain::updateDevsState, this,
            [this](const QVector<DevNetState> &states) {
                // onUpdateDevState takes a non-const reference, which the signal's const argument
                // can't bind to, hence the copy.
                QVector<DevNetState> copy = states;
                onUpdateDevState(copy);
            });
}

PreLayoutScreen::~PreLayoutScreen()
{
    // A window that signals while the screen is being torn down would otherwise run a slot against
    // members that are already gone.
    for (const WindowItem &item : qAsConst(m_windows))
        disconnectWindow(item.window);
}

// --- loading ----------------------------------------------------------------

bool PreLayoutScreen::loadWall(int wallId)
{
    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof wall);
    // Nothing has been closed yet, so a wall that can't be read leaves the present layout as it
    // was.
    if (SQLiteDB::WallTable().getOne(wallId, &wall) != SQLiteDB::kOk)
        return false;
    // Clears memory alone. closeAllWindows would also delete rows, and m_wallID still names the
    // previous wall here, so that wall would lose its stored layout.
    closeAllWindowsInMemory();

    m_wallID = wall.id;
    m_audioMode = wall.audio_mode;
    // The live canvas's rules for the wall's decoder model.
    const WallNodeProfile profile = WallNodeProfile::forNodeType(wall.node_type);
    m_capacity.setCapacity(profile.nodeCapacity);
    m_checkCapacity = profile.checkCapacity;
    m_overlapAllowed = profile.allowOverlap;
    // For a decoder model that doesn't keep the open modes, both are off whatever the wall's row
    // holds. m_freeOpen makes openWindow snap to steps instead of the grid, and m_overlayMode
    // decides whether a drop onto a window may open another on top.
    m_freeOpen = profile.keepsOpenModes && wall.free_open_mode != 0;
    m_overlayMode = profile.keepsOpenModes ? wall.overlay_mode : 0;

    QVector<SQLiteDB::WallNodeInfo> nodes;
    SQLiteDB::WallNodeTable().getWallNodeList(wall.id, nodes);
    // One entry per node, in the order of the node list handed to setWall. An entry stays 0 until
    // onUpdateDevState receives a report for that node's address.
    m_nodeOnline = QVector<int>(nodes.size(), 0);
    m_geometry.setWall(wall, nodes);
    QVector<SQLiteDB::WallGridRect> stored;
    SQLiteDB::WallGridTable().getList(wall.id, stored);
    QVector<QRect> rects;
    for (const SQLiteDB::WallGridRect &r : qAsConst(stored))
        rects << QRect(r.left, r.top, r.width, r.height);
    m_geometry.setGrid(wall.grid_standard, wall.grid_mode, wall.grid_row, wall.grid_col, wall.grid_tw, wall.grid_th,
                       rects);
    // The view has to be fitted before loadWindows runs, because createWindow places windows with
    // wallToView.
    layoutView();

    // Starting from the cleared state keeps a wall without a stored audio row from inheriting the
    // source, volume and mute of the wall shown before.
    m_audioState = clearedAudioState(wall.id);
    SQLiteDB::AudioStateInfo storedAudio;
    std::memset(&storedAudio, 0, sizeof storedAudio);
    if (SQLiteDB::WallLayoutAudioStateTable().getOne(wall.id, &storedAudio) == SQLiteDB::kOk)
        m_audioState = storedAudio;
    loadWindows();
    // Needs both the windows and win_id in place, so it follows the two loading steps.
    updateAudioIcons();
    update();
    return true;
}

// Drops the windows but leaves their rows. The restore rectangles and the capacity count go too,
// since both describe windows that no longer exist; the rectangles are keyed by window pointer and
// must not outlive the windows.
void PreLayoutScreen::closeAllWindowsInMemory()
{
    for (const WindowItem &item : qAsConst(m_windows)) {
        disconnectWindow(item.window);
        // Deletion waits for the event loop, so it is the disconnect above that keeps the window
        // from calling back in the meantime.
        item.window->deleteLater();
    }
    m_windows.clear();
    m_restoreRects.clear();
    m_capacity.reset();
}

// Rebuilds the windows from their rows as they stand. Unlike openWindow it doesn't snap, test for
// overlap or refuse a window for lack of capacity, and it writes nothing back, so loading a layout
// doesn't alter it.
void PreLayoutScreen::loadWindows()
{
    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::WallLayoutWindowTable().Get_Windows(m_wallID, rows);
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        SourceInfo source;
        if (!findSource(fieldText(row.source_id), &source)) {
            // A source no longer listed still shows what the row holds, so
            // the operator can see and close its window.
            std::memset(&source, 0, sizeof source);
            std::memcpy(source.id, row.source_id, sizeof source.id);
            std::memcpy(source.name, row.source_id, sizeof row.source_id);
            std::memcpy(source.media_url, row.media_url, sizeof source.media_url);
            std::memcpy(source.sub_media_url, row.sub_media_url, sizeof source.sub_media_url);
            source.dev_id = row.input_id;
            source.b_audio = row.has_audio;
            // Undoes the coding of source_type used by saveWindow: 1 was written for b_server, 2
            // for a stream URL and 0 for the rest.
            source.b_server = row.source_type == 1 ? 1 : 0;
            source.type = row.source_type == 2 ? kStreamUrlType : 0;
        }
        // The row's stream type replaces the listed source's own, because the capacity fallback
        // may have put this window on the sub stream.
        source.stream_type = row.stream_type;
        const QRect r = recordRect(row);
        createWindow(row.id, r, row.level, source);
        if (m_checkCapacity)
            m_capacity.add(source, r);
    }
}

void PreLayoutScreen::setNodeCapacity(qint64 capacity)
{
    m_capacity.setCapacity(capacity);
}

// Fits the wall into the widget at its own aspect ratio, centred, and places the windows anew.
// Their view rectangles come from m_wallRect rather than from the previous view, so rounding
// errors don't add up over repeated resizing.
void PreLayoutScreen::layoutView()
{
    const int W = m_geometry.wallWidth();
    const int H = m_geometry.wallHeight();
    if (W <= 0 || H <= 0 || width() <= 0 || height() <= 0) {
        // The empty view makes paintEvent stop after the background. The windows keep their last
        // geometry until there is a size to work with.
        m_geometry.setView(0, 0, 0, 0);
        return;
    }
    int vw = width();
    // Full width is tried first, then full height. A 3840 x 1080 wall in an 800 x 600 widget
    // becomes 800 x 225 at (0, 187). In an 800 x 200 widget 225 is too high, so the view is 711 x
    // 200 at (44, 0). The qint64 products keep large walls from overflowing int.
    int vh = int(qint64(vw) * H / W);
    if (vh > height()) {
        vh = height();
        vw = int(qint64(vh) * W / H);
    }
    m_geometry.setView((width() - vw) / 2, (height() - vh) / 2, vw, vh);
    for (const WindowItem &item : qAsConst(m_windows)) {
        const QRect v = m_geometry.wallToView(item.window->m_wallRect);
        item.window->setGeometry(v);
        item.window->m_canvasRect = v;
    }
}

void PreLayoutScreen::resizeEvent(QResizeEvent *event)
{
    PreLayoutWallWidget::resizeEvent(event);
    layoutView();
}

// --- small helpers ----------------------------------------------------------

void PreLayoutScreen::tell(const QString &text) const
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

QList<SourceInfo> PreLayoutScreen::sourceList() const
{
    // A list set on the screen itself takes precedence over the one DevsMantain holds, even when
    // it is empty.
    return m_sourcesSet ? m_sources : DevsMantain::getInstance()->userSources();
}

// Tries the current source list and then the source table, so a source missing from the list can
// still be resolved. *out is written only when the result is true.
bool PreLayoutScreen::findSource(const QString &id, SourceInfo *out) const
{
    if (id.isEmpty())
        return false;
    const QList<SourceInfo> sources = sourceList();
    if (const SourceInfo *found = findSourceById(sources, id)) {
        *out = *found;
        return true;
    }
    SourceInfo stored;
    std::memset(&stored, 0, sizeof stored);
    // The row must also carry an id: the struct was zeroed, so one that was not filled in fails
    // this test.
    if (SQLiteDB::SourceTable().getOne(id.toUtf8().constData(), &stored) == SQLiteDB::kOk && stored.id[0]) {
        *out = stored;
        return true;
    }
    return false;
}

SourceInfo PreLayoutScreen::selectedSource() const
{
    return UIData::getInstance()->m_selectedLayoutSource;
}

int PreLayoutScreen::defaultStreamType() const
{
    return UIData::getInstance()->m_sourceMode;
}

// Encoder and stream URL sources follow the operator's chosen mode. Other types get 0, for which
// the main width and height are used rather than the sub ones.
int PreLayoutScreen::streamTypeFor(const SourceInfo &source) const
{
    return (source.type == kEncoderType || source.type == kStreamUrlType) ? defaultStreamType() : 0;
}

UnitWindow *PreLayoutScreen::windowById(int id) const
{
    for (const WindowItem &item : m_windows) {
        if (item.window->m_winId == id)
            return item.window;
    }
    return nullptr;
}

int PreLayoutScreen::indexOf(const UnitWindow *window) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i).window == window)
            return i;
    }
    return -1;
}

// Gives null for a sender that is not in m_windows, such as a window already closed but still
// waiting for deletion, and for a direct call without a sender. Slots that start with this test
// can then rely on indexOf finding the window.
UnitWindow *PreLayoutScreen::senderWindow() const
{
    auto *w = qobject_cast<UnitWindow *>(sender());
    return indexOf(w) >= 0 ? w : nullptr;
}

// Compares wall rectangles, so the outcome doesn't depend on the size of the widget. The window
// being enlarged is passed as the exception, as it would otherwise collide with its own old place;
// an opening passes null.
bool PreLayoutScreen::overlapsOther(const QRect &rect, const UnitWindow *except) const
{
    for (const WindowItem &item : m_windows) {
        if (item.window == except)
            continue;
        const bool overlap = WallCanvasGeometry::overlaps(rect, item.window->m_wallRect);
        qDebug() << "overlap test" << rect << item.window->m_wallRect << overlap;
        if (overlap)
            return true;
    }
    return false;
}

// The list has to match disconnectWindow. A signal connected here but not disconnected there could
// still reach the screen from a window that is closed and awaiting deletion.
void PreLayoutScreen::connectWindow(UnitWindow *window)
{
    connect(window, &UnitWindow::windowRectChange, this, &PreLayoutScreen::onWinRectChange);
    connect(window, &UnitWindow::signalDoubleClicked, this, &PreLayoutScreen::onWinDoubleClicked);
    connect(window, &UnitWindow::signalAudioClicked, this, &PreLayoutScreen::onAudioBtnClicked);
    connect(window, &UnitWindow::signalClose, this, &PreLayoutScreen::onCloseOneWin);
    connect(window, &UnitWindow::signalWindowSelect, this, &PreLayoutScreen::onSelectWindow);
    connect(window, &UnitWindow::signalSwitchSource, this, &PreLayoutScreen::onWinSwitchSrc);
    connect(window, &UnitWindow::signalLayerChange, this, &PreLayoutScreen::onWinLayerChanged);
}

void PreLayoutScreen::disconnectWindow(UnitWindow *window)
{
    disconnect(window, &UnitWindow::windowRectChange, this, &PreLayoutScreen::onWinRectChange);
    disconnect(window, &UnitWindow::signalDoubleClicked, this, &PreLayoutScreen::onWinDoubleClicked);
    disconnect(window, &UnitWindow::signalAudioClicked, this, &PreLayoutScreen::onAudioBtnClicked);
    disconnect(window, &UnitWindow::signalClose, this, &PreLayoutScreen::onCloseOneWin);
    disconnect(window, &UnitWindow::signalWindowSelect, this, &PreLayoutScreen::onSelectWindow);
    disconnect(window, &UnitWindow::signalSwitchSource, this, &PreLayoutScreen::onWinSwitchSrc);
    disconnect(window, &UnitWindow::signalLayerChange, this, &PreLayoutScreen::onWinLayerChanged);
}

// --- stored rows ------------------------------------------------------------

void PreLayoutScreen::saveWindow(int id, const QRect &rect, const SourceInfo &source, int level)
{
    if (!hasArea(rect)) {
        tell(tr("窗口宽度不能为0,窗口非法！"));
        return;
    }
    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = id;
    row.wall_id = m_wallID;
    row.user_id = 0;
    row.left = rect.x();
    row.top = rect.y();
    row.width = rect.width();
    row.height = rect.height();
    row.input_id = source.dev_id;
    row.level = level;
    std::memcpy(row.source_id, source.id, sizeof row.source_id);
    // The copy takes the full width of the field, so the last byte is set to zero to keep the text
    // terminated even when the id fills the field. The two URLs below are treated alike.
    row.source_id[sizeof row.source_id - 1] = '\0';
    // b_server is tested first, so a server source that also has the stream URL type is stored as
    // 1, not 2.
    row.source_type = source.b_server == 1 ? 1 : (source.type == kStreamUrlType ? 2 : 0);
    std::memcpy(row.media_url, source.media_url, sizeof row.media_url);
    row.media_url[sizeof row.media_url - 1] = '\0';
    std::memcpy(row.sub_media_url, source.sub_media_url, sizeof row.sub_media_url);
    row.sub_media_url[sizeof row.sub_media_url - 1] = '\0';
    row.stream_type = source.stream_type;
    row.has_audio = source.b_audio;
    SQLiteDB::WallLayoutWindowTable().Create_Window(&row);
}

// Fills in just the key, the rectangle and the level. The source fields stay zero, so such a row
// must not be handed to Create_Window.
void PreLayoutScreen::saveWindowRect(int id, const QRect &rect, int level)
{
    if (!hasArea(rect)) {
        tell(tr("窗口宽度不能为0,窗口非法！"));
        return;
    }
    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = id;
    row.wall_id = m_wallID;
    row.left = rect.x();
    row.top = rect.y();
    row.width = rect.width();
    row.height = rect.height();
    row.level = level;
    SQLiteDB::WallLayoutWindowTable().Modify_Window_Rect(&row);
}

// Writes the level of the whole list rather than of one window, because reorderLevel can shift
// several windows in one step.
void PreLayoutScreen::saveLevels()
{
    SQLiteDB::WallLayoutWindowTable table;
    for (const WindowItem &item : qAsConst(m_windows)) {
        SQLiteDB::WindowInfo row;
        std::memset(&row, 0, sizeof row);
        row.id = item.window->m_winId;
        row.wall_id = m_wallID;
        row.level = item.level;
        table.Modify_Window_Level(&row);
    }
}

// --- capacity ---------------------------------------------------------------

PreLayoutCapacity::Window PreLayoutScreen::capacityWindow(const UnitWindow *window)
{
    // A snapshot of the window as it stands now. The capacity checks compare a change with this
    // state, so callers take it before they assign a new m_wallRect or source.
    PreLayoutCapacity::Window w;
    w.id = window->m_winId;
    w.rect = window->m_wallRect;
    w.source = window->m_sourceInfo;
    return w;
}

QVector<PreLayoutCapacity::Window> PreLayoutScreen::capacityWindows() const
{
    QVector<PreLayoutCapacity::Window> list;
    for (const WindowItem &item : m_windows)
        list << capacityWindow(item.window);
    return list;
}

// Carries out the switches the capacity model has decided on; stream type 1 is the sub stream. An
// id without a window is passed over.
void PreLayoutScreen::switchToSubStream(const QVector<int> &ids)
{
    for (int id : ids) {
        if (UnitWindow *w = windowById(id))
            setWindowStreamType(w, 1);
    }
}

// Changes title, preview and row together. A window already on the wanted stream returns early, so
// its preview isn't disturbed and nothing is written. The capacity count is not touched here; that
// is the business of the capacity call that asked for the switch.
bool PreLayoutScreen::setWindowStreamType(UnitWindow *window, int streamType)
{
    SourceInfo copy = window->m_sourceInfo;
    if (copy.stream_type == streamType)
        return true;
    copy.stream_type = streamType;
    window->updateSourceTitle(copy);
    window->updatePreviewStream(copy);
    // The switch belongs to the layout's own row, not to a live window that
    // happens to share the id.
    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = window->m_winId;
    row.wall_id = m_wallID;
    row.stream_type = streamType;
    SQLiteDB::WallLayoutWindowTable().Modify_Window_Stream_Type(&row);
    return true;
}

// Asks first whether the move fits with the streams as they are, and then, if the fallback is on,
// which windows would have to go to the sub stream to make room. A false result has switched no
// window, so the caller can simply put the window back. A true result may already have switched
// streams and written rows, so this has to be the last check before the move, made while
// m_wallRect still holds the old place.
bool PreLayoutScreen::moveCapacity(const QRect &rect, UnitWindow *window)
{
    if (!m_checkCapacity)
        return true;
    if (m_capacity.checkMove(rect, capacityWindow(window)))
        return true;
    if (!m_subStreamFallback)
        return false;
    QVector<int> switched;
    bool self = false;
    if (!m_capacity.moveWithSubStream(rect, capacityWindow(window), capacityWindows(), &switched, &self))
        return false;
    // The moving window is reported apart from the others in the list, so it needs a switch of its
    // own.
    if (self)
        setWindowStreamType(window, 1);
    switchToSubStream(switched);
    return true;
}

// --- opening ----------------------------------------------------------------

UnitWindow *PreLayoutScreen::createWindow(int id, const QRect &wallRect, int level, const SourceInfo &source)
{
    // Shared by loading and opening. It makes the window and its list entry but neither a row nor
    // a capacity count: loading already has the row, and opening adds one afterwards.
    auto *window = new UnitWindow(id, fieldText(source.name), this);
    if (UIData::getInstance()->getPreviewVal(1) == 0)
        window->setPreviewEnabled(false);
    const QRect view = m_geometry.wallToView(wallRect);
    window->setGeometry(view);
    // m_canvasRect is kept equal to the window's geometry wherever the screen places a window;
    // code that sets one has to set the other.
    window->m_canvasRect = view;
    window->m_onWall = true;
    window->m_wallRect = wallRect;
    window->m_zoomState = 0;
    const SQLiteDB::WallInfo &wall = m_geometry.wall();
    window->setWallValues(wall.rows, wall.cols, wall.unitw, wall.unith, m_geometry.wallWidth(),
                          m_geometry.wallHeight());
    window->updateWinAttr();
    connectWindow(window);
    window->show();
    // Until this append senderWindow gives null for the window, so the slots that go through it
    // ignore what the window signals during its set-up.
    m_windows.append(WindowItem{window, level});
    window->setSourceInfo(source, 0);
    window->startPreview(source);
    return window;
}

// Snaps and fits the rectangle, checks it, then makes the window, its row and, in audio mode 0,
// its sound. The order matters: overlap and area are judged on the rectangle after snapping and
// fitting, not on the one dropped, and capacity comes last because its fallback switches other
// windows to the sub stream, which a later refusal would not undo.
bool PreLayoutScreen::openWindow(SourceInfo source, QRect rect, const char *fillStream, int size)
{
    // The limit is the most windows a layout holds.
    if (m_windows.size() >= m_windowLimit) {
        tell(tr("开窗数量超过上限"));
        return false;
    }
    // Settled before the slice and capacity checks, since both are given the source together with
    // its stream type.
    source.stream_type = streamTypeFor(source);
    QRect r = m_freeOpen ? m_geometry.snapToStep(rect) : m_geometry.snapToGrid(rect);
    if (m_nodeSliceRule == 1) {
        QRect fitted = r;
        m_geometry.fitNodeSlices(r, &fitted, source, PreLayoutGeometry::SliceOpen);
        r = fitted;
    }
    if (!m_overlapAllowed && overlapsOther(r, nullptr)) {
        tell(tr("禁止叠加"));
        return false;
    }
    if (!hasArea(r)) {
        tell(tr("窗口大小不能为空"));
        return false;
    }
    QVector<int> ids;
    for (const WindowItem &item : qAsConst(m_windows))
        ids << item.window->m_winId;
    const int id = PreLayoutGeometry::nextWindowId(ids);

    if (m_checkCapacity && !m_capacity.checkOpen(source, r)) {
        if (!m_subStreamFallback) {
            tell(tr("超过开窗能力上限"));
            return false;
        }
        // The new window itself goes to the sub stream before openWithSubStream looks for other
        // windows to switch.
        if (source.stream_type == 0)
            source.stream_type = 1;
        QVector<int> switched;
        if (!m_capacity.openWithSubStream(source, r, capacityWindows(), &switched)) {
            tell(tr("超过开窗能力上限"));
            return false;
        }
        switchToSubStream(switched);
    }

    // One above the last entry, which is the topmost while the list is in level order: levels 0, 1
    // and 4 give 5. An empty layout starts at 0.
    const int level = m_windows.isEmpty() ? 0 : m_windows.last().level + 1;
    UnitWindow *window = createWindow(id, r, level, source);
    if (fillStream && size != 0) {
        qDebug() << "fill stream size:" << size;
        window->fillStream(fillStream, size);
    }
    qWarning().noquote() << "setSourceInfo: " << fieldText(source.media_url) << source.width << source.height
                         << source.fps << source.sub_width << source.sub_height;
    saveWindow(id, r, source, level);

    // In mode 0 the sound moves to the window just opened, whichever window had it before. In
    // other modes opening leaves the audio state alone.
    if (m_audioMode == 0) {
        takeAudioSource(source, id);
        updateAudioIcons();
        storeAudioStatus();
        emit signalWallAudioChange();
    }
    return true;
}

// Points the audio state at a window and keeps its volume, mute and wall id. The texts are zeroed
// and then copied one byte short of the field, so they stay terminated and keep no tail of a
// longer earlier value. Nothing is stored or announced here; callers follow up with
// updateAudioIcons, storeAudioStatus and signalWallAudioChange.
void PreLayoutScreen::takeAudioSource(const SourceInfo &source, int windowId)
{
    m_audioState.win_id = windowId;
    m_audioState.status = 1;
    m_audioState.source_type = source.type;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    std::memset(m_audioState.source_name, 0, sizeof m_audioState.source_name);
    std::memset(m_audioState.m_multicast_ip, 0, sizeof m_audioState.m_multicast_ip);
    std::memcpy(m_audioState.source_id, source.id, sizeof m_audioState.source_id - 1);
    std::memcpy(m_audioState.source_url, source.media_url, sizeof m_audioState.source_url - 1);
    std::memcpy(m_audioState.source_name, source.name, sizeof m_audioState.source_name - 1);
    std::memcpy(m_audioState.m_multicast_ip, source.m_multicast_ip, sizeof m_audioState.m_multicast_ip - 1);
}

void PreLayoutScreen::storeAudioStatus()
{
    SQLiteDB::WallLayoutAudioStateTable().updateStatus(&m_audioState);
}

void PreLayoutScreen::dropSource(QRect rect, const char *fillStream, int size)
{
    dropSourceAt(mapFromGlobal(QCursor::pos()), rect, fillStream, size);
}

// The cursor decides whether a window is hit, and the rectangle decides where a new window goes if
// none is. A hit replaces that window's source, otherwise the drop ends in openWindow. The cursor
// is expected in the screen's own coordinates, the rectangle in global ones.
void PreLayoutScreen::dropSourceAt(const QPoint &cursor, QRect rect, const char *fillStream, int size)
{
    SourceInfo source = selectedSource();
    if (!source.id[0])
        return;
    // With overlap allowed and the overlay mode on, a drop onto a window
    // opens a new one on top, as on the live wall.
    if (!(m_overlapAllowed && m_overlayMode != 0)) {
        UnitWindow *top = nullptr;
        int topLevel = 0;
        for (const WindowItem &item : qAsConst(m_windows)) {
            // QRect::right() is left + width - 1, and the comparisons below are strict, so the
            // border pixels don't count: a window spanning x 0 to 99 is hit from 1 to 98.
            const QRect g = item.window->geometry();
            const bool inside = g.left() < cursor.x() && cursor.x() < g.right() && g.top() < cursor.y()
                                && cursor.y() < g.bottom();
            // Of several windows under the cursor the highest level wins, and at equal levels the
            // later one in the list.
            if (inside && (!top || item.level >= topLevel)) {
                top = item.window;
                topLevel = item.level;
            }
        }
        if (top) {
            // The stream is compared too, so dropping a source again onto its own window can bring
            // that window back from the sub stream to the default one.
            const bool same = qstrncmp(top->m_sourceInfo.id, source.id, sizeof source.id) == 0
                              && top->m_sourceInfo.stream_type == defaultStreamType();
            if (!same) {
                source.stream_type = streamTypeFor(source);
                replaceWindowSource(source, top);
            }
            // A hit ends the drop even when nothing was replaced; otherwise a second window would
            // be opened over the first.
            return;
        }
    }
    const QPoint topLeft = mapFromGlobal(rect.topLeft());
    const int ox = m_geometry.viewOffsetX();
    const int oy = m_geometry.viewOffsetY();
    const int vw = m_geometry.viewWidth();
    const int vh = m_geometry.viewHeight();
    // Shrinks the rectangle to the view if need be and then pushes it inside. With a view 800 wide
    // at offset 0, a drop 256 wide at x 700 gets left = max(0, min(700, 544)) = 544, so it ends
    // flush with the right edge.
    const int w = std::min(rect.width(), vw);
    const int h = std::min(rect.height(), vh);
    const int left = std::max(ox, std::min(topLeft.x(), ox + vw - w));
    const int top = std::max(oy, std::min(topLeft.y(), oy + vh - h));
    openWindow(source, m_geometry.viewToWall(QRect(left, top, w, h)), fillStream, size);
}

// Gives a window another source while it keeps its place, which is why neither overlap nor area is
// tested. The slice and capacity checks come before the first change to the title, preview or row,
// so a refusal leaves the window showing what it did.
bool PreLayoutScreen::replaceWindowSource(SourceInfo source, UnitWindow *window)
{
    if (!window)
        return false;
    // A source of unknown size leaves no slice to judge.
    const bool sized = source.stream_type != 0 ? source.sub_width > 0 && source.sub_height > 0
                                                : source.width > 0 && source.height > 0;
    // No fitted rectangle is asked for: the window must keep its place, so a source that doesn't
    // suit it is refused instead of the window being resized.
    if (m_nodeSliceRule == 1 && sized
        && !m_geometry.fitNodeSlices(window->m_wallRect, nullptr, source, PreLayoutGeometry::SliceCheck)) {
        tell(tr("替换失败，替换后单节点窗口信源大小须大于64"));
        return false;
    }
    if (m_checkCapacity && !m_capacity.checkReplace(source, capacityWindow(window))) {
        if (!m_subStreamFallback) {
            tell(tr("超过开窗能力上限"));
            return false;
        }
        if (source.stream_type == 0)
            source.stream_type = 1;
        // Once turned to the sub stream, the source may be just what the window already shows.
        // Then there is nothing to replace, and the method leaves without a message.
        if (qstrncmp(window->m_sourceInfo.id, source.id, sizeof source.id) == 0
            && window->m_sourceInfo.stream_type == source.stream_type)
            return false;
        QVector<int> switched;
        if (!m_capacity.replaceWithSubStream(source, capacityWindow(window), capacityWindows(), &switched)) {
            tell(tr("超过开窗能力上限"));
            return false;
        }
        switchToSubStream(switched);
    }
    window->updateSourceTitle(source);
    window->updatePreviewStream(source);

    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = window->m_winId;
    row.wall_id = m_wallID;
    row.input_id = source.dev_id;
    std::memcpy(row.source_id, source.id, sizeof row.source_id - 1);
    row.source_type = source.b_server == 1 ? 1 : (source.type == kStreamUrlType ? 2 : 0);
    std::memcpy(row.media_url, source.media_url, sizeof row.media_url - 1);
    std::memcpy(row.sub_media_url, source.sub_media_url, sizeof row.sub_media_url - 1);
    row.stream_type = source.stream_type;
    row.has_audio = source.b_audio;
    SQLiteDB::WallLayoutWindowTable().Modify_Window_Source(&row);

    // A replacement doesn't take the sound from another window. If this window has it, the id
    // stays the same, but the stored source id, URL and name have to follow the new source.
    if (window->m_winId == m_audioState.win_id && m_audioMode == 0) {
        takeAudioSource(source, window->m_winId);
        updateAudioIcons();
        storeAudioStatus();
        emit signalWallAudioChange();
    }
    return true;
}

// --- the page's commands ----------------------------------------------------

void PreLayoutScreen::onSetGrid(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect)
{
    // A matrix grid or another wall's.
    if (gridSettingData.wall_type == 1 || wallType != m_wallType || wallID != m_wallID)
        return;
    // A missing reference size is replaced by the default before the grid is set, and the replaced
    // value is what goes into the wall's row, so a later loadWall gets the same grid.
    const int refWidth = gridSettingData.grid_tw > 0 ? gridSettingData.grid_tw : PreLayoutGeometry::kDefaultRefWidth;
    const int refHeight =
        gridSettingData.grid_th > 0 ? gridSettingData.grid_th : PreLayoutGeometry::kDefaultRefHeight;
    // Windows already open stay where they are; the new grid matters to those snapped or maximised
    // from now on.
    m_geometry.setGrid(gridSettingData.grid_standard, gridSettingData.grid_mode, gridSettingData.grid_row,
                       gridSettingData.grid_col, refWidth, refHeight, vecRect);
    update();
    SQLiteDB::WallTable().updateGrid(wallID, gridSettingData.grid_standard, gridSettingData.grid_mode,
                                     gridSettingData.grid_row, gridSettingData.grid_col, refWidth, refHeight);
    // The rectangles are stored apart from the grid's numbers, and loadWall reads both back to set
    // up the grid again.
    QVector<SQLiteDB::WallGridRect> rows;
    for (const QRect &r : qAsConst(vecRect))
        rows << SQLiteDB::WallGridRect{wallID, r.x(), r.y(), r.width(), r.height()};
    SQLiteDB::WallGridTable().inserDataList(wallID, rows);
}

void PreLayoutScreen::onUpdateDevState(QVector<DevNetState> &devsList)
{
    bool changed = false;
    const QVector<SQLiteDB::WallNodeInfo> &nodes = m_geometry.nodes();
    for (const DevNetState &state : qAsConst(devsList)) {
        // An address that fills its field may lack a terminating zero, so the length is bounded by
        // the field size on both sides of the comparison.
        const QByteArray ip(state.ip, int(qstrnlen(state.ip, sizeof state.ip)));
        // m_nodeOnline is matched to the nodes by index. The second bound guards the access should
        // the two lists differ in length.
        for (int i = 0; i < nodes.size() && i < m_nodeOnline.size(); ++i) {
            if (ip == QByteArray(nodes.at(i).ip, int(qstrnlen(nodes.at(i).ip, sizeof nodes.at(i).ip)))) {
                if (m_nodeOnline.at(i) != state.online) {
                    m_nodeOnline[i] = state.online;
                    changed = true;
                }
                break;
            }
        }
    }
    // Status reports come in repeatedly, so the wall is repainted only if a node's state really
    // changed.
    if (changed)
        update();
}

void PreLayoutScreen::onDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size)
{
    if (wallType != m_wallType || wallID != m_wallID)
        return;
    dropSource(rect, fillStream, size);
}

void PreLayoutScreen::onOpenllScreen(QWidget *w)
{
    // The selection is tested before anything is closed, so the command leaves the layout intact
    // when no source is chosen.
    const SourceInfo source = selectedSource();
    if (w != this || !source.id[0])
        return;
    // The old windows have to go first, or the window covering the whole wall would collide with
    // them where overlap is barred, and they would still count towards the limit and the capacity.
    closeAllWindows();
    openWindow(source, m_geometry.wallRect(), nullptr, 0);
}

void PreLayoutScreen::onClearScreen(QWidget *w)
{
    if (w != this)
        return;
    closeAllWindows();
    // In mode 0 the sound belongs to a window, and the windows are gone now. Other modes keep
    // their audio state.
    if (m_audioMode == 0)
        clearAudioState();
}

void PreLayoutScreen::onCleanAllScreen(QWidget *w)
{
    onClearScreen(w);
}

void PreLayoutScreen::onCallPreLayout(int, int) {}

// The lasting counterpart of closeAllWindowsInMemory: it also deletes the rows of the current
// wall's layout, so the windows don't return with the next loadWall.
void PreLayoutScreen::closeAllWindows()
{
    closeAllWindowsInMemory();
    SQLiteDB::WallLayoutWindowTable().Clear_Wall_Windows(m_wallID);
}

// Unlike clearedAudioState this keeps the volume and mute, so the next source plays with the
// operator's settings.
void PreLayoutScreen::clearAudioState()
{
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    std::memset(m_audioState.source_name, 0, sizeof m_audioState.source_name);
    std::memset(m_audioState.m_multicast_ip, 0, sizeof m_audioState.m_multicast_ip);
    storeAudioStatus();
    emit signalWallAudioChange();
}

// Sets the icon of every window, so the one that had the sound before loses its mark without being
// looked up.
void PreLayoutScreen::updateAudioIcons()
{
    for (const WindowItem &item : qAsConst(m_windows))
        item.window->setAudioStatus(item.window->m_winId == m_audioState.win_id);
}

// --- the windows' gestures --------------------------------------------------

void PreLayoutScreen::onCloseOneWin()
{
    UnitWindow *w = senderWindow();
    if (!w)
        return;
    // Disconnected first, so that nothing the window emits during the steps below comes back to
    // this screen. Its id, rectangle and source are still needed for the row, the audio state and
    // the capacity.
    disconnectWindow(w);
    SQLiteDB::WallLayoutWindowTable().Delete_Window(w->m_winId, m_wallID);
    if (w->m_winId == m_audioState.win_id && m_audioMode == 0)
        clearAudioState();
    if (m_checkCapacity)
        m_capacity.release(capacityWindow(w));
    m_restoreRects.remove(w);
    m_windows.remove(indexOf(w));
    // The slot runs inside a signal of this very window. Deleting it at once would return into a
    // destroyed object.
    w->deleteLater();
}

// By the time this is called the window has already moved itself, while m_wallRect still holds the
// last accepted place. The slot either accepts the new geometry by storing it or goes back to that
// place through putBack; m_wallRect therefore must not change until the checks have passed.
void PreLayoutScreen::onWinRectChange(int type)
{
    UnitWindow *window = senderWindow();
    if (!window)
        return;
    const QRect g = window->geometry();
    QRect w = m_geometry.viewToWall(g);
    QRect view = g;
    if (m_nodeSliceRule == 1) {
        QRect fitted = w;
        m_geometry.fitNodeSlices(w, &fitted, window->m_sourceInfo,
                                 type == 0 ? PreLayoutGeometry::SliceMove : PreLayoutGeometry::SliceResize);
        // The view is recomputed only if fitting changed the rectangle. Otherwise the window keeps
        // the exact pixels the operator left it at, without the rounding of a conversion to the
        // wall and back.
        if (fitted != w) {
            w = fitted;
            view = m_geometry.wallToView(w);
        }
    }
    auto putBack = [&] {
        const QRect back = m_geometry.wallToView(window->m_wallRect);
        window->setGeometry(back);
        window->m_canvasRect = back;
        return back;
    };
    if (!m_overlapAllowed) {
        for (const WindowItem &item : qAsConst(m_windows)) {
            if (item.window == window || !WallCanvasGeometry::overlaps(w, item.window->m_wallRect))
                continue;
            qWarning() << "Rect1OverlayRect2 fail " << w << item.window->m_wallRect << m_windows.size();
            const QRect back = putBack();
            // Just the top left corner is measured: the message depends on how far x or y springs
            // back, not on a change in width or height.
            if (std::abs(back.x() - g.x()) >= kMinOpenMove || std::abs(back.y() - g.y()) >= kMinOpenMove)
                tell(tr("无法叠加！"));
            return;
        }
    }
    if (!hasArea(w)) {
        putBack();
        tell(tr("窗口大小不能是0!"));
        return;
    }
    if (!moveCapacity(w, window)) {
        putBack();
        tell(tr("超过开窗能力上限"));
        return;
    }
    // moveCapacity has accepted the move, so the row, the geometry and the window's own fields can
    // now take the new place together.
    const int index = indexOf(window);
    saveWindowRect(window->m_winId, w, m_windows.at(index).level);
    if (view != g)
        window->setGeometry(view);
    window->m_canvasRect = view;
    window->m_wallRect = w;
    window->updateWinAttr();
    // A move or resize by hand puts the zoom state back to the value createWindow gives it, so the
    // next double click doesn't continue an earlier cycle.
    window->m_zoomState = 0;
    qDebug("m_winVector[%d].level:%d \n", index, m_windows.at(index).level);
}

void PreLayoutScreen::onWinDoubleClicked()
{
    qDebug() << "void PreLayoutScreen::onWinDoubleClicked()";
    auto *window = qobject_cast<UnitWindow *>(sender());
    const int index = indexOf(window);
    // senderWindow isn't used here because an unknown window is to be reported rather than
    // ignored.
    if (index < 0) {
        tell(tr("窗口不存在"));
        return;
    }
    QRect target;
    int state;
    // A window on the whole wall goes back to its remembered rectangle, and one in the cell state
    // grows to the whole wall. From another state maximiseTarget chooses both the rectangle and
    // the state to go with it.
    if (window->m_zoomState == PreLayoutGeometry::kWallState) {
        // Without a remembered entry this is an empty QRect, which the area check below refuses.
        target = m_restoreRects.value(window);
        state = PreLayoutGeometry::kCellState;
    } else if (window->m_zoomState == PreLayoutGeometry::kCellState) {
        target = m_geometry.wallRect();
        state = PreLayoutGeometry::kWallState;
    } else {
        state = m_geometry.maximiseTarget(window->m_wallRect, &target);
    }
    if (!m_overlapAllowed && overlapsOther(target, window)) {
        tell(tr("窗口无法叠加，请先关闭其他窗口再进行双击放大!"));
        return;
    }
    if (!hasArea(target)) {
        tell(tr("窗口大小不能是0!"));
        return;
    }
    if (!moveCapacity(target, window)) {
        tell(tr("超过开窗能力上限"));
        return;
    }
    window->m_zoomState = state;
    const QRect view = m_geometry.wallToView(target);
    window->setGeometry(view);
    window->m_canvasRect = view;
    // Has to come before m_wallRect is overwritten, since it remembers the place being left. A
    // window that goes from its own size to a cell and then to the wall has the cell remembered
    // last, so the next double click returns it to the cell.
    m_restoreRects.insert(window, window->m_wallRect);
    window->m_wallRect = target;
    window->updateWinAttr();
    saveWindowRect(window->m_winId, target, m_windows.at(index).level);
    qDebug() << "void PreLayoutScreen::onWinDoubleClicked() end" << target;
}

void PreLayoutScreen::onSelectWindow()
{
    UnitWindow *w = senderWindow();
    if (!w)
        return;
    // Where overlap is barred windows can't cover one another, so a selection leaves the levels
    // and their rows alone.
    if (m_overlapAllowed)
        reorderLevel(w->m_winId, true);
    // Deselecting the others matters to onAudioChange, which takes the first selected window it
    // finds.
    for (const WindowItem &item : qAsConst(m_windows))
        item.window->setSelected(item.window == w, true);
    if (m_overlapAllowed)
        saveLevels();
}

void PreLayoutScreen::onWinLayerChanged(bool raise)
{
    UnitWindow *w = senderWindow();
    if (!w)
        return;
    reorderLevel(w->m_winId, raise);
    saveLevels();
}

// Moves a window to the top or bottom by passing the existing levels round, so the set of numbers
// in use stays the same. It relies on the list being in rising level order on entry, and the sort
// at the end restores that order for the next call and for openWindow.
void PreLayoutScreen::reorderLevel(int windowId, bool toTop)
{
    if (m_windows.isEmpty())
        return;
    int index = -1;
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i).window->m_winId == windowId)
            index = i;
    }
    if (index < 0)
        return;
    // With A, B, C, D at levels 0 to 3, raising B gives D level 2, C level 1 and B level 3, so the
    // order becomes A, C, D, B. The top level is read beforehand because the loop overwrites the
    // last entry.
    if (toTop) {
        const int top = m_windows.last().level;
        if (m_windows.at(index).level == top)
            return;
        // Each window above it steps down to its predecessor's level.
        for (int i = m_windows.size() - 1; i > index; --i)
            m_windows[i].level = m_windows.at(i - 1).level;
        m_windows[index].level = top;
    } else {
        // The mirror image: lowering C in A, B, C, D gives A level 1, B level 2 and C level 0, so
        // the order becomes C, A, B, D.
        const int bottom = m_windows.first().level;
        if (m_windows.at(index).level == bottom)
            return;
        for (int i = 0; i < index; ++i)
            m_windows[i].level = m_windows.at(i + 1).level;
        m_windows[index].level = bottom;
    }
    // The stable sort keeps windows of equal level in their present order, so they don't swap
    // places on screen.
    std::stable_sort(m_windows.begin(), m_windows.end(),
                     [](const WindowItem &a, const WindowItem &b) { return a.level < b.level; });
    // raise() puts a widget above its siblings, so going through the list in rising order leaves
    // the highest level uppermost.
    for (const WindowItem &item : qAsConst(m_windows)) {
        item.window->raise();
        qDebug("id:%d, level:%d \n", item.window->m_winId, item.level);
    }
}

void PreLayoutScreen::onWinSwitchSrc(QString name)
{
    UnitWindow *w = senderWindow();
    if (!w)
        return;
    const QList<SourceInfo> sources = sourceList();
    for (const SourceInfo &s : sources) {
        // The window sends a name, not an id, so the first listed source of that name decides. A
        // name that is not in the list changes nothing.
        if (fieldText(s.name) != name)
            continue;
        const bool same = qstrncmp(w->m_sourceInfo.id, s.id, sizeof s.id) == 0
                          && w->m_sourceInfo.stream_type == defaultStreamType();
        if (!same) {
            SourceInfo source = s;
            source.stream_type = streamTypeFor(source);
            replaceWindowSource(source, w);
        }
        return;
    }
}

void PreLayoutScreen::onAudioBtnClicked(bool on)
{
    qDebug() << "screen set audio:" << on;
    if (!on)
        return;
    // The icon of the sender is left to the window itself; clearing the others keeps a single one
    // lit.
    for (const WindowItem &item : qAsConst(m_windows)) {
        if (item.window != sender())
            item.window->setAudioStatus(false);
    }
}

// --- audio ------------------------------------------------------------------

void PreLayoutScreen::onAudioChange(int wallType, int wallID, int audioEvent, int val)
{
    if (wallType != m_wallType || wallID != m_wallID)
        return;
    // Event 0 switches the sound on or off, 1 sets the volume and 2 the mute. Each stores its own
    // part of the audio row and announces it only if the value changed, so a repeated command
    // causes no write and no signal.
    switch (audioEvent) {
    case 0:
        if (val > 0) {
            if (m_audioState.status != 0)
                return;
            UnitWindow *selected = nullptr;
            for (const WindowItem &item : qAsConst(m_windows)) {
                if (item.window->m_selected) {
                    selected = item.window;
                    break;
                }
            }
            // Audio with no window to play it stays off.
            if (!selected)
                return;
            // Switching on takes the window selected now, not the one that last had the sound.
            takeAudioSource(selected->m_sourceInfo, selected->m_winId);
            updateAudioIcons();
            storeAudioStatus();
            emit signalWallAudioChange();
        } else {
            // Switching off changes the status alone; win_id and the source fields keep their last
            // values.
            if (UnitWindow *w = windowById(m_audioState.win_id))
                w->setAudioStatus(false);
            if (m_audioState.status != 0) {
                m_audioState.status = 0;
                storeAudioStatus();
                emit signalWallAudioChange();
            }
        }
        break;
    case 1:
        if (val != m_audioState.volume) {
            m_audioState.volume = val;
            SQLiteDB::WallLayoutAudioStateTable().updateVolume(&m_audioState);
            emit signalWallAudioChange();
        }
        break;
    case 2:
        // Values below 1 unmute and values from 1 up mute, and either acts only when the state was
        // the opposite.
        if (val < 1 && m_audioState.mute == 1) {
            m_audioState.mute = 0;
            if (m_audioState.win_id >= 0)
                updateAudioIcons();
            SQLiteDB::WallLayoutAudioStateTable().updateMute(&m_audioState);
            emit signalWallAudioChange();
        } else if (val >= 1 && m_audioState.mute == 0) {
            m_audioState.mute = 1;
            SQLiteDB::WallLayoutAudioStateTable().updateMute(&m_audioState);
            emit signalWallAudioChange();
        }
        break;
    default:
        break;
    }
}

void PreLayoutScreen::onAudioModeChange(int wallType, int wallID, int val)
{
    if (wallType != m_wallType || wallID != m_wallID || val == m_audioMode)
        return;
    // The new mode decides what later openings, replacements and closings do with the sound; the
    // present audio state stays as it is.
    m_audioMode = val;
    SQLiteDB::WallTable().updateAudioMode(m_wallID, val);
}

void PreLayoutScreen::onWallAudioChange()
{
    // The outlet for audio changes: the methods above alter m_audioState first and then signal, so
    // the values read here are the new ones.
    emit signalGetAudioData(m_wallType, m_audioState.wall_id, m_audioState.status, m_audioState.mute,
                            m_audioState.volume, fieldText(m_audioState.source_url));
}

// --- painting ---------------------------------------------------------------

void PreLayoutScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    const int vw = m_geometry.viewWidth();
    const int vh = m_geometry.viewHeight();
    // Before a wall is loaded, or when it has no size, there is no view, and the background alone
    // is shown.
    if (vw <= 0 || vh <= 0)
        return;
    // Cells and lines are drawn relative to the view's corner, whereas the windows are placed in
    // widget coordinates, so the offset is added for the painting here.
    p.translate(m_geometry.viewOffsetX(), m_geometry.viewOffsetY());

    // The nodes, dimmed while offline, each named by its address.
    const std::vector<ScreenCellInfo> &cells = m_geometry.cells();
    for (int i = 0; i < int(cells.size()); ++i) {
        const ScreenCellInfo &cell = cells.at(std::size_t(i));
        const QRect r = cell.canvasRect();
        // The cell index doubles as the node index, so cells and m_nodeOnline have to be in the
        // same order.
        p.fillRect(r, nodeOnline(i) ? kOnlineCell : kOfflineCell);
        p.setPen(kLabelColour);
        const QString ip = QString::fromLatin1(cell.ip, int(qstrnlen(cell.ip, sizeof cell.ip)));
        // A cell without an address is named by its row and column instead.
        const QString label = ip.isEmpty() ? ScreenCellInfo::cellKey(cell.row, cell.col) : ip;
        p.drawText(r.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignBottom,
                   nodeOnline(i) ? label : label + QLatin1Char(' ') + tr("离线"));
    }
    // Painted after the fills and before the grid, so the seams cover the cell edges and the
    // dashed grid stays visible on top of them.
    p.setPen(QPen(kSeamColour, 2));
    p.drawLines(m_geometry.viewNodeColLines());
    p.drawLines(m_geometry.viewNodeRowLines());

    QPen grid(kGridColour, 1, Qt::DashLine);
    p.setPen(grid);
    p.drawLines(m_geometry.viewGridRowLines());
    p.drawLines(m_geometry.viewGridColLines());
    p.drawLines(m_geometry.viewGridCellLines());
    p.setPen(QPen(kSeamColour, 1));
    p.setBrush(Qt::NoBrush);
    // A one pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced by 1 to keep the frame within the view.
    p.drawRect(QRect(0, 0, vw - 1, vh - 1));
}
