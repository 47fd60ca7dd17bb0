/*
 * Builds the grid of output cells for one page of a matrix and turns wall-editor signals into
 * changes of the page, the cells or the stored layouts. Requests carry a wall type and id, or a
 * target widget, and each slot drops those meant for another wall. A change of page or division
 * runs removeCells, then the change of state, then buildPage, because buildPage reads the page
 * number and the division from members. Outputs without a cell on the page are reached through
 * PreLayoutMatrixStore instead. Audio flows the other way: a cell signals, the slot copies its
 * state into m_audioState, and emitAudioData passes it on.
 */
#include "scenes/prelayoutmatrix.h"

#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QGridLayout>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixgridtable.h"
#include "matrix/matrixgridstore.h"
#include "matrix/matrixpagelayout.h"
#include "scenes/prelayoutmatrixscreen.h"
#include "scenes/prelayoutmatrixstore.h"

namespace {

constexpr int kGridMargin = 10;
constexpr int kGridSpacing = 10;

} // namespace

PreLayoutMatrix::PreLayoutMatrix(const SQLiteDB::MatrixInfo &matrix,
                                 const QVector<SQLiteDB::MatrixOutputInfo> &outputs, QWidget *parent)
    : PreLayoutWallWidget(parent),
      m_wallID(matrix.id),
      m_gridLayout(new QGridLayout(this)),
      m_outputs(outputs),
      m_matrixInfo(matrix),
      m_cursorPos([] { return QCursor::pos(); })
{
    setObjectName(QStringLiteral("PreLayoutMatrix"));
    // Starts from an idle state with an empty address, since no cell is current until the first
    // click.
    m_audioState = PreLayoutMatrixStore::idleAudio(m_wallID, QString());
    m_gridLayout->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    m_gridLayout->setSpacing(kGridSpacing);

    // These signals belong to the base class, so the object listens to itself. Whoever holds a
    // PreLayoutWallWidget can emit them without knowing this class.
    connect(this, &PreLayoutWallWidget::signalSetMatrixDiv, this, &PreLayoutMatrix::onSetMatrixDiv);
    connect(this, &PreLayoutWallWidget::signalSetMatrixNext, this, &PreLayoutMatrix::onSetMatrixNext);
    connect(this, &PreLayoutWallWidget::signalSetWallGrid, this, &PreLayoutMatrix::onSetMatrixNodeDiv);
    connect(this, &PreLayoutWallWidget::signalCleanScreen, this, &PreLayoutMatrix::onCleanScreen);
    connect(this, &PreLayoutWallWidget::signalCleanAllScreen, this, &PreLayoutMatrix::onCleanAllScreen);
    connect(this, &PreLayoutWallWidget::signalOpenAllScreen, this, &PreLayoutMatrix::onOpenllScreen);
    connect(this, &PreLayoutWallWidget::signalDragSignalEnd, this, &PreLayoutMatrix::onDragSignalEnd);
    connect(this, &PreLayoutWallWidget::signalAudioChange, this, &PreLayoutMatrix::onAudioChange);
    connect(this, &PreLayoutWallWidget::signalAudioModeChange, this, &PreLayoutMatrix::onAudioModeChange);

    // Every row gets the same stretch and so does every column, which keeps the cells equal in
    // size even where a page has fewer outputs than places.
    for (int i = 0; i < rows(); ++i)
        m_gridLayout->setRowStretch(i, cols());
    for (int j = 0; j < cols(); ++j)
        m_gridLayout->setColumnStretch(j, rows());
    // Comes last because buildCell adds widgets to the layout and reads the matrix data set up
    // above.
    buildPage();
}

PreLayoutMatrix::~PreLayoutMatrix()
{
    // The cells are children and are destroyed by the QWidget destructor, after the members of
    // this class are gone. Cutting the connections here keeps a late signal from running a slot on
    // a half-destroyed object.
    for (PreLayoutMatrixScreen *cell : qAsConst(m_cells))
        disconnect(cell, nullptr, this, nullptr);
}

QString PreLayoutMatrix::ipOf(const SQLiteDB::MatrixOutputInfo &output)
{
    // The length is bounded by the field size, so an address that fills the field without a
    // terminator is not read past its end.
    return QString::fromLatin1(output.ip, int(strnlen(output.ip, sizeof output.ip)));
}

int PreLayoutMatrix::rows() const
{
    // Read from m_matrixInfo on each call, so the result changes as soon as onSetMatrixDiv writes
    // the new division. That slot therefore saves the old counts before it touches anything.
    return MatrixPageLayout::atLeastOne(m_matrixInfo.row);
}

int PreLayoutMatrix::cols() const
{
    return MatrixPageLayout::atLeastOne(m_matrixInfo.col);
}

// --- the cells of a page --------------------------------------------------------------

void PreLayoutMatrix::buildCell(const SQLiteDB::MatrixOutputInfo &o, int row, int col)
{
    // The cell is a child of this widget and is also listed in m_cells. Its stored windows are not
    // read here; the cell loads them itself on its first resize to a non-empty size.
    auto *cell = new PreLayoutMatrixScreen(o.wall_id, ipOf(o), fieldText(o.name), o.audio_mode, this);
    cell->setTextColor(m_textColor);
    cell->setProtocol(o.protocol);
    // Must come before setGrid, which builds the grid cells from the output size.
    cell->setOutputSize(o.width, o.height);
    QVector<SQLiteDB::MatrixGridInfo> stored;
    SQLiteDB::MatrixGridTable().getList(o.wall_id, o.ip, 0, stored);
    // The stored rectangles are measured against the grid's own reference size, grid_tw by
    // grid_th, and are converted to the output's pixels before the cell gets them.
    const QVector<QRect> rects =
        MatrixPageLayout::scaled(MatrixPageLayout::rectsOf(stored), o.width, o.height, o.grid_tw, o.grid_th);
    cell->setGrid(o.grid_standard, o.grid_mode, o.grid_row, o.grid_col, o.width, o.height, rects);
    connect(cell, &PreLayoutMatrixScreen::signalClicked, this, &PreLayoutMatrix::onSetCurrenNode);
    connect(cell, &PreLayoutMatrixScreen::signalMatrixAudioChange, this, &PreLayoutMatrix::onWallAudioChange);
    m_gridLayout->addWidget(cell, row, col);
    m_cells.append(cell);
}

void PreLayoutMatrix::buildPage()
{
    const int r = rows();
    const int c = cols();
    const int first = MatrixPageLayout::firstOutput(m_page, r, c);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) {
            // Outputs fill the page row by row. With first at 6 on a page of 2 rows and 3 columns,
            // row 1, column 2 shows output 6 + 3 + 2 = 11.
            const int k = first + i * c + j;
            // The last page may have more places than outputs are left; those places stay empty.
            if (k >= 0 && k < m_outputs.size())
                buildCell(m_outputs.at(k), i, j);
        }
    }
}

void PreLayoutMatrix::removeCells()
{
    // The current cell is about to go, so the pointer is cleared first. Slots that need a current
    // cell do nothing until another one is clicked.
    if (m_current) {
        m_current->setCurrent(false);
        m_current = nullptr;
    }
    for (PreLayoutMatrixScreen *cell : qAsConst(m_cells)) {
        m_gridLayout->removeWidget(cell);
        // deleteLater keeps the cell alive until control is back in the event loop. Without its
        // connections a cell that has left m_cells can no longer report a click or an audio
        // change.
        disconnect(cell, &PreLayoutMatrixScreen::signalClicked, this, &PreLayoutMatrix::onSetCurrenNode);
        disconnect(cell, &PreLayoutMatrixScreen::signalMatrixAudioChange, this, &PreLayoutMatrix::onWallAudioChange);
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
}

// --- paging and division ----------------------------------------------------------------

void PreLayoutMatrix::onNextBtnClicked()
{
    // Without outputs there is only the empty first page.
    if (m_page >= MatrixPageLayout::lastPage(m_outputs.size(), rows(), cols()))
        return;
    // The old cells must leave before buildPage, which appends to m_cells and fills the same
    // places of the layout.
    removeCells();
    ++m_page;
    buildPage();
}

void PreLayoutMatrix::onPrevBtnClicked()
{
    // Page 0 is the first page, so a step back from there is ignored.
    if (m_page <= 0)
        return;
    removeCells();
    --m_page;
    buildPage();
}

void PreLayoutMatrix::onSetMatrixNext(int wallType, int wallID, int next)
{
    if (!isMine(wallType, wallID))
        return;
    // Any value other than zero turns forward, zero turns back.
    if (next)
        onNextBtnClicked();
    else
        onPrevBtnClicked();
}

void PreLayoutMatrix::onSetMatrixDiv(int wallType, int wallID, int row, int col)
{
    if (!isMine(wallType, wallID) || row < 1 || col < 1)
        return;
    // Copied now because removeCells clears m_current. The address is used below to find the page
    // that shows the same output after the change.
    const QString currentIp = m_current ? m_current->m_ip : QString();
    const int oldRows = rows();
    const int oldCols = cols();
    removeCells();
    // QGridLayout does not shrink its row and column count. Going from 4 rows to 2, rows 2 and 3
    // would keep their stretch and take half the height, so the old stretches are set to 0 first.
    for (int i = 0; i < oldRows; ++i)
        m_gridLayout->setRowStretch(i, 0);
    for (int j = 0; j < oldCols; ++j)
        m_gridLayout->setColumnStretch(j, 0);
    for (int i = 0; i < row; ++i)
        m_gridLayout->setRowStretch(i, col);
    for (int j = 0; j < col; ++j)
        m_gridLayout->setColumnStretch(j, row);
    m_page = 0;
    // Without a current cell the view goes back to page 0. Otherwise it opens on the page of that
    // output, though the rebuilt cell is not made current again.
    if (!currentIp.isEmpty()) {
        for (int k = 0; k < m_outputs.size(); ++k) {
            if (ipOf(m_outputs.at(k)) == currentIp) {
                m_page = MatrixPageLayout::pageOf(k, row, col);
                break;
            }
        }
    }
    // The new division must be in m_matrixInfo before buildPage, which takes its loop bounds from
    // rows() and cols().
    m_matrixInfo.row = row;
    m_matrixInfo.col = col;
    buildPage();
    SQLiteDB::MatrixTable().updateRowCol(m_wallID, row, col);
}

void PreLayoutMatrix::onSetMatrixNodeDiv(int wallType, int wallID, GridSettingData g, QVector<QRect> &vecRect)
{
    // The grid applies to the current cell, so without one there is nothing to set or store.
    if (!isMine(wallType, wallID) || g.wall_type == kSplicingOnlyGrid || !m_current)
        return;
    const int width = m_current->outputWidth();
    const int height = m_current->outputHeight();
    // The rectangles are scaled to the output size, so an output without a valid size is left
    // alone.
    if (width <= 0 || height <= 0)
        return;
    const int tw = MatrixPageLayout::referenceWidth(g.grid_tw);
    const int th = MatrixPageLayout::referenceHeight(g.grid_th);
    // The cell gets rectangles in the output's pixels, while the store below gets the unscaled
    // ones together with their reference size tw by th. buildCell scales the stored form again
    // when the page is rebuilt.
    const QVector<QRect> scaled = MatrixPageLayout::scaled(vecRect, width, height, tw, th);
    m_current->setGrid(g.grid_standard, g.grid_mode, g.grid_row, g.grid_col, tw, th, scaled);

    MatrixGridStore::store(m_wallID, m_current->m_ip, g, tw, th, vecRect, m_outputs);
}

// --- whole-matrix requests -------------------------------------------------------------

void PreLayoutMatrix::onCleanScreen(QWidget *w)
{
    // This request names its target by widget, not by wall type and id.
    if (w != this || !m_current)
        return;
    m_current->cleanScreen();
}

void PreLayoutMatrix::onCleanAllScreen(QWidget *w)
{
    if (w != this)
        return;
    // Goes through the outputs rather than the cells, so the stored layouts of other pages are
    // cleared too. The loop after it brings the visible cells into line.
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_outputs))
        PreLayoutMatrixStore(m_wallID, ipOf(o)).clearOutput();
    for (PreLayoutMatrixScreen *cell : qAsConst(m_cells)) {
        cell->clearAllWindows();
        cell->clearAudioState();
    }
}

void PreLayoutMatrix::onOpenllScreen(QWidget *w)
{
    if (w != this)
        return;
    // A copy, so setting the stream type below does not alter the shared selection.
    SourceInfo source = UIData::getInstance()->m_selectedLayoutSource;
    // An empty id means that no source is selected; every layout is then left as it is.
    if (!source.id[0])
        return;
    source.stream_type = UIData::getInstance()->m_sourceMode;
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_outputs)) {
        const QString ip = ipOf(o);
        bool onPage = false;
        for (const PreLayoutMatrixScreen *cell : qAsConst(m_cells))
            onPage = onPage || cell->m_ip == ip;
        // An output on the page is filled by its own cell below, which updates both widgets and
        // store. Writing it here as well would store its window twice. The others show the stored
        // window when their page is next built.
        if (!onPage)
            PreLayoutMatrixStore(m_wallID, ip).fillOutput(source, o.width, o.height);
    }
    for (PreLayoutMatrixScreen *cell : qAsConst(m_cells))
        cell->openFullWithCurrentSource();
}

void PreLayoutMatrix::onDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size)
{
    Q_UNUSED(rect)
    if (!isMine(wallType, wallID))
        return;
    const QPoint global = m_cursorPos();
    // Cell geometries are relative to this widget, so the global position is converted before the
    // comparison.
    const QPoint point = mapFromGlobal(global);
    for (int k = 0; k < m_cells.size(); ++k) {
        PreLayoutMatrixScreen *cell = m_cells.at(k);
        const QRect g = cell->geometry();
        qDebug() << "m_vecMatrixScreen " << k << " rect: " << g << " mousePoint:" << point;
        // The comparisons are strict, so a point on a cell's outermost pixels or in the spacing
        // hits no cell and the drag ends without effect.
        if (point.x() > g.left() && point.x() < g.right() && point.y() > g.top() && point.y() < g.bottom()) {
            // The cell works out the drop point from the global position and opens a window or
            // replaces a source there.
            cell->dropSourceAt(g, fillStream, size, global);
            return;
        }
    }
}

// --- the current cell and its audio ----------------------------------------------------

void PreLayoutMatrix::emitAudioData()
{
    // Audio counts as on only with a window to play. Status 1 with win_id -1 is reported as 0.
    const int on = m_audioState.win_id >= 0 && m_audioState.status == 1 ? 1 : 0;
    emit signalGetAudioData(0, m_audioState.wall_id, on, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
}

void PreLayoutMatrix::onSetCurrenNode()
{
    // The cell is known only through sender(), so a direct call has no effect. The lookup in
    // m_cells also turns away a cell that has been removed.
    auto *cell = qobject_cast<PreLayoutMatrixScreen *>(sender());
    if (!cell || !m_cells.contains(cell))
        return;
    // A second click on the current cell repeats its audio data but does not send the audio mode
    // again.
    if (cell == m_current) {
        m_audioState = cell->m_audioState;
        emitAudioData();
        return;
    }
    // The old cell is released first, which also unselects its windows, so at most one cell of the
    // page is current.
    if (m_current)
        m_current->setCurrent(false);
    m_current = cell;
    cell->setCurrent(true);
    m_audioState = cell->m_audioState;
    m_audioMode = cell->m_audioMode;
    emitAudioData();
    emit signalGetAudioModeData(0, m_audioState.wall_id, m_audioMode);
}

void PreLayoutMatrix::onWallAudioChange()
{
    // Cells report audio changes on their own, for example while loading their windows. Only those
    // of the current cell are passed on.
    if (!m_current || sender() != m_current)
        return;
    m_audioState = m_current->m_audioState;
    emitAudioData();
}

void PreLayoutMatrix::onAudioChange(int wallType, int wallID, int type, int value)
{
    if (!isMine(wallType, wallID) || !m_current)
        return;
    // The cell applies and stores the change. If something did change, its signal comes back
    // through onWallAudioChange and reaches the listeners from there.
    m_current->onAudioChange(type, value);
}

void PreLayoutMatrix::onAudioModeChange(int wallType, int wallID, int mode)
{
    if (!isMine(wallType, wallID) || !m_current)
        return;
    m_current->onAudioModeChange(mode);
}

void PreLayoutMatrix::onUpdateDevState(QVector<DevNetState> &states)
{
    // States are matched by address against the cells of the current page; a device with no cell
    // there is skipped.
    for (const DevNetState &state : qAsConst(states)) {
        const QString ip = QString::fromLatin1(state.ip, int(strnlen(state.ip, sizeof state.ip)));
        for (PreLayoutMatrixScreen *cell : qAsConst(m_cells)) {
            if (cell->m_ip == ip) {
                cell->setOnline(state.online);
                break;
            }
        }
    }
}
