/*
 * Shows one matrix output as a canvas of source windows and keeps the widgets in m_winVector, the
 * database rows, the output's commands and the pixel budget in step. setOutputInfo comes first,
 * since it sets the address, size and limits the rest works with. The first resize to a real size
 * restores the stored windows. Opening a window then runs through checks, widget, command, row and
 * audio in that order. Commands other than the restore's check are mirrored to the peers, while
 * the handlers of the peers' commands send none themselves, so a command does not circle.
 */
#include "matrix/matrixscreen.h"

#include <algorithm>
#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>

#include "app/appicons.h"
#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixwindowtable.h"
#include "db/sourceplantable.h"
#include "matrix/matrixcellcanvas.h"
#include "matrix/matrixcommandcodec.h"
#include "matrix/matrixoutputprofile.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "sync/sourcepollservice.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "video/pushstreammanager.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "wallnodes/nodecommandsender.h"

namespace {

namespace Canvas = MatrixCellCanvas;

// A state that belongs to no matrix and no window. The -1 is needed after the zeroing because 0 is
// a real window ID: newWindowId starts there.
SQLiteDB::AudioStateInfo clearedAudioState()
{
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    state.wall_id = -1;
    state.win_id = -1;
    return state;
}

QRect rowRect(const SQLiteDB::WindowInfo &row)
{
    return QRect(row.left, row.top, row.width, row.height);
}

// A source with b_server set is stored as 1 whatever its type; only without it does type 5 count,
// as 2.
int sourceTypeOfRow(const SourceInfo &source)
{
    if (source.b_server == 1)
        return 1;
    return source.type == 5 ? 2 : 0;
}

// Rectangles that only touch do not overlap.
bool overlaps(const QRect &a, const QRect &b)
{
    // Two rectangles overlap when, on both axes, their sizes add up to more than the span they
    // cover together. Neighbours at x 0 and x 960, each 960 wide, give 1920 > 1920, which is
    // false; with the second at 959 it is 1920 > 1919, which is true.
    const int right = qMax(a.x() + a.width(), b.x() + b.width());
    const int left = qMin(a.x(), b.x());
    const int bottom = qMax(a.y() + a.height(), b.y() + b.height());
    const int top = qMin(a.y(), b.y());
    return a.width() + b.width() > right - left && a.height() + b.height() > bottom - top;
}

void showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(MatrixScreen::tr("提示"), text, QMessageBox::Ok);
}

} // namespace

MatrixScreen::MatrixScreen(QWidget *parent)
    : WallWidget(parent),
      m_viewWidth(width()),
      m_viewHeight(height()),
      m_maxWindows(MatrixOutputProfile::kDefaultMaxWindows),
      m_pixelBudget(MatrixOutputProfile::kDefaultBudget),
      m_fontSize(GlobalData::getInstance()->getFontSize()),
      m_band(this),
      m_audioState(clearedAudioState())
{
    m_wallType = 0;
    setObjectName(QStringLiteral("MatrixScreen"));
    setAcceptDrops(true);
    initAppIcons();
    // Offline until the device-status service says otherwise.
    m_pcIcon.load(Canvas::stateIconPath(false));
}

// The windows are children of this widget and outlive this body, so their signals are cut first;
// one sent while the base classes are torn down would otherwise reach slots of a screen already
// gone.
MatrixScreen::~MatrixScreen()
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        disconnectWindow(item.window);
        item.window->deleteLater();
    }
    m_winVector.clear();
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        disconnect(c);
}

// --- set-up -------------------------------------------------------------------

void MatrixScreen::setOutputInfo(SQLiteDB::MatrixOutputInfo info)
{
    m_wallType = 0;
    m_outputInfo = info;
    m_wallID = m_matrixId = info.wall_id;
    // strnlen bounds the read, since an address that fills the whole field has no terminating
    // zero.
    m_ip = QString::fromLatin1(info.ip, int(strnlen(info.ip, sizeof info.ip)));
    m_name = fieldText(info.name);
    m_outHeight = info.height;
    m_outWidth = info.width;
    m_protocol = info.protocol;
    m_devModel = info.dev_model;
    m_geometry.setOutputSize(m_outWidth, m_outHeight);
    // The model decides both limits. Model 51, for example, gets 16 windows and two units, which
    // is 2 x 1920 x 1080 x 60 = 248,832,000 pixels a second.
    const MatrixOutputProfile profile = MatrixOutputProfile::forModel(m_devModel);
    m_maxWindows = profile.maxWindows;
    m_pixelBudget = profile.pixelBudget;
    m_budgetOn = true;
    // The state's key, so that audio changes before the first restore reach
    // the output's row.
    m_audioState.wall_id = m_matrixId;
    copyUtf8Field(m_audioState.ip, m_ip);
    setProperty(UnitWindowBase::kKvmModeProperty, m_outputInfo.kvm_mode);

    // The screen can be given an output more than once. Without dropping the former connections,
    // each peer command would run its handler twice.
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    SyncTcpJsonDataProcManager *peers = SyncTcpJsonDataProcManager::getInstance();
    using P = SyncTcpJsonDataProcManager;
    m_connections << connect(peers, &P::signalOpenWindowProcess, this, &MatrixScreen::onOpenWindowProcess);
    m_connections << connect(peers, &P::signalCloseWindowProcess, this, &MatrixScreen::onCloseWindowProcess);
    m_connections << connect(peers, &P::signalChangeWindowProcess, this, &MatrixScreen::onChangeWindowProcess);
    m_connections << connect(peers, &P::signalClearWindowsProcess, this, &MatrixScreen::onClearWindowsProcess);
    m_connections << connect(peers, &P::signalSwitchVideoProcess, this, &MatrixScreen::onSwitchVideoProcess);
    m_connections << connect(peers, &P::signalAdjustAudioProcess, this, &MatrixScreen::onAdjustAudioProcess);
    m_connections << connect(peers, &P::signalOpenAudioProcess, this, &MatrixScreen::onOpenAudioProcess);
    m_connections << connect(peers, &P::signalCloseAudioProcess, this, &MatrixScreen::onCloseAudioProcess);
    m_connections << connect(SourcePollService::instance(), &SourcePollService::signalUpdateState, this,
                             &MatrixScreen::onPollSource);
    m_connections << connect(this, &MatrixScreen::signalSelectWindow, PushStreamManager::getInstance(),
                             &PushStreamManager::onGetStreamInfo);
}

void MatrixScreen::setGrid(int standard, int mode, int rows, int cols, int width, int height, QVector<QRect> &cells)
{
    // Standard 1 without rows and columns gives nothing to build from, so the grid in use stays.
    // Under another standard 0 x 0 is let through, together with the cells given.
    if (rows == 0 && cols == 0 && standard == 1)
        return;
    m_gridStandard = standard;
    m_gridMode = mode;
    m_gridRow = rows;
    m_gridCol = cols;
    m_gridWidth = width;
    m_gridHeight = height;
    m_customCells = cells;
    // Called directly, because the resize below sends no resize event when the widget already has
    // that size.
    rebuildGrid();
    resize(m_viewWidth, m_viewHeight);
    update();
}

// Turning on only announces a click and leaves m_current alone; whoever handles signalClicked has
// to call setCurrent. Turning off takes effect at once.
void MatrixScreen::activate(bool on)
{
    if (on)
        emit signalClicked();
    else
        setCurrent(false);
}

// Losing the mark also deselects the windows, so that no selection stays behind on an output that
// is not current. Gaining it selects nothing. Repeated calls with the same value do nothing.
void MatrixScreen::setCurrent(bool on)
{
    if (on) {
        if (m_current)
            return;
        m_current = true;
        update();
        return;
    }
    if (!m_current)
        return;
    m_current = false;
    for (const WindowItem &item : qAsConst(m_winVector))
        item.window->setSelected(false);
    update();
}

QString MatrixScreen::noSizeText() const
{
    return tr("输出%1没有分辨率(宽或高为0)，无法开窗；请先在输出设备中设置它的分辨率").arg(m_name.isEmpty() ? m_ip : m_name);
}

// A repeated status ends here, so that the icon is read from its path only when the state really
// changes.
void MatrixScreen::setOnline(int online)
{
    if (online == m_online)
        return;
    m_online = online;
    m_pcIcon.load(Canvas::stateIconPath(online));
    update();
}

QString MatrixScreen::titleText() const
{
    return Canvas::outputTitle(m_name, m_ip);
}

// --- sources ------------------------------------------------------------------

bool MatrixScreen::findSource(const QString &id, SourceInfo *out) const
{
    return Canvas::findUserSource(id, out);
}

// The first source with the name wins when several share it. *out is written only on a match.
bool MatrixScreen::findSourceByName(const QString &name, SourceInfo *out) const
{
    const QList<SourceInfo> sources = Canvas::userSources();
    for (const SourceInfo &s : sources) {
        if (fieldText(s.name) == name) {
            *out = s;
            return true;
        }
    }
    return false;
}

// What a window really plays for a chosen source. A type other than polling plays itself and
// leaves *subSources untouched. A polling source plays the sub source the poll service shows now,
// else the first of its stored list, else itself when that list is empty.
SourceInfo MatrixScreen::resolvePlay(const SourceInfo &source, QList<SourceInfo> *subSources) const
{
    SourceInfo play = source;
    if (source.type != kPollingSourceType)
        return play;
    QList<SourceInfo> list;
    SQLiteDB::SourcePlanTable().getSubSourceList(source.id, list);
    SourceInfo current;
    std::memset(&current, 0, sizeof current);
    if (SourcePollService::instance()->getCurrentSource(fieldText(source.id), &current))
        play = current;
    else if (!list.isEmpty())
        play = list.first();
    // The stream is chosen for the window, not for the sub source, so the polling source's choice
    // replaces whatever the sub source's own record says.
    play.stream_type = source.stream_type;
    if (subSources)
        *subSources = list;
    return play;
}

// --- windows ------------------------------------------------------------------

int MatrixScreen::indexOf(const MatrixUnitWindow *window) const
{
    return Canvas::indexOf(m_winVector, window);
}

MatrixUnitWindow *MatrixScreen::window(int id) const
{
    return Canvas::windowById(m_winVector, id);
}

// The lowest free ID, so the IDs of closed windows are used again: with 0, 1 and 3 open it gives
// 2. IDs are unique within this output only; rows are told apart by matrix and IP as well.
int MatrixScreen::newWindowId() const
{
    for (int id = 0;; ++id) {
        if (!window(id))
            return id;
    }
}

void MatrixScreen::connectWindow(MatrixUnitWindow *w)
{
    connect(w, &MatrixUnitWindow::windowRectChange, this, &MatrixScreen::onWinRectChange);
    connect(w, &MatrixUnitWindow::signalDoubleClicked, this, &MatrixScreen::onWinDoubleClicked);
    connect(w, &MatrixUnitWindow::signalAudioClicked, this, &MatrixScreen::onAudioBtnClicked);
    connect(w, &MatrixUnitWindow::signalClose, this, &MatrixScreen::onCloseOneWin);
    connect(w, &MatrixUnitWindow::signalWindowSelect, this, &MatrixScreen::onSelectWindow);
    connect(w, &MatrixUnitWindow::signalSwitchSource, this, &MatrixScreen::onWinSwitchSrc);
}

// The two nullptr stand for every signal of the window and every slot here. It is called before a
// window is hidden and left to deleteLater, so that one waiting for its deletion cannot call back
// into the screen.
void MatrixScreen::disconnectWindow(MatrixUnitWindow *w)
{
    disconnect(w, nullptr, this, nullptr);
}

// Makes, connects and places the widget, nothing more: the caller has to show it, append it to
// m_winVector and give it its source. The rectangle is in output pixels; m_geometry turns it into
// view pixels.
MatrixUnitWindow *MatrixScreen::createWindow(int id, const QString &srcName, const QRect &outputRect)
{
    const QString title = m_name.isEmpty() ? m_ip : m_name;
    auto *w = new MatrixUnitWindow(id, srcName, title, this);
    Canvas::applyPreviewSetting(w);
    w->videoWidget()->setDisplayMode(1);
    connectWindow(w);
    Canvas::placeNewWindow(w, m_geometry, outputRect, m_outWidth, m_outHeight);
    return w;
}

// Opens a window at the operator's request. The count, the overlap and the budget are checked
// before a widget, row or command exists, so a false result leaves the output as it was. The
// caller's `source` is changed on the way: its stream choice is rewritten.
bool MatrixScreen::openWindow(SourceInfo &source, const QRect &outputRect, const char *fillData, int fillSize)
{
    const int n = m_winVector.size();
    if (n >= m_maxWindows) {
        showTip(tr("开窗数量超过上限"));
        return false;
    }
    // From the second window on a window plays its sub stream. This is set before resolvePlay,
    // which copies the choice into the record the cost is taken from.
    if (n >= 1)
        source.stream_type = 1;
    QList<SourceInfo> subSources;
    SourceInfo w = resolvePlay(source, &subSources);
    source.stream_type = UIData::getInstance()->m_sourceMode;

    // Compared in output pixels; in view pixels, rounding could make neighbouring cells seem to
    // overlap.
    for (const WindowItem &item : qAsConst(m_winVector)) {
        if (overlaps(item.window->m_virRect, outputRect)) {
            showTip(tr("禁止叠加"));
            return false;
        }
    }
    const int id = newWindowId();

    const qint64 cost = MatrixOutputProfile::windowCost(w);
    // The second window is a case of its own: the first may still play its main stream, so it
    // moves to the sub stream and the total is built afresh from both. A first window of 3840 x
    // 2160 at 60 frames drops from 497,664,000 to 6,912,000 with a 640 x 360 sub stream. With any
    // other count the new cost is added to the running total.
    if (n == 1) {
        MatrixUnitWindow *first = m_winVector.first().window;
        const qint64 total = cost + MatrixOutputProfile::subStreamCost(first->sourceInfo());
        if (total > m_pixelBudget) {
            showTip(tr("超过开窗能力上限"));
            return false;
        }
        // Only after the budget check: a refused second window must leave the first on the stream
        // it had.
        moveToSubStream(first);
        m_budgetUsed = total;
    } else {
        const qint64 total = m_budgetUsed + cost;
        if (total > m_pixelBudget) {
            showTip(tr("超过开窗能力上限"));
            return false;
        }
        m_budgetUsed = total;
    }
    // Needed again, because the operator's general choice was written over it above; the window's
    // record and the row have to say sub stream too.
    if (n > 0)
        source.stream_type = 1;

    MatrixUnitWindow *window = createWindow(id, fieldText(source.name), outputRect);
    Canvas::fillFirstPicture(window, fillData, fillSize);
    window->show();
    // Taken before the append, so that the new window does not count itself.
    const int level = Canvas::nextLevel(m_winVector);
    m_winVector.append(WindowItem{window, level});
    window->setSubSourceList(subSources);
    w.stream_type = source.stream_type;
    window->setSourceInfo(source, false);
    window->setPlaySource(w);
    // A wall source gets its widget and its row, but the output is sent no open command for it.
    if (w.type != kWallSourceType)
        sendOpenWindow(id, outputRect, w, 0);

    // The row holds the chosen source, not the sub source a polling plan happens to show, so a
    // restore works out anew what to play.
    SQLiteDB::WindowInfo row{};
    row.id = id;
    row.wall_id = m_matrixId;
    row.user_id = 0;
    row.left = outputRect.x();
    row.top = outputRect.y();
    row.width = outputRect.width();
    row.height = outputRect.height();
    row.input_id = source.dev_id;
    row.level = level;
    copyUtf8Field(row.ip, m_ip);
    // The length is that of the row's field, here and in the copies below, so the source's field
    // must be at least as large.
    std::memcpy(row.source_id, source.id, sizeof row.source_id);
    row.source_type = sourceTypeOfRow(source);
    std::memcpy(row.media_url, source.media_url, sizeof row.media_url);
    std::memcpy(row.sub_media_url, source.sub_media_url, sizeof row.sub_media_url);
    row.stream_type = source.stream_type;
    row.has_audio = source.b_audio;
    row.protocol = m_protocol;
    row.b_server = source.b_server;
    std::memcpy(row.server_ip, source.server_ip, sizeof row.server_ip);
    SQLiteDB::MatrixWindowTable().Create_Window(&row);

    const QString url = fieldText(source.media_url);
    if (UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);
    // Has to come before selectWindowById, which does nothing on an output that is not current:
    // the click gives its receiver the chance to make this one current first.
    emit signalClicked();
    // In audio mode 0 the sound follows the window opened last: state, mark and command, then the
    // row. A wall source closes the audio instead. In other modes opening a window leaves the
    // sound alone.
    if (m_outputInfo.audio_mode == 0) {
        if (w.type == kWallSourceType) {
            closeAudio();
        } else {
            takeAudioFrom(w, id);
            updateAudioMarks(&m_audioState, true);
            SQLiteDB::MatrixAudioStateTable().updateStatus(&m_audioState);
        }
    }
    emit signalMatrixAudioChange(1);
    selectWindowById(id);
    return true;
}

// Exchanges the source of an existing window. The list of sub sources is emptied first, so that a
// window leaving a polling source does not keep the old plan's list, which onPollSource searches.
void MatrixScreen::giveSource(MatrixUnitWindow *w, const SourceInfo &source)
{
    w->changeSourceInfo(source);
    w->setSubSourceList({});
    if (source.type != kPollingSourceType) {
        w->changePlaySource(source);
        return;
    }
    QList<SourceInfo> subSources;
    const SourceInfo play = resolvePlay(source, &subSources);
    w->setSubSourceList(subSources);
    w->changePlaySource(play);
}

// Changes the playing record and the chosen one. The budget is counted from sourceInfo(), so a
// chosen record left on the main stream would be charged at the main stream's cost by the next
// recountBudget.
void MatrixScreen::moveToSubStream(MatrixUnitWindow *w)
{
    // Its record and its row follow; the output learns of it with the next
    // restore.
    SourceInfo play = w->playSourceInfo();
    play.stream_type = 1;
    w->changePlaySource(play);
    SourceInfo shown = w->sourceInfo();
    shown.stream_type = 1;
    w->changeSourceInfo(shown);
    storeWindowStreamType(w->m_winId, 1);
}

void MatrixScreen::takeAudioFrom(const SourceInfo &source, int winId)
{
    Canvas::takeAudioSource(&m_audioState, source, winId);
    m_audioState.b_server = source.b_server;
}

// Makes a window for a row that exists already. It therefore writes no row, checks neither overlap
// nor budget, and leaves m_budgetUsed to the caller. Null comes back only without a source. `send`
// is true when the output has to open the window too, as in a restore.
MatrixUnitWindow *MatrixScreen::restoreWindow(const QString &srcName, SQLiteDB::WindowInfo row, SourceInfo *source,
                                              bool send)
{
    if (!source)
        return nullptr;
    QList<SourceInfo> subSources;
    const SourceInfo w = resolvePlay(*source, &subSources);
    const QRect rect = rowRect(row);
    MatrixUnitWindow *window = createWindow(row.id, srcName, rect);
    window->show();
    m_winVector.append(WindowItem{window, row.level});
    window->setSubSourceList(subSources);
    window->setSourceInfo(*source, true);
    window->setPlaySource(w);
    if (send) {
        sendOpenWindow(row.id, rect, *source, 1);
        qDebug() << "open window " << row.id << rect;
    }
    return window;
}

// Keeps a row visible whose source is not in the list: the window has its usual ID and place, and
// is marked so that syncWindowsWithStore can build it anew once the source turns up. Its record
// holds nothing but the ID, so with a width and height of 0 it costs no budget.
MatrixUnitWindow *MatrixScreen::restoreMissingSourceWindow(const SQLiteDB::WindowInfo &row)
{
    const QString id = fieldText(row.source_id);
    qInfo() << "output" << m_ip << "window" << row.id << "shown without its source:" << id
            << "is not in the source list";
    SourceInfo placeholder{};
    copyUtf8Field(placeholder.id, id);
    MatrixUnitWindow *window = createWindow(row.id, tr("信号源不存在(%1)").arg(id), rowRect(row));
    window->show();
    m_winVector.append(WindowItem{window, row.level, true});
    window->setSourceInfo(placeholder, false);
    window->videoWidget()->hide();
    window->noSignalLabel()->setText(tr("信号源不存在"));
    window->noSignalLabel()->show();
    return window;
}

// Takes down every window of this view and resets the budget with them. It sends no command and
// leaves the audio state alone; callers that need either do it themselves. With `deleteRows` false
// only the view is emptied.
void MatrixScreen::dropWindows(bool deleteRows)
{
    SQLiteDB::MatrixWindowTable table;
    const QByteArray ip = m_ip.toLatin1();
    for (const WindowItem &item : qAsConst(m_winVector)) {
        disconnectWindow(item.window);
        if (deleteRows)
            table.Delete_Window(item.window->m_winId, m_matrixId, ip.constData());
        item.window->hide();
        item.window->deleteLater();
    }
    m_winVector.clear();
    m_budgetUsed = 0;
}

void MatrixScreen::clearWindows()
{
    sendClearWindows();
    dropWindows(true);
    // dropWindows deletes by window ID, this by matrix and IP alone, so it can also reach rows
    // that no window here stands for.
    SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(m_matrixId, m_ip.toLatin1().constData());
    if (m_outputInfo.audio_mode == 0)
        closeAudio();
}

// Empties the view and the table like clearWindows, but silently: the output is sent nothing and
// the audio state stays.
void MatrixScreen::removeAllWindows()
{
    dropWindows(true);
    SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(m_matrixId, m_ip.toLatin1().constData());
}

// Sets only the status to 0. Window, source and address stay in the state, so that onAudioChange
// can switch the same source on again later.
void MatrixScreen::closeAudio()
{
    m_audioState.status = 0;
    SQLiteDB::MatrixAudioStateTable().updateStatus(&m_audioState);
    sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
    emit signalMatrixAudioChange(1);
}

// Forgets the audio source altogether, where closeAudio only switches it off. The row is updated
// and the signal sent, but the output gets no command.
void MatrixScreen::resetAudioState()
{
    clearAudioFields();
    SQLiteDB::MatrixAudioStateTable().updateStatus(&m_audioState);
    emit signalMatrixAudioChange(1);
}

// Matrix ID and IP stay because they are the key of the row; volume and mute stay because they are
// settings of the output, not of the source.
void MatrixScreen::clearAudioFields()
{
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    m_audioState.b_server = 0;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    std::memset(m_audioState.source_name, 0, sizeof m_audioState.source_name);
    std::memset(m_audioState.m_multicast_ip, 0, sizeof m_audioState.m_multicast_ip);
}

void MatrixScreen::silenceAudio()
{
    clearAudioFields();
    sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
}

// Selects the window with the ID and deselects the others, so an ID that no window has, such as
// -1, clears the selection. On an output that is not current nothing happens, not even a
// deselection.
void MatrixScreen::selectWindowById(int id)
{
    if (!m_current)
        return;
    for (const WindowItem &item : qAsConst(m_winVector)) {
        MatrixUnitWindow *w = item.window;
        if (w->m_winId == id) {
            emit signalSelectWindow(m_matrixId, 0, id, fieldText(w->sourceInfo().media_url));
            w->setSelected(true);
        } else {
            w->setSelected(false);
        }
    }
}

// The row carries only its key (window, matrix, IP) and the new stream. The other fields are 0, so
// it suits this one update and must not be used to create a window.
void MatrixScreen::storeWindowStreamType(int winId, int stream)
{
    SQLiteDB::WindowInfo row{};
    row.id = winId;
    row.wall_id = m_matrixId;
    copyUtf8Field(row.ip, m_ip);
    row.stream_type = stream;
    SQLiteDB::MatrixWindowTable().Modify_Window_Stream_Type(&row);
}

bool MatrixScreen::releaseWindowCost(MatrixUnitWindow *w)
{
    // Runs while the window still has the source record it was charged for. The floor of 0 is
    // needed because a peer's window that did not fit the budget is shown without being counted,
    // so its cost can be more than the total holds.
    m_budgetUsed = qMax<qint64>(0, m_budgetUsed - MatrixOutputProfile::windowCost(w->sourceInfo()));
    return true;
}

// Replaces the running total by the sum over the windows shown. It follows a restore or a sync,
// which add and drop windows without counting them.
void MatrixScreen::recountBudget()
{
    m_budgetUsed = 0;
    for (const WindowItem &item : qAsConst(m_winVector))
        m_budgetUsed += MatrixOutputProfile::windowCost(item.window->sourceInfo());
}

// --- editing ------------------------------------------------------------------

void MatrixScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_band.press(event->pos(), Canvas::windowUnder(m_winVector, event->pos()));
    emit signalClicked();
    WallWidget::mousePressEvent(event);
}

void MatrixScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (m_band.drag(event->pos()))
        update();
}

void MatrixScreen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_band.isDrawn())
        return;
    // The band is in view pixels. With an output 1920 wide in a view 480 wide, a band at x 120 and
    // 240 wide becomes left 480 and width 960. Multiplying before dividing keeps the whole-number
    // result exact to the pixel.
    const QRect band = m_band.rect();
    if (m_viewWidth > 0 && m_viewHeight > 0 && (m_outWidth < 1 || m_outHeight < 1)) {
        showTip(noSizeText());
    } else if (m_viewWidth > 0 && m_viewHeight > 0) {
        int left = m_outWidth * qMax(band.x(), 0) / m_viewWidth;
        int top = m_outHeight * qMax(band.y(), 0) / m_viewHeight;
        int w = m_outWidth * band.width() / m_viewWidth;
        int h = m_outHeight * band.height() / m_viewHeight;
        left = qMin(left, m_outWidth);
        top = qMin(top, m_outHeight);
        // A band that reaches past the edge is cut, not moved: left 1800 with a width of 300 on
        // 1920 leaves 120, which then has to pass the minimum size.
        if (left + w > m_outWidth)
            w = m_outWidth - left;
        if (top + h > m_outHeight)
            h = m_outHeight - top;
        // The size of the band only tells a drag from a slip of the mouse, and too small a one
        // ends without a tip. The window that opens fills the grid cell under the press point, not
        // the band.
        if (w >= m_minWidth && h >= m_minHeight) {
            // A copy, because openWindow rewrites the stream choice and the operator's selection
            // must keep its own.
            SourceInfo current = UIData::getInstance()->m_selectedSource;
            if (!current.id[0]) {
                showTip(tr("未选择信号源！"));
            } else {
                const QPoint at = m_geometry.widgetToOutput(m_band.pressPoint().x(), m_band.pressPoint().y());
                QRect cell;
                if (MatrixScreenGeometry::cellAt(m_cells, at, &cell) && m_geometry.cellInsideOutput(cell))
                    openWindow(current, cell, nullptr, 0);
                else
                    showTip(tr("起点不在该输出的任何分屏格子内，无法开窗"));
            }
        }
    }
    // Also reached after a refusal; otherwise the band would stay on the canvas and go on
    // following the pointer.
    m_band.finish();
    update();
}

void MatrixScreen::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
}

void MatrixScreen::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void MatrixScreen::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Takes a source dragged from a list. Over a window it replaces that window's source, unless the
// window shows it already; over free canvas it opens a window in the grid cell under the pointer.
// A drop without a known source is ignored without a tip.
void MatrixScreen::dropEvent(QDropEvent *event)
{
    ItemModelDragRecord item;
    if (!Canvas::droppedItem(event->mimeData(), &item))
        return;
    const QString id = Canvas::sourceIdOf(item);
    SourceInfo source;
    if (id.isEmpty() || !findSource(id, &source))
        return;
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (MatrixUnitWindow *w = Canvas::windowUnder(m_winVector, point)) {
        if (!Canvas::showsSource(w, source))
            switchWindowSource(&source, w);
        return;
    }
    const QPoint at = m_geometry.widgetToOutput(point.x(), point.y());
    QRect cell;
    if (m_geometry.isMappable() && MatrixScreenGeometry::cellAt(m_cells, at, &cell)
        && m_geometry.cellInsideOutput(cell))
        openWindow(source, cell, nullptr, 0);
}

// Decides like dropEvent, but for the operator's selected source and at the position given. The
// picture data is handed on to openWindow only; when a window is already there and changes its
// source, it is not used.
void MatrixScreen::dropCurrentSource(QRect rect, char *fillStream, int size, QPoint globalPos)
{
    Q_UNUSED(rect)
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    if (m_outWidth < 1 || m_outHeight < 1) {
        showTip(noSizeText());
        return;
    }
    // Tested before the mapping, since both the window and the cell are looked up in output
    // pixels.
    if (!m_geometry.isMappable())
        return;
    const QPoint local = mapFromGlobal(globalPos);
    const QPoint at = m_geometry.widgetToOutput(local.x(), local.y());
    if (MatrixUnitWindow *w = Canvas::windowAtOutput(m_winVector, at)) {
        if (!Canvas::showsSource(w, source))
            switchWindowSource(&source, w);
        return;
    }
    QRect cell;
    if (MatrixScreenGeometry::cellAt(m_cells, at, &cell) && m_geometry.cellInsideOutput(cell))
        openWindow(source, cell, fillStream, size);
}

// The window comes from sender(), so this works only as a slot of a window's signal. A window no
// longer in the list is turned away along with unknown names and a source it shows already.
void MatrixScreen::onWinSwitchSrc(QString name)
{
    auto *w = qobject_cast<MatrixUnitWindow *>(sender());
    SourceInfo source;
    if (!w || !findSourceByName(name, &source) || Canvas::showsSource(w, source) || indexOf(w) < 0)
        return;
    switchWindowSource(&source, w);
}

// Gives an open window another source. The budget is checked with the old cost taken out and the
// new one put in: 200 used, 120 old and 90 new make 170. When that is too much, the window, the
// row and the output stay as they were; only source->stream_type has changed.
bool MatrixScreen::switchWindowSource(SourceInfo *source, MatrixUnitWindow *w)
{
    if (!source || !w)
        return false;
    // The list already includes this window, hence 2 and not 1: a window alone plays the main
    // stream, and as soon as there is another it plays the sub stream.
    source->stream_type = m_winVector.size() >= 2 ? 1 : 0;
    const qint64 used =
        m_budgetUsed - MatrixOutputProfile::windowCost(w->sourceInfo()) + MatrixOutputProfile::windowCost(*source);
    if (used > m_pixelBudget) {
        showTip(tr("超过开窗能力上限"));
        return false;
    }
    // From here on nothing refuses. The total had to be worked out earlier, because giveSource
    // replaces the record the old cost is read from.
    m_budgetUsed = used;
    giveSource(w, *source);
    sendOpenWindow(w->m_winId, w->m_virRect, *source, 0);

    SQLiteDB::WindowInfo row{};
    row.id = w->m_winId;
    row.wall_id = m_matrixId;
    copyUtf8Field(row.ip, m_ip);
    row.input_id = source->dev_id;
    std::memcpy(row.source_id, source->id, sizeof row.source_id);
    std::memcpy(row.media_url, source->media_url, sizeof row.media_url);
    std::memcpy(row.sub_media_url, source->sub_media_url, sizeof row.sub_media_url);
    std::memcpy(row.server_ip, source->server_ip, sizeof row.server_ip);
    row.source_type = sourceTypeOfRow(*source);
    // The stream the output was told: a restore reopens what plays now.
    row.stream_type = source->stream_type;
    row.has_audio = source->b_audio;
    row.protocol = 0;
    row.b_server = source->b_server;
    SQLiteDB::MatrixWindowTable().Modify_Window_Source(&row);

    const QString url = fieldText(source->media_url);
    if (UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);
    emit signalClicked();
    if (m_outputInfo.audio_mode == 0) {
        takeAudioFrom(*source, w->m_winId);
        updateAudioMarks(&m_audioState, true);
        SQLiteDB::MatrixAudioStateTable().updateStatus(&m_audioState);
    }
    emit signalMatrixAudioChange(1);
    selectWindowById(w->m_winId);
    return true;
}

// Replaces everything by one window over the whole output. The old windows have to go first:
// openWindow would refuse a rectangle that covers them, and with an empty list and a budget of 0
// it treats the new one as the first.
void MatrixScreen::openAll()
{
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    source.stream_type = UIData::getInstance()->m_sourceMode;
    dropWindows(true);
    closeAudio();
    SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(m_matrixId, m_ip.toLatin1().constData());
    sendClearWindows();
    openWindow(source, QRect(0, 0, m_outWidth, m_outHeight), nullptr, 0);
}

// --- layout and restore -------------------------------------------------------

void MatrixScreen::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    // The first event with a real size starts the restore, since windows cannot be placed in a
    // view of no size. The order matters: the geometry, then the grid built from it, then the
    // windows. Later events only place the existing ones again, as restoreWindows runs once.
    if (size.width() > 0 && size.height() > 0) {
        m_viewWidth = size.width();
        m_viewHeight = size.height();
        m_geometry.setViewSize(m_viewWidth, m_viewHeight);
        rebuildGrid();
        restoreWindows();
        relayoutWindows();
        if (m_outputInfo.pic_path[0])
            loadBackground();
    }
    // The view's own mask and guard follow its size too.
    WallWidget::resizeEvent(event);
}

// Does nothing without an output size, so the former cells stay. The lines are drawn from the
// cells, which therefore come first.
void MatrixScreen::rebuildGrid()
{
    if (m_outWidth < 1 || m_outHeight < 1)
        return;
    m_cells = m_geometry.buildCells(m_gridStandard, m_gridRow, m_gridCol, m_customCells, m_gridStep);
    m_gridLines = m_geometry.buildGridLines(m_cells);
}

void MatrixScreen::relayoutWindows()
{
    Canvas::placeWindows(m_winVector, m_geometry);
}

void MatrixScreen::loadBackground()
{
    const QString name = fieldText(m_outputInfo.client_pic_path);
    const QString path = safeJoin(GlobalData::getInstance()->m_userDataDir, name);
    // An empty path means the joined name was refused. The picture is dropped and not kept, so
    // that one belonging to an earlier name does not stay on the canvas.
    if (path.isEmpty()) {
        qWarning() << "output" << m_ip << "background refused: its file name leaves the data folder:" << name;
        m_background = QImage();
        return;
    }
    // A file that cannot be read leaves a null image, which paintEvent and onClearBackground both
    // treat as no picture.
    m_background.load(path);
}

// Goes to the output alone and is not mirrored to the peers.
void MatrixScreen::sendCheckWindows(QVector<SQLiteDB::WindowInfo> rows)
{
    QJsonObject check = MatrixCommandCodec::check(rows);
    sendUdpJsonMessage(check);
}

// Builds the stored windows once, however many resizes come. The flag is tested under the lock,
// since a second run would add each window again beside the first.
void MatrixScreen::restoreWindows()
{
    QMutexLocker lock(&m_restoreMutex);
    if (m_restored)
        return;
    restoreStoredWindows();
    m_restored = true;
}

// Reads the stored windows again. What is shown is not taken down here, so the windows have to be
// dropped before the call. Before the first restore it does nothing, as the first resize will read
// the same rows.
void MatrixScreen::reloadWindows()
{
    QMutexLocker lock(&m_restoreMutex);
    if (!m_restored)
        return;
    restoreStoredWindows();
}

void MatrixScreen::restoreStoredWindows()
{
    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::MatrixWindowTable().Get_Windows(m_matrixId, m_ip.toLatin1().constData(), rows);
    // Sent before the single open commands, and for an empty list too, so that the output hears of
    // the whole set first.
    sendCheckWindows(rows);
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        SourceInfo source;
        if (!findSource(fieldText(row.source_id), &source)) {
            // Kept, row and all: a source list not loaded yet would otherwise
            // wipe the output's windows from the shared database.
            restoreMissingSourceWindow(row);
            continue;
        }
        // The row decides the stream, since the source list does not know which one the window was
        // opened with.
        source.stream_type = row.stream_type;
        restoreWindow(fieldText(source.name), row, &source, true);
    }
    // Both need the finished list: the audio mark and the selection look for their window in it,
    // and restoreWindow leaves its cost uncounted.
    loadAudioState(true);
    recountBudget();
}

// Brings the windows into line with the rows without sending the output an open or close command.
// Windows without a row go first; then each row adds, moves, rebuilds or re-sources its window.
// Unlike a restore it keeps the widgets that still fit. Before the first restore it does nothing.
void MatrixScreen::syncWindowsWithStore()
{
    QMutexLocker lock(&m_restoreMutex);
    if (!m_restored)
        return;
    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::MatrixWindowTable table;
    table.Get_Windows(m_matrixId, m_ip.toLatin1().constData(), rows);
    const QByteArray ip = m_ip.toLatin1();
    // The index moves on only past a window that stays, because removeAt puts the next one in the
    // same place.
    for (int i = 0; i < m_winVector.size();) {
        MatrixUnitWindow *w = m_winVector.at(i).window;
        // The mark is cleared on every window and not set again in this method; reloadAudioMarks
        // does that from the stored state.
        w->setAudioStatus(false);
        const bool kept = std::any_of(rows.cbegin(), rows.cend(),
                                      [w](const SQLiteDB::WindowInfo &row) { return row.id == w->m_winId; });
        if (kept) {
            ++i;
            continue;
        }
        disconnectWindow(w);
        table.Delete_Window(w->m_winId, m_matrixId, ip.constData());
        w->hide();
        w->deleteLater();
        m_winVector.removeAt(i);
    }
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        const int index = indexOf(window(row.id));
        SourceInfo source;
        if (index < 0) {
            if (findSource(fieldText(row.source_id), &source)) {
                source.stream_type = row.stream_type;
                restoreWindow(fieldText(source.name), row, &source, false);
            } else {
                restoreMissingSourceWindow(row);
            }
            continue;
        }
        MatrixUnitWindow *w = m_winVector.at(index).window;
        const QRect rect = rowRect(row);
        // m_virRect is in output pixels like the row, and the overlap check reads it; the widget's
        // geometry and m_rect are the same place in view pixels. They have to change together.
        if (rect != w->m_virRect) {
            w->m_virRect = rect;
            w->updateWinAttr();
            const QRect r = m_geometry.outputToWidget(rect);
            w->setGeometry(r);
            w->m_rect = r;
        }
        const bool found = findSource(fieldText(row.source_id), &source);
        // True when the state has flipped. Marked missing and now found is true != false, so the
        // window is rebuilt; marked missing and still not found is true != true, so it stays.
        if (m_winVector.at(index).sourceMissing != !found) {
            // Its source came into the list or left it: the window is made
            // again in its new state (the nodes follow the store).
            disconnectWindow(w);
            w->hide();
            w->deleteLater();
            m_winVector.removeAt(index);
            if (found) {
                source.stream_type = row.stream_type;
                restoreWindow(fieldText(source.name), row, &source, false);
            } else {
                restoreMissingSourceWindow(row);
            }
            // The rebuilt window was appended at the end of the list, so `index` no longer points
            // to it and the steps below must not run.
            continue;
        }
        const bool changed = fieldText(w->sourceInfo().id) != fieldText(row.source_id)
                             || w->sourceInfo().stream_type != row.stream_type;
        if (changed && found) {
            source.stream_type = row.stream_type;
            giveSource(w, source);
        }
        if (m_winVector.at(index).level != row.level)
            m_winVector[index].level = row.level;
    }
    recountBudget();
}

void MatrixScreen::loadAudioState(bool resend)
{
    // Starts from a cleared state that has its key, so an output without a stored row can still be
    // updated later. A stored row then replaces the state whole.
    m_audioState = clearedAudioState();
    m_audioState.wall_id = m_matrixId;
    // The state was zeroed, so copying at most one byte less than the field holds leaves a
    // terminating zero.
    std::strncpy(m_audioState.ip, m_ip.toLocal8Bit().constData(), sizeof m_audioState.ip - 1);
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::MatrixAudioStateTable().getOne(m_matrixId, m_audioState.ip, &stored) == 0)
        m_audioState = stored;
    selectWindowById(m_audioState.win_id);
    emit signalMatrixAudioChange(1);
    if (!resend)
        return;
    // Something is sent either way: without active audio the output gets a close, so that it does
    // not go on playing what the store no longer lists.
    if (m_audioState.status == 1 && m_audioState.win_id >= 0)
        updateAudioMarks(&m_audioState, true);
    else
        sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
}

void MatrixScreen::readStoredAudio()
{
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::MatrixAudioStateTable().getOne(m_matrixId, m_audioState.ip, &stored) == 0) {
        // Type and name have no column: they keep their values.
        const int type = m_audioState.source_type;
        char name[sizeof m_audioState.source_name];
        std::memcpy(name, m_audioState.source_name, sizeof name);
        m_audioState = stored;
        m_audioState.source_type = type;
        std::memcpy(m_audioState.source_name, name, sizeof name);
    }
}

// Sends the output what the store says, even when nothing changed here: an open for status 1,
// otherwise a close. Reading the row first picks up changes made elsewhere.
void MatrixScreen::resendAudioState()
{
    readStoredAudio();
    if (m_audioState.status == 1)
        updateAudioMarks(&m_audioState, true);
    else
        sendCloseAudio(fieldText(m_audioState.source_url), m_audioState.win_id);
    emit signalMatrixAudioChange(1);
}

// Refreshes the view only and sends no command. Each window has its mark either set or cleared, so
// an old one cannot remain. Before the first restore there is no window to mark, and
// loadAudioState reads the state then.
void MatrixScreen::reloadAudioMarks()
{
    if (!m_restored)
        return;
    readStoredAudio();
    const bool on = m_audioState.status == 1 && m_audioState.win_id >= 0;
    for (const WindowItem &item : qAsConst(m_winVector))
        item.window->setAudioStatus(on && item.window->m_winId == m_audioState.win_id);
    emit signalMatrixAudioChange(1);
}

// --- painting -----------------------------------------------------------------

void MatrixScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Scaled from the full picture at each paint, so that repeated resizing does not wear it down.
    // The aspect ratio is not kept: the picture fills the view.
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else
        painter.fillRect(rect(), QColor(210, 226, 241, 0));
    // Windows are see-through: the icon beneath one would show through its
    // title bar and cover the window's name.
    const QRect iconRect(5, 5, 32, 32);
    bool covered = false;
    for (const WindowItem &item : qAsConst(m_winVector))
        covered = covered || (item.window && !item.window->isHidden() && item.window->geometry().intersects(iconRect));
    if (!m_pcIcon.isNull() && !covered)
        painter.drawPixmap(iconRect, m_pcIcon);
    Canvas::paintTitle(painter, rect(), titleText(), m_textColor, qMax(1, m_fontSize), m_textBold != 0);
    Canvas::paintGridAndBorder(painter, m_gridLines, m_current, QRect(0, 0, width(), height()));
}

// --- commands -----------------------------------------------------------------

void MatrixScreen::sendUdpJsonMessage(QJsonObject &command)
{
    ::sendUdpJsonMessage(m_ip, command);
}

// Passes the command on with the matrix ID, 0 as the wall type and the output's IP, the same three
// values isForThisOutput compares when a peer's command arrives.
void MatrixScreen::mirror(QJsonObject &command)
{
    SyncTcpJsonDataProcManager::getInstance()->sendWallCmd(command, m_matrixId, 0, m_ip);
}

void MatrixScreen::sendOpenWindow(int winId, const QRect &outputRect, SourceInfo source, int level)
{
    QJsonObject command =
        MatrixCommandCodec::openWindow(winId, outputRect, source, level, UIData::getInstance()->m_streamIp);
    // An empty object means there is nothing to open for this source; then neither the output nor
    // the peers are told.
    if (command.isEmpty())
        return;
    sendUdpJsonMessage(command);
    mirror(command);
}

void MatrixScreen::sendCloseAudio(const QString &url, int winId)
{
    QJsonObject command = MatrixCommandCodec::closeAudio(url, winId);
    sendUdpJsonMessage(command);
    mirror(command);
}

void MatrixScreen::sendAdjustAudio(int volume)
{
    QJsonObject command = MatrixCommandCodec::adjustAudio(volume);
    sendUdpJsonMessage(command);
    mirror(command);
}

void MatrixScreen::sendClearWindows()
{
    QJsonObject command = MatrixCommandCodec::clearWindows();
    sendUdpJsonMessage(command);
    mirror(command);
}

void MatrixScreen::sendOpenAudio(SQLiteDB::AudioStateInfo &state)
{
    QJsonObject command = MatrixCommandCodec::openAudio(state, UIData::getInstance()->m_streamIp);
    sendUdpJsonMessage(command);
    mirror(command);
}

// Moves the mark to the state's window and, with `send`, tells the output and the peers. A peer's
// command passes false, or it would be sent round again.
void MatrixScreen::updateAudioMarks(SQLiteDB::AudioStateInfo *state, bool send)
{
    if (!state)
        return;
    Canvas::markAudioWindow(m_winVector, state->win_id);
    if (send)
        sendOpenAudio(*state);
}

// --- the operator's audio and the windows' buttons -----------------------------

void MatrixScreen::onAudioChange(int kind, int value)
{
    qDebug() << "MatrixScreen::onAudioChange";
    SQLiteDB::MatrixAudioStateTable table;
    SQLiteDB::AudioStateInfo &a = m_audioState;
    // Kind 0 switches the audio on or off, 1 sets the volume, 2 mutes. A request for the state
    // already in force sends and stores nothing, so a control that reports its value again does no
    // harm.
    switch (kind) {
    case 0:
        if (value > 0) {
            if (a.status != 0)
                return;
            // Switching on prefers the selected window. Without one, the source still held in the
            // state is opened with window -1; without that too, only the signal goes out, so that
            // its receivers can read the unchanged state again.
            for (const WindowItem &item : qAsConst(m_winVector)) {
                if (item.window->isSelected()) {
                    takeAudioFrom(item.window->sourceInfo(), item.window->m_winId);
                    updateAudioMarks(&a, true);
                    table.updateStatus(&a);
                    return;
                }
            }
            a.win_id = -1;
            if (a.source_id[0]) {
                a.status = 1;
                updateAudioMarks(&a, true);
                table.updateStatus(&a);
            } else {
                emit signalMatrixAudioChange(1);
            }
            return;
        }
        // Before the status test, so that a leftover mark goes even when the audio was off
        // already.
        Canvas::unmarkAudioWindow(m_winVector, a.win_id);
        if (a.status == 0)
            return;
        if (a.status == 1 && a.win_id >= 0)
            sendCloseAudio(fieldText(a.source_url), a.win_id);
        a.status = 0;
        table.updateStatus(&a);
        return;
    case 2:
        // Muting sends a close but leaves status, window and source in the state; unmuting opens
        // the audio again from them. Only the mute value is written to the row.
        if (value > 0) {
            if (a.mute != 0)
                return;
            a.mute = 1;
            if (a.win_id >= 0)
                sendCloseAudio(fieldText(a.source_url), a.win_id);
            table.updateMute(&a);
            return;
        }
        if (a.mute != 1)
            return;
        a.mute = 0;
        if (a.win_id >= 0)
            updateAudioMarks(&a, true);
        table.updateMute(&a);
        return;
    case 1:
        if (value == a.volume)
            return;
        a.volume = value;
        sendAdjustAudio(value);
        table.updateVolume(&a);
        return;
    default:
        return;
    }
}

// Plays the sound of the selected source without a window, hence the -1, which no window has as
// its ID: on a current output the selection is cleared as well. Wall and polling sources are not
// taken.
void MatrixScreen::onOpenAudio()
{
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (source.type == kWallSourceType || source.type == kPollingSourceType)
        return;
    takeAudioFrom(source, -1);
    updateAudioMarks(&m_audioState, true);
    SQLiteDB::MatrixAudioStateTable().updateStatus(&m_audioState);
    selectWindowById(-1);
    emit signalMatrixAudioChange(1);
}

void MatrixScreen::onAudioBtnClicked(bool on)
{
    if (!on)
        return;
    Canvas::keepAudioButton(m_winVector, sender());
}

// The window is known by sender(). signalSelectWindow is sent only if this output was current
// before the click, because signalClicked, which can make it current, comes last.
void MatrixScreen::onSelectWindow()
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        MatrixUnitWindow *w = item.window;
        if (w == sender()) {
            if (m_current)
                emit signalSelectWindow(m_matrixId, 0, w->m_winId, fieldText(w->sourceInfo().media_url));
            w->setSelected(true);
        } else {
            w->setSelected(false);
        }
    }
    emit signalClicked();
}

void MatrixScreen::onCloseOneWin()
{
    // A null sender and a window that has left the list both give a negative index and end here,
    // so a second close signal does nothing.
    auto *w = qobject_cast<MatrixUnitWindow *>(sender());
    const int index = indexOf(w);
    if (index < 0)
        return;
    disconnectWindow(w);
    QJsonObject command = MatrixCommandCodec::closeWindow(w->m_winId);
    sendUdpJsonMessage(command);
    mirror(command);
    qDebug() << "deleteWindow";
    SQLiteDB::MatrixWindowTable().Delete_Window(w->m_winId, m_matrixId, m_ip.toLatin1().constData());
    // Closing the window that is heard ends its sound only in audio mode 0, where the sound
    // follows the windows.
    if (w->m_winId == m_audioState.win_id && m_outputInfo.audio_mode == 0)
        closeAudio();
    releaseWindowCost(w);
    if (m_current && w->isSelected())
        PushStreamManager::getInstance()->onCloseStreamInfo(m_matrixId, 0, w->m_winId,
                                                            fieldText(w->sourceInfo().media_url));
    // The steps above read the window's ID, source and selection, so it is let go last.
    // deleteLater is needed because this slot runs inside the window's own signal; deleting it
    // here would return into a destroyed object.
    w->hide();
    w->deleteLater();
    m_winVector.removeAt(index);
}

void MatrixScreen::onWinRectChange() {}

void MatrixScreen::onWinDoubleClicked()
{
    qDebug() << "MatrixScreen::onWinDoubleClicked";
}

void MatrixScreen::onFreeOpenModeChange(int mode)
{
    Q_UNUSED(mode)
}

void MatrixScreen::onOpenOverlayModeChange(int mode)
{
    Q_UNUSED(mode)
}

// Opens and closes no audio by itself: the new mode counts from the next window opened, switched
// or closed.
void MatrixScreen::onAudioModeChange(int mode)
{
    if (mode == m_outputInfo.audio_mode)
        return;
    m_outputInfo.audio_mode = mode;
    SQLiteDB::MatrixOutputTable().updateAudioMode(m_matrixId, m_ip.toLatin1().constData(), mode);
}

void MatrixScreen::onOpenWindowKvmModeChange(int mode)
{
    if (mode == m_outputInfo.kvm_mode)
        return;
    m_outputInfo.kvm_mode = mode;
    setProperty(UnitWindowBase::kKvmModeProperty, mode);
    SQLiteDB::MatrixOutputTable().updateKvmMode(m_matrixId, m_ip.toLatin1().constData(), mode);
}

// The two paths have different parts: client_pic_path names the file loadBackground reads, while
// pic_path is what resizeEvent and onClearBackground test to see whether there is a background.
// Both have to be set together. A call that arrives while another is at work is dropped.
void MatrixScreen::onSetBackGround(QString picPath, QString clientPicPath)
{
    if (m_backgroundBusy)
        return;
    m_backgroundBusy = true;
    copyUtf8Field(m_outputInfo.pic_path, picPath);
    copyUtf8Field(m_outputInfo.client_pic_path, clientPicPath);
    loadBackground();
    m_backgroundBusy = false;
    update();
}

void MatrixScreen::onClearBackground()
{
    if (m_backgroundBusy)
        return;
    m_backgroundBusy = true;
    if (m_outputInfo.pic_path[0]) {
        std::memset(m_outputInfo.pic_path, 0, sizeof m_outputInfo.pic_path);
        std::memset(m_outputInfo.client_pic_path, 0, sizeof m_outputInfo.client_pic_path);
        const bool hadPicture = !m_background.isNull();
        m_background = QImage();
        if (hadPicture)
            update();
    }
    m_backgroundBusy = false;
}

// The poll service has moved a plan on, so each window showing that polling source changes what it
// plays. Its chosen source and its row stay the polling source. A sub source that is not in the
// window's list changes nothing.
void MatrixScreen::onPollSource(const QString &sourceId, const QString &subSourceId)
{
    for (const WindowItem &item : qAsConst(m_winVector)) {
        MatrixUnitWindow *w = item.window;
        if (w->sourceInfo().type != kPollingSourceType || fieldText(w->sourceInfo().id) != sourceId
            || fieldText(w->playSourceInfo().id) == subSourceId)
            continue;
        for (const SourceInfo &sub : w->subSources()) {
            if (fieldText(sub.id) == subSourceId) {
                w->changePlaySource(sub);
                break;
            }
        }
    }
}

// --- the peers' commands --------------------------------------------------------

bool MatrixScreen::isForThisOutput(int wallType, int wallId, const QString &ip) const
{
    // The manager's signals reach every connected screen, so a handler has to ask this before it
    // touches anything. All three values must match.
    return wallType == m_wallType && wallId == m_matrixId && ip == m_ip;
}

// Follows a peer that opened a window or changed the source of one; a known ID decides which. It
// sends the output no command and creates no row.
void MatrixScreen::onOpenWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    if (!isForThisOutput(wall_type, wall_id, ip))
        return;
    SQLiteDB::WindowInfo row{};
    if (!MatrixCommandCodec::readPeerOpenWindow(obj, &row))
        return;
    SourceInfo source;
    MatrixUnitWindow *w = window(row.id);
    if (w) {
        // A command that repeats what the window has already is dropped, so that its picture is
        // not started again.
        const bool changed = fieldText(w->sourceInfo().id) != fieldText(row.source_id)
                             || w->sourceInfo().stream_type != row.stream_type;
        if (!changed || !findSource(fieldText(row.source_id), &source))
            return;
        const qint64 oldCost = MatrixOutputProfile::windowCost(w->sourceInfo());
        source.stream_type = row.stream_type;
        giveSource(w, source);
        selectWindowById(row.id);
        const qint64 used = m_budgetUsed - oldCost + MatrixOutputProfile::windowCost(source);
        if (used <= m_pixelBudget)
            m_budgetUsed = used;
        return;
    }
    if (!findSource(fieldText(row.source_id), &source))
        return;
    source.stream_type = row.stream_type;
    const qint64 cost = MatrixOutputProfile::windowCost(source);
    // As in openWindow, a second window moves the first to its sub stream. Unlike there, a window
    // that exceeds the budget is shown all the same, and its cost is left out of the total.
    if (m_winVector.size() == 1) {
        MatrixUnitWindow *first = m_winVector.first().window;
        const qint64 total = MatrixOutputProfile::subStreamCost(first->sourceInfo()) + cost;
        if (total <= m_pixelBudget) {
            moveToSubStream(first);
            m_budgetUsed = total;
        }
    } else if (m_budgetUsed + cost <= m_pixelBudget) {
        m_budgetUsed += cost;
    }
    restoreWindow(fieldText(source.name), row, &source, false);
    selectWindowById(row.id);
}

// The view's half of onCloseOneWin: the window and its cost go, while the row, the audio state and
// the output are left alone.
void MatrixScreen::onCloseWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    int id = 0;
    if (!isForThisOutput(wall_type, wall_id, ip) || !MatrixCommandCodec::readPeerCloseWindow(obj, &id))
        return;
    MatrixUnitWindow *w = window(id);
    if (!w)
        return;
    disconnectWindow(w);
    releaseWindowCost(w);
    w->hide();
    w->deleteLater();
    m_winVector.removeAt(indexOf(w));
}

void MatrixScreen::onChangeWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(wall_type)
    Q_UNUSED(wall_id)
    Q_UNUSED(ip)
}

void MatrixScreen::onClearWindowsProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    Q_UNUSED(obj)
    if (!isForThisOutput(wall_type, wall_id, ip))
        return;
    // False, because a peer's clear concerns the view only: rows and audio state stay as they are.
    dropWindows(false);
}

void MatrixScreen::onSwitchVideoProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    Q_UNUSED(obj)
    Q_UNUSED(wall_type)
    Q_UNUSED(wall_id)
    Q_UNUSED(ip)
}

void MatrixScreen::onAdjustAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    int wallId = 0;
    int volume = 0;
    if (!isForThisOutput(wall_type, wall_id, ip) || !MatrixCommandCodec::readPeerAdjustAudio(obj, &wallId, &volume))
        return;
    // The new volume is stored and announced to this program's controls, but no command goes to
    // the output.
    m_audioState.wall_id = wallId;
    m_audioState.volume = volume;
    SQLiteDB::MatrixAudioStateTable().updateVolume(&m_audioState);
    emit signalMatrixAudioChange(1);
}

void MatrixScreen::onOpenAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    if (!isForThisOutput(wall_type, wall_id, ip))
        return;
    // Read into a copy, so that a command refused halfway through leaves the state in use whole.
    SQLiteDB::AudioStateInfo state = m_audioState;
    if (!MatrixCommandCodec::readPeerOpenAudio(obj, &state))
        return;
    m_audioState = state;
    updateAudioMarks(&m_audioState, false);
    emit signalMatrixAudioChange(1);
}

void MatrixScreen::onCloseAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip)
{
    Q_UNUSED(obj)
    if (!isForThisOutput(wall_type, wall_id, ip))
        return;
    // Has to come before the fields are cleared: that sets win_id to -1, and the marked window
    // could no longer be found.
    Canvas::unmarkAudioWindow(m_winVector, m_audioState.win_id);
    clearAudioFields();
    emit signalMatrixAudioChange(1);
}
