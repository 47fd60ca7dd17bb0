/*
 * Shows one output's preset layout as child windows over a grid and edits it through mouse bands,
 * drops, window gestures and requests from the matrix widget. A new window or a new source goes
 * through PreLayoutMatrixRules first; an accepted plan then changes the widgets, m_capacityUsed
 * and the store together, and these three must stay in step. m_geometry converts between widget
 * and output pixels and needs a view size, so stored windows are loaded on the first non-empty
 * resize. Audio is kept in m_audioState, and signalMatrixAudioChange tells the matrix widget when
 * to read it again.
 */
#include "scenes/prelayoutmatrixscreen.h"

#include <cstring>

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "matrix/matrixcellcanvas.h"
#include "matrix/matrixunitwindow.h"
#include "walleditor/itemmodeldragcodec.h"

namespace {

// Alpha is 0, so filling with this colour leaves what lies beneath visible.
const QColor kBackgroundColour(210, 226, 241, 0);

using Rules = PreLayoutMatrixRules;
namespace Canvas = MatrixCellCanvas;

} // namespace

PreLayoutMatrixScreen::PreLayoutMatrixScreen(int wallId, const QString &ip, const QString &name, int audioMode,
                                             QWidget *parent)
    : PreLayoutWallWidget(parent),
      m_ip(ip),
      m_audioMode(audioMode),
      m_matrixId(wallId),
      m_name(name),
      m_fontSize(GlobalData::getInstance()->getFontSize()),
      m_store(wallId, ip),
      m_band(this)
{
    setObjectName(QStringLiteral("PreLayoutMatrixScreen"));
    setAcceptDrops(true);
    // A starting size so the geometry has an output to work with until setOutputSize gives the
    // real one.
    m_geometry.setOutputSize(1920, 1080);
    m_stateIcon.load(Canvas::stateIconPath(true));
    m_audioState = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    connect(&m_timer, &QTimer::timeout, this, &PreLayoutMatrixScreen::onTimeout);
}

PreLayoutMatrixScreen::~PreLayoutMatrixScreen()
{
    // Deletes the widgets but leaves the store alone, so turning a page keeps the layout. Each
    // window is disconnected first so that nothing it emits while dying reaches this object.
    for (const WindowItem &item : qAsConst(m_windows)) {
        disconnectWindow(item.window);
        delete item.window;
    }
    m_windows.clear();
}

void PreLayoutMatrixScreen::tell(const QString &text) const
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

// --- set-up -------------------------------------------------------------------------

void PreLayoutMatrixScreen::setTextColor(const QString &colour)
{
    m_textColor = colour;
    update();
}

void PreLayoutMatrixScreen::setOutputSize(int width, int height)
{
    // The grid cells are not rebuilt here. Call setGrid afterwards, as the matrix widget does, or
    // they wait for the next resize.
    m_geometry.setOutputSize(width, height);
}

void PreLayoutMatrixScreen::setGrid(int standard, int mode, int rows, int cols, int refWidth, int refHeight,
                                    const QVector<QRect> &rects)
{
    // Standard 1 without rows and columns describes no grid; the one already set stays in place.
    if (rows == 0 && cols == 0 && standard == 1)
        return;
    m_gridStandard = standard;
    m_gridMode = mode;
    m_gridRows = rows;
    m_gridCols = cols;
    m_gridRefWidth = refWidth;
    m_gridRefHeight = refHeight;
    m_gridRects = rects;
    // Needs the new grid members, so it follows the assignments. It runs again on every valid
    // resize.
    rebuildGridCells();
    if (m_geometry.viewWidth() > 0 && m_geometry.viewHeight() > 0)
        resize(m_geometry.viewWidth(), m_geometry.viewHeight());
    update();
}

void PreLayoutMatrixScreen::rebuildGridCells()
{
    if (m_geometry.outputWidth() <= 0 || m_geometry.outputHeight() <= 0)
        return;
    m_cells = m_geometry.buildCells(m_gridStandard, m_gridRows, m_gridCols, m_gridRects, Rules::kStep);
    // The lines are derived from m_cells, so the cells have to be built first.
    m_gridLines = m_geometry.buildGridLines(m_cells);
}

void PreLayoutMatrixScreen::setCurrent(bool on)
{
    if (on == m_current)
        return;
    m_current = on;
    // Losing the current state also drops the window selection. onAudioChange takes its source
    // from the selected window, so a stale selection could later pick the wrong one.
    if (!on) {
        for (const WindowItem &item : qAsConst(m_windows))
            item.window->setSelected(false);
    }
    update();
}

void PreLayoutMatrixScreen::setOnline(int online)
{
    // Repeated reports of the same state neither reload the icon nor repaint.
    if (online == m_online)
        return;
    m_online = online;
    m_stateIcon.load(Canvas::stateIconPath(online));
    update();
}

QString PreLayoutMatrixScreen::labelText() const
{
    return Canvas::outputTitle(m_name, m_ip);
}

// --- sources --------------------------------------------------------------------------

SourceInfo PreLayoutMatrixScreen::selectedSource() const
{
    // Returns a copy, which callers can change without touching the shared selection. They test
    // id[0] to see whether anything is selected.
    return UIData::getInstance()->m_selectedLayoutSource;
}

// --- windows -------------------------------------------------------------------------

int PreLayoutMatrixScreen::indexOf(const MatrixUnitWindow *window) const
{
    return Canvas::indexOf(m_windows, window);
}

MatrixUnitWindow *PreLayoutMatrixScreen::window(int id) const
{
    return Canvas::windowById(m_windows, id);
}

MatrixUnitWindow *PreLayoutMatrixScreen::senderWindow() const
{
    auto *w = qobject_cast<MatrixUnitWindow *>(sender());
    // Gives null when no signal is being handled or when the sender has left m_windows. Slots use
    // this to ignore a window that is only waiting for its deletion.
    return indexOf(w) >= 0 ? w : nullptr;
}

QVector<Rules::Window> PreLayoutMatrixScreen::ruleWindows() const
{
    QVector<Rules::Window> list;
    list.reserve(m_windows.size());
    for (const WindowItem &item : m_windows) {
        Rules::Window w;
        w.id = item.window->m_winId;
        // m_virRect is the rectangle in output pixels, the unit the rules work in; m_rect holds
        // the widget one.
        w.rect = item.window->m_virRect;
        w.source = item.window->sourceInfo();
        list.append(w);
    }
    return list;
}

void PreLayoutMatrixScreen::connectWindow(MatrixUnitWindow *w)
{
    connect(w, &MatrixUnitWindow::windowRectChange, this, &PreLayoutMatrixScreen::onWinRectChange);
    connect(w, &MatrixUnitWindow::signalDoubleClicked, this, &PreLayoutMatrixScreen::onWinDoubleClicked);
    connect(w, &MatrixUnitWindow::signalAudioClicked, this, &PreLayoutMatrixScreen::onAudioBtnClicked);
    connect(w, &MatrixUnitWindow::signalClose, this, &PreLayoutMatrixScreen::onCloseOneWin);
    connect(w, &MatrixUnitWindow::signalWindowSelect, this, &PreLayoutMatrixScreen::onSelectWindow);
    connect(w, &MatrixUnitWindow::signalSwitchSource, this, &PreLayoutMatrixScreen::onWinSwitchSrc);
}

void PreLayoutMatrixScreen::disconnectWindow(MatrixUnitWindow *w)
{
    // Cuts each connection from this window to this object, whatever the signal, so slots added to
    // connectWindow need no change here.
    disconnect(w, nullptr, this, nullptr);
}

MatrixUnitWindow *PreLayoutMatrixScreen::addStoredWindow(int id, const QRect &rect, int level,
                                                         const SourceInfo &source, const char *fillStream, int size)
{
    // Used both for new windows and for stored ones. It creates the widget and lists it, but
    // neither writes to the store nor counts the cost; openWindow and loadWindows do that.
    auto *w = new MatrixUnitWindow(id, fieldText(source.name), m_name, this);
    Canvas::applyPreviewSetting(w);
    connectWindow(w);
    Canvas::placeNewWindow(w, m_geometry, rect, m_geometry.outputWidth(), m_geometry.outputHeight());
    Canvas::fillFirstPicture(w, fillStream, size);
    w->show();
    // Listed after it has been placed. A rectangle change signalled during placing finds no match
    // in senderWindow and is ignored, so placing a window does not write it back to the store.
    m_windows.append(WindowItem{w, level});
    w->setSourceInfo(source, false);
    w->setPlaySource(source);
    return w;
}

bool PreLayoutMatrixScreen::openWindow(SourceInfo source, const QRect &rect, const char *fillStream, int size)
{
    // Overrides the stream type passed in with the operator's current choice. The plan below may
    // replace it once more.
    source.stream_type = UIData::getInstance()->m_sourceMode;
    // Planned before anything is touched, so the refusals below can return without undoing work.
    const Rules::Open plan = Rules::planOpen(ruleWindows(), m_capacityUsed, source, rect);
    switch (plan.verdict) {
    case Rules::TooManyWindows:
        tell(tr("开窗数量超过上限"));
        return false;
    case Rules::Overlapping:
        tell(tr("禁止叠加"));
        return false;
    case Rules::OverBudget:
    case Rules::OutsideOutput:
        tell(tr("超过开窗能力上限"));
        return false;
    case Rules::Accepted:
        break;
    }
    // The plan names a window here only when exactly one was open. It was counted at sub-stream
    // cost, so widget and store both have to go to stream 1 to match the budget figure.
    if (MatrixUnitWindow *first = window(plan.switchedId)) {
        SourceInfo shown = first->sourceInfo();
        shown.stream_type = 1;
        first->changeSourceInfo(shown);
        m_store.storeStreamType(first->m_winId, 1);
    }
    m_capacityUsed = plan.used;
    source.stream_type = plan.streamType;

    // Worked out while the new window is not yet in the list.
    const int level = Canvas::nextLevel(m_windows);
    addStoredWindow(plan.id, rect, level, source, fillStream, size);
    m_store.createWindow(plan.id, rect, level, source);

    // With audio mode 0 the audio state takes the source and id of the window just opened, and is
    // stored and reported. In other modes opening a window leaves the audio alone. Marking comes
    // after addStoredWindow because it looks for the window in m_windows.
    if (m_audioMode == 0) {
        Canvas::takeAudioSource(&m_audioState, source, plan.id);
        markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
    }
    return true;
}

bool PreLayoutMatrixScreen::replaceWindowSource(SourceInfo source, MatrixUnitWindow *w)
{
    if (!w || indexOf(w) < 0)
        return false;
    // The plan subtracts the cost of the source the window shows now, so it has to be made before
    // changeSourceInfo.
    const Rules::Replace plan = Rules::planReplace(m_windows.size(), m_capacityUsed, w->sourceInfo(), source);
    if (plan.verdict != Rules::Accepted) {
        tell(tr("超过开窗能力上限"));
        return false;
    }
    m_capacityUsed = plan.used;
    source.stream_type = plan.streamType;
    // Id, rectangle and level stay the same; just the source changes, in the widget and in the
    // store.
    w->changeSourceInfo(source);
    w->changePlaySource(source);
    m_store.storeSource(w->m_winId, source);
    // The audio follows the new source only if it was coming from this window.
    if (w->m_winId == m_audioState.win_id && m_audioMode == 0) {
        Canvas::takeAudioSource(&m_audioState, source, w->m_winId);
        markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
    }
    return true;
}

void PreLayoutMatrixScreen::loadWindows()
{
    QMutexLocker lock(&m_loadMutex);
    // Reads the stored windows together with the user's sources. They are added without a first
    // picture, hence the null stream.
    const QVector<PreLayoutMatrixStore::Stored> stored = m_store.load(Canvas::userSources());
    for (const PreLayoutMatrixStore::Stored &s : stored) {
        const QRect rect(s.row.left, s.row.top, s.row.width, s.row.height);
        addStoredWindow(s.row.id, rect, s.row.level, s.source, nullptr, 0);
    }
    // Idle values come first, then readAudio works on the same state, so this order must be kept.
    m_audioState = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    m_store.readAudio(&m_audioState);
    emit signalMatrixAudioChange();
    if (m_audioState.status == 1 && m_audioState.win_id >= 0)
        markAudioWindow();
    // The cost is summed once all stored windows are in place. From here on openWindow,
    // replaceWindowSource and onCloseOneWin adjust the figure step by step.
    m_capacityUsed = Rules::usage(ruleWindows());
}

void PreLayoutMatrixScreen::removeAllWindows()
{
    // Takes away widgets and stored windows but leaves the audio to the caller: cleanScreen resets
    // it in mode 0, openFullWithCurrentSource in every mode. The list is cleared after the loop,
    // so the iteration stays valid.
    for (const WindowItem &item : qAsConst(m_windows)) {
        disconnectWindow(item.window);
        m_store.deleteWindow(item.window->m_winId);
        item.window->hide();
        item.window->deleteLater();
    }
    m_windows.clear();
    m_capacityUsed = 0;
    m_store.clearWindows();
}

void PreLayoutMatrixScreen::clearAllWindows()
{
    removeAllWindows();
}

void PreLayoutMatrixScreen::cleanScreen()
{
    clearAllWindows();
    // In other audio modes the sound does not follow the windows, so clearing them leaves it
    // unchanged.
    if (m_audioMode == 0)
        resetAudioState();
}

void PreLayoutMatrixScreen::resetAudioState()
{
    const SQLiteDB::AudioStateInfo idle = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    // Volume and mute are deliberately absent from these assignments: they survive, so the next
    // window plays with the same settings. The result is stored and then reported.
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    std::memcpy(m_audioState.source_id, idle.source_id, sizeof idle.source_id);
    std::memcpy(m_audioState.source_url, idle.source_url, sizeof idle.source_url);
    std::memcpy(m_audioState.source_name, idle.source_name, sizeof idle.source_name);
    std::memcpy(m_audioState.m_multicast_ip, idle.m_multicast_ip, sizeof idle.m_multicast_ip);
    m_store.storeAudio(m_audioState);
    emit signalMatrixAudioChange();
}

void PreLayoutMatrixScreen::clearAudioState()
{
    // Unlike resetAudioState this changes the state in memory without storing it. onCleanAllScreen
    // has already run clearOutput on the store before it calls this.
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    emit signalMatrixAudioChange();
}

void PreLayoutMatrixScreen::openFullWithCurrentSource()
{
    const SourceInfo source = selectedSource();
    // Checked before anything is removed, so a request without a selected source keeps the
    // existing windows.
    if (!source.id[0])
        return;
    // The windows must go first, because a window covering the whole output would be refused as
    // overlapping. With the list empty the new window also counts as the first and plays the
    // operator's stream choice.
    removeAllWindows();
    resetAudioState();
    openWindow(source, QRect(0, 0, m_geometry.outputWidth(), m_geometry.outputHeight()), nullptr, 0);
}

void PreLayoutMatrixScreen::openOnCellAt(const QPoint &outputPoint, const SourceInfo &source,
                                         const char *fillStream, int size)
{
    QRect cell;
    // The window takes the whole grid cell under the point, in output pixels. If no cell is there,
    // or the cell does not lie inside the output, nothing opens and no message is shown.
    if (MatrixScreenGeometry::cellAt(m_cells, outputPoint, &cell) && m_geometry.cellInsideOutput(cell))
        openWindow(source, cell, fillStream, size);
}

void PreLayoutMatrixScreen::dropSourceAt(QRect rect, char *fillStream, int size, QPoint globalPos)
{
    Q_UNUSED(rect)
    const SourceInfo source = selectedSource();
    // Without a selected source or a usable mapping between widget and output there is no position
    // to act on, so the drop ends quietly.
    if (!source.id[0] || !m_geometry.isMappable())
        return;
    const QPoint local = mapFromGlobal(globalPos);
    const QPoint at = m_geometry.widgetToOutput(local.x(), local.y());
    // A drop on an existing window gives it the new source instead of opening a second one there.
    // If it already shows that source nothing is done, which saves a plan and a store write.
    if (MatrixUnitWindow *w = Canvas::windowAtOutput(m_windows, at)) {
        if (!Canvas::showsSource(w, source))
            replaceWindowSource(source, w);
        return;
    }
    openOnCellAt(at, source, fillStream, size);
}

// --- audio --------------------------------------------------------------------------

void PreLayoutMatrixScreen::markAudioWindow()
{
    Canvas::markAudioWindow(m_windows, m_audioState.win_id);
}

void PreLayoutMatrixScreen::onAudioChange(int type, int value)
{
    // Type 0 switches the audio on or off, type 1 sets the volume and type 2 the mute. Store and
    // signal are used just when a value really changes, so repeating a request has no further
    // effect.
    switch (type) {
    case 0:
        if (value <= 0) {
            // The mark is removed even if the status was already 0; store and signal wait for a
            // real change.
            Canvas::unmarkAudioWindow(m_windows, m_audioState.win_id);
            if (m_audioState.status != 0) {
                m_audioState.status = 0;
                m_store.storeAudio(m_audioState);
                emit signalMatrixAudioChange();
            }
            return;
        }
        // Audio that is already on keeps its source, even if another window is selected by now.
        if (m_audioState.status != 0)
            return;
        // Switching on takes the selected window as source. With win_id 2 from before and window 5
        // selected, window 5 is taken; with nothing selected, window 2 stays.
        for (const WindowItem &item : qAsConst(m_windows)) {
            if (item.window->isSelected()) {
                Canvas::takeAudioSource(&m_audioState, item.window->sourceInfo(), item.window->m_winId);
                break;
            }
        }
        m_audioState.status = 1;
        // With win_id -1 there is no window to mark, but the status is still stored as on. The
        // matrix widget reports such a state as off.
        if (m_audioState.win_id >= 0)
            markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
        return;
    case 1:
        if (value != m_audioState.volume) {
            m_audioState.volume = value;
            m_store.storeVolume(m_audioState);
            emit signalMatrixAudioChange();
        }
        return;
    case 2:
        // Zero or less unmutes and marks the audio window again; a positive value mutes and leaves
        // the marks as they are.
        if (value <= 0) {
            if (m_audioState.mute == 1) {
                m_audioState.mute = 0;
                if (m_audioState.win_id >= 0)
                    markAudioWindow();
                m_store.storeMute(m_audioState);
                emit signalMatrixAudioChange();
            }
        } else if (m_audioState.mute == 0) {
            m_audioState.mute = 1;
            m_store.storeMute(m_audioState);
            emit signalMatrixAudioChange();
        }
        return;
    default:
        return;
    }
}

void PreLayoutMatrixScreen::onAudioModeChange(int mode)
{
    // An unchanged mode costs no database write. Nothing is signalled for a new one either, and
    // the current audio source is kept.
    if (mode == m_audioMode)
        return;
    m_audioMode = mode;
    // The temporary byte array lives until the end of this statement, so the pointer is valid
    // during the call.
    SQLiteDB::MatrixOutputTable().updateAudioMode(m_matrixId, m_ip.toLatin1().constData(), mode);
}

// --- window gestures ------------------------------------------------------------------

void PreLayoutMatrixScreen::onTimeout()
{
    // Stopping the timer makes each start fire once.
    m_timer.stop();
    qDebug() << "virScreen gloal rect" << QRect(mapToGlobal(QPoint(0, 0)), size()) << "mousePos" << QCursor::pos();
}

void PreLayoutMatrixScreen::onCloseOneWin()
{
    // Taken before disconnectWindow, because sender() is no longer valid once the slot is
    // disconnected from the signal.
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    disconnectWindow(w);
    m_store.deleteWindow(w->m_winId);
    // Closing the window that supplies the sound makes the audio idle in mode 0, so that the
    // stored state does not point to a window that is gone.
    if (w->m_winId == m_audioState.win_id && m_audioMode == 0)
        resetAudioState();
    // Gives back the cost of the stream the window was playing, and keeps the figure from falling
    // below zero.
    m_capacityUsed = qMax<qint64>(0, m_capacityUsed - Rules::cost(w->sourceInfo()));
    m_windows.remove(indexOf(w));
    w->hide();
    // This slot runs inside a signal of w, so deleting it at once would destroy the object still
    // emitting. It is hidden now and freed by the event loop.
    w->deleteLater();
}

void PreLayoutMatrixScreen::onAudioBtnClicked(bool on)
{
    // Switching a button off needs no action on the others. Neither case changes m_audioState
    // here.
    if (!on)
        return;
    Canvas::keepAudioButton(m_windows, sender());
}

void PreLayoutMatrixScreen::onWinRectChange()
{
    MatrixUnitWindow *w = senderWindow();
    // m_rect is the last accepted position. The setGeometry calls below leave the window exactly
    // there, so a change they might signal stops here instead of starting another round.
    if (!w || !m_geometry.isMappable() || w->geometry() == w->m_rect)
        return;
    const QRect g = w->geometry();
    const QPoint topLeft = m_geometry.widgetToOutput(g.x(), g.y());
    // Uses x plus width rather than QRect::right(), which is one pixel less. Corners at 101, 50
    // and 503, 251 give a size of 402 by 201, and flooring makes that 100, 50, 402, 200.
    const QPoint bottomRight = m_geometry.widgetToOutput(g.x() + g.width(), g.y() + g.height());
    const QRect wanted = Rules::floorToStep(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(),
                                                                 bottomRight.y() - topLeft.y())));
    const Rules::Verdict verdict =
        Rules::checkMove(ruleWindows(), w->m_winId, wanted, m_geometry.outputWidth(), m_geometry.outputHeight());
    // A refused move puts the window back at its last accepted place. The user is told about an
    // overlap, while leaving the output is corrected without a message.
    if (verdict != Rules::Accepted) {
        w->setGeometry(w->m_rect);
        w->updateWinAttr();
        if (verdict == Rules::Overlapping)
            tell(tr("禁止叠加"));
        return;
    }
    w->m_virRect = wanted;
    // Computed back from the floored output rectangle, so the widget shows the position that is
    // stored rather than the raw mouse position.
    w->m_rect = m_geometry.outputToWidget(wanted);
    w->setGeometry(w->m_rect);
    w->updateWinAttr();
    m_store.storeRect(w->m_winId, wanted);
}

void PreLayoutMatrixScreen::onWinDoubleClicked()
{
    qDebug() << "void PreLayoutMatrixScreen::onWinDoubleClicked() end";
}

void PreLayoutMatrixScreen::onSelectWindow()
{
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    // Selects this window and unselects the rest, so the output has one selected window at a time.
    for (const WindowItem &item : qAsConst(m_windows))
        item.window->setSelected(item.window == w);
    // Makes this cell the current one in the matrix widget, which in turn unselects the windows of
    // the cell that was current before.
    emit signalClicked();
}

void PreLayoutMatrixScreen::onWinSwitchSrc(QString name)
{
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    const QList<SourceInfo> sources = Canvas::userSources();
    for (const SourceInfo &s : sources) {
        // Sources are matched by name alone, so with equal names the first in the list is taken.
        // An unknown name changes nothing.
        if (fieldText(s.name) == name) {
            if (!Canvas::showsSource(w, s))
                replaceWindowSource(s, w);
            return;
        }
    }
}

// --- events ---------------------------------------------------------------------------

void PreLayoutMatrixScreen::mousePressEvent(QMouseEvent *event)
{
    // The left button starts the selection band, and the band is told which window, if any, lies
    // under the press. The click signal goes out for every button, so any press makes the cell
    // current.
    if (event->button() == Qt::LeftButton)
        m_band.press(event->pos(), Canvas::windowUnder(m_windows, event->pos()));
    emit signalClicked();
    PreLayoutWallWidget::mousePressEvent(event);
}

void PreLayoutMatrixScreen::mouseMoveEvent(QMouseEvent *event)
{
    m_band.drag(event->pos());
}

void PreLayoutMatrixScreen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_band.isDrawn())
        return;
    // Bands smaller than kMinBandSide on either side are dropped, so a slight move during a click
    // opens nothing.
    if (m_band.rect().width() >= kMinBandSide && m_band.rect().height() >= kMinBandSide) {
        const SourceInfo source = selectedSource();
        const QPoint press = m_band.pressPoint();
        if (!source.id[0]) {
            tell(tr("未选择信号源！"));
        } else if (m_geometry.isMappable()) {
            // The press point chooses the grid cell. The size of the band does not matter beyond
            // the minimum, and the window fills that cell.
            openOnCellAt(m_geometry.widgetToOutput(press.x(), press.y()), source, nullptr, 0);
        }
    }
    // Reached on success and refusal alike, so the band is finished and the repaint clears it from
    // view.
    m_band.finish();
    update();
}

void PreLayoutMatrixScreen::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts every drag on entry; whether it carries a usable source is decided in dropEvent.
    event->acceptProposedAction();
}

void PreLayoutMatrixScreen::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PreLayoutMatrixScreen::dropEvent(QDropEvent *event)
{
    ItemModelDragRecord item;
    // Data that cannot be read as a dragged item ends here, before the event is accepted.
    if (!Canvas::droppedItem(event->mimeData(), &item))
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QString id = Canvas::sourceIdOf(item);
    qDebug() << "Screen::dropEvent" << "row: " << item.row << "col" << item.column << " data:" << id;
    SourceInfo source;
    // The dragged source is looked up among the user's sources, not taken from the current
    // selection as in dropSourceAt.
    if (id.isEmpty() || !Canvas::findUserSource(id, &source))
        return;
    const QPoint point = event->pos();
    // The position is already in widget pixels, so the window is searched in those and the point
    // is converted only for opening on a free cell.
    if (MatrixUnitWindow *w = Canvas::windowUnder(m_windows, point)) {
        if (!Canvas::showsSource(w, source))
            replaceWindowSource(source, w);
        return;
    }
    if (m_geometry.isMappable())
        openOnCellAt(m_geometry.widgetToOutput(point.x(), point.y()), source, nullptr, 0);
}

void PreLayoutMatrixScreen::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
}

void PreLayoutMatrixScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Later parts are drawn over earlier ones: background, state icon, title, then grid and
    // border. The windows are child widgets and appear above all of it.
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    else
        painter.fillRect(rect(), kBackgroundColour);
    if (!m_stateIcon.isNull())
        painter.drawPixmap(QRect(kIconOffset, kIconOffset, kIconSide, kIconSide), m_stateIcon);
    Canvas::paintTitle(painter, rect(), labelText(), m_textColor,
                       m_fontSize > 0 ? m_fontSize : QApplication::font().pointSize(), m_bold != 0);
    // The border rectangle is drawn one pixel in from each side so that it is not cut off at the
    // widget's edge.
    Canvas::paintGridAndBorder(painter, m_gridLines, m_current, rect().adjusted(1, 1, -1, -1));
}

void PreLayoutMatrixScreen::placeWindows()
{
    Canvas::placeWindows(m_windows, m_geometry);
}

void PreLayoutMatrixScreen::resizeEvent(QResizeEvent *event)
{
    qDebug() << "old:" << event->oldSize() << "; new:" << event->size();
    PreLayoutWallWidget::resizeEvent(event);
    // An empty size would give no usable mapping, so the last valid view size stays.
    if (event->size().width() <= 0 || event->size().height() <= 0)
        return;
    // Has to precede the steps below, since grid cells and windows are both placed through
    // m_geometry.
    m_geometry.setViewSize(width(), height());
    rebuildGridCells();
    // Loading waits until here because the windows need a view size to be placed. The flag is set
    // before the call so that a nested resize cannot load them twice.
    if (!m_windowsLoaded) {
        m_windowsLoaded = true;
        loadWindows();
    }
    // Runs on every valid resize, so the windows keep their place on the output while the widget's
    // scale changes.
    placeWindows();
}
