/*
 * Shows a matrix as pages of MatrixScreen cells, one per bound output, and keeps database, devices
 * and peers in step. Requests arrive as signals and are ignored unless meant for this matrix;
 * those about a single output go to the current cell. m_vecOutputInfo holds the outputs of the
 * whole matrix, m_vecMatrixScreen just the cells of the page shown, so whole-matrix work leaves
 * shown outputs to their cells and serves the others through the tables and direct commands.
 * setMatrixInfo has to run first: it loads the outputs, makes the connections and builds the first
 * page.
 */
#include "matrix/matrix.h"

#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixgridtable.h"
#include "db/matrixhidewindowtable.h"
#include "db/matrixplantable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixwindowtable.h"
#include "db/planinfo.h"
#include "matrix/matrixcommandcodec.h"
#include "matrix/matrixgridstore.h"
#include "matrix/matrixpagelayout.h"
#include "matrix/matrixscreen.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "sync/sourcepollservice.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "sync/wallplaninfo.h"
#include "sync/wallplanservice.h"
#include "video/pushstreammanager.h"
#include "wallnodes/nodecommandsender.h"

namespace {

constexpr int kGridMargin = 10;
constexpr int kGridSpacing = 10;
// The mirrored copy of a command about the whole matrix names no output.
const QString kWholeMatrix = QStringLiteral("");

// A record that says "no audio". The window ID is -1 because 0 is a real one: onOpenllScreen opens
// its window under ID 0.
SQLiteDB::AudioStateInfo resetAudioState(int matrixId, const QString &ip)
{
    SQLiteDB::AudioStateInfo state;
    // Zeroing also empties the text fields, so a source left unset reads as an empty string.
    std::memset(&state, 0, sizeof state);
    state.wall_id = matrixId;
    state.win_id = -1;
    state.status = 0;
    copyUtf8Field(state.ip, ip);
    return state;
}

// The server flag wins over the type: b_server 1 gives 1 even for type 5. Without it, type 5 gives
// 2 and any other type 0.
int sourceTypeOfRow(const SourceInfo &source)
{
    if (source.b_server == 1)
        return 1;
    return source.type == 5 ? 2 : 0;
}

} // namespace

Matrix::Matrix(QWidget *parent)
    : WallWidget(parent),
      m_gridLayout(new QGridLayout),
      m_btnLayout(new QHBoxLayout),
      m_mainLayout(new QVBoxLayout),
      m_prevBtn(new QPushButton(this)),
      m_nextBtn(new QPushButton(this)),
      m_cursorPos([] { return QCursor::pos(); })
{
    // 0 is the wall type of a matrix; the signals and mirrored commands below pass it as a
    // literal.
    m_wallType = 0;
    setObjectName(QStringLiteral("Matrix"));
    m_gridLayout->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    m_gridLayout->setSpacing(kGridSpacing);

    for (QPushButton *button : {m_prevBtn, m_nextBtn}) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
        button->setSizePolicy(policy);
        button->setMinimumSize(90, 30);
        button->setMaximumSize(16777215, 30);
    }
    m_prevBtn->setText(tr("上一页"));
    m_nextBtn->setText(tr("下一页"));
    m_btnLayout->addWidget(m_prevBtn);
    m_btnLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnLayout->addWidget(m_nextBtn);
    m_btnLayout->setContentsMargins(50, 0, 50, 0);

    m_mainLayout->addLayout(m_gridLayout);
    m_mainLayout->addLayout(m_btnLayout);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(kGridSpacing);
    setLayout(m_mainLayout);
}

Matrix::~Matrix()
{
    // Cut here and not left to QObject, whose destructor runs only after the members of Matrix are
    // gone; some senders are shared services that live on.
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        disconnect(c);
    // The page-turn row left the main layout at set-up; it is owned here.
    if (m_btnLayout && !m_btnLayout->parent())
        delete m_btnLayout;
}

QString Matrix::ipOf(const SQLiteDB::MatrixOutputInfo &o)
{
    // The length is bounded by the array, because an address that fills it may have no terminating
    // zero.
    return QString::fromLatin1(o.ip, int(strnlen(o.ip, sizeof o.ip)));
}

// --- set-up ---------------------------------------------------------------------

void Matrix::setMatrixInfo(SQLiteDB::MatrixInfo &info)
{
    // The matrix ID doubles as the wall ID under which the tables and commands below know this
    // matrix.
    m_matrixInfo = info;
    m_wallID = info.id;
    m_audioState = resetAudioState(info.id, QString());

    // A matrix hidden before a restart still has its windows in the hide
    // tables and none current; it counts as hidden, so the next press shows
    // them again instead of replacing the copy by nothing.
    QVector<SQLiteDB::WindowInfo> current;
    SQLiteDB::MatrixWindowTable().Get_Windows(m_wallID, current);
    // A single window in the live table is enough to make this false, whatever the hide table
    // holds.
    m_windowsHidden = current.isEmpty() && SQLiteDB::MatrixHideWindowTable().countWindows(m_wallID) > 0;

    // Connected before the first page: its first cell reports at once.
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        disconnect(c);
    // The earlier connections are gone before new ones are made; otherwise a second call would
    // leave each slot running twice per signal.
    m_connections.clear();
    m_connections << connect(this, &WallWidget::signalSetMatrixDiv, this, &Matrix::onSetMatrixDiv);
    m_connections << connect(this, &WallWidget::signalSetMatrixNext, this, &Matrix::onSetMatrixNext);
    m_connections << connect(this, &WallWidget::signalSetWallGrid, this, &Matrix::onSetMatrixNodeDiv);
    m_connections << connect(this, &WallWidget::signalCleanScreen, this, &Matrix::onCleanScreen);
    m_connections << connect(this, &WallWidget::signalCleanAllScreen, this, &Matrix::onCleanAllScreen);
    m_connections << connect(this, &WallWidget::signalHideAllScreen, this, &Matrix::onHideAllScreen);
    m_connections << connect(this, &WallWidget::signalOpenAllScreen, this, &Matrix::onOpenllScreen);
    m_connections << connect(this, &WallWidget::signalStopPollScenes, this, &Matrix::onStopPollScene);
    m_connections << connect(this, &WallWidget::signalDragSignalEnd, this, &Matrix::onDragSignalEnd);
    m_connections << connect(this, &WallWidget::signalSetBackground, this, &Matrix::onSetBackground);
    m_connections << connect(this, &WallWidget::signalClearBackground, this, &Matrix::onClearBackground);
    m_connections << connect(this, &WallWidget::signalCallScene, this, &Matrix::onCallScene);
    m_connections << connect(this, &WallWidget::signalApplyScene, this, &Matrix::onApplyScene);
    m_connections << connect(this, &WallWidget::signalSaveScene, this, &Matrix::onSaveScene);
    m_connections << connect(this, &WallWidget::signalDeleteScene, this, &Matrix::onDeleteScene);
    m_connections << connect(this, &WallWidget::signalApplyPlan, this, &Matrix::onApplyPlan);
    m_connections << connect(this, &WallWidget::signalOpenAudio, this, &Matrix::onOpenAudio);
    m_connections << connect(this, &WallWidget::signalAudioChange, this, &Matrix::onAudioChange);
    m_connections << connect(this, &WallWidget::signalAudioModeChange, this, &Matrix::onAudioModeChange);
    m_connections << connect(this, &WallWidget::signalFreeOpenModeChange, this, &Matrix::onFreeOpenModeChange);
    m_connections << connect(this, &WallWidget::signalOpenOverlayModeChange, this, &Matrix::onOpenOverlayModeChange);
    m_connections << connect(this, &WallWidget::signalOpenWindowKvmModeChange, this,
                             &Matrix::onOpenWindowKvmModeChange);
    m_connections << connect(m_nextBtn, &QPushButton::clicked, this, &Matrix::onNextBtnClicked);
    m_connections << connect(m_prevBtn, &QPushButton::clicked, this, &Matrix::onPrevBtnClicked);
    // A step of a running plan takes the same path as a scene called by hand, so the operation
    // guard applies to it too.
    m_connections << connect(WallPlanService::instance(), &WallPlanService::signalUpdateWindow, this,
                             &Matrix::onCallScene);
    m_connections << connect(DevsMantain::getInstance(), &DevsMantain::updateDevsState, this,
                             &Matrix::onUpdateDevState);
    m_connections << connect(SyncTcpJsonDataProcManager::getInstance(),
                             &SyncTcpJsonDataProcManager::signalCallSceneProcess, this, &Matrix::onCallSceneProcess);
    m_connections << connect(ThirdDataManager::getInstance(), &ThirdDataManager::signalThirdCallSceneProcess, this,
                             &Matrix::onThirdCallSceneProcess);

    // Needs m_wallID and m_matrixInfo, which were set at the top.
    createMatrixScreens();
    // A child widget made later lies above the older ones, so the guard is raised after the cells
    // exist.
    enterGuard()->raise();

    // A plan the database still marks as started resumes here. If several are marked, only the
    // first is started.
    QVector<SQLiteDB::PlanInfo> plans;
    SQLiteDB::MatrixPlanTable plansTable;
    plansTable.Get_StartPlanInfo(m_wallID, plans);
    if (!plans.isEmpty()) {
        WallPlanInfo plan;
        plan.wallType = m_wallType;
        plan.wallID = m_wallID;
        plan.planID = plans.first().id;
        plansTable.Get_PlanScenes(m_wallID, plan.planID, plan.scenes);
        WallPlanService::instance()->startWallPlan(plan);
    }
}

void Matrix::createMatrixScreens()
{
    m_vecOutputInfo.clear();
    SQLiteDB::MatrixOutputTable().getList(m_wallID, m_vecOutputInfo);
    // Rows and columns pass through atLeastOne here and in the paging methods, so that building
    // and removing a page count the same positions.
    const int rows = MatrixPageLayout::atLeastOne(m_matrixInfo.row);
    const int cols = MatrixPageLayout::atLeastOne(m_matrixInfo.col);
    // Rows all get one stretch value and columns all get another, so the space is shared evenly.
    // With 2 rows and 3 columns, each row gets 3 and each column 2.
    for (int i = 0; i < rows; ++i)
        m_gridLayout->setRowStretch(i, cols);
    for (int j = 0; j < cols; ++j)
        m_gridLayout->setColumnStretch(j, rows);
    m_curPage = 0;
    buildPage(rows, cols);

    // Pages are turned by the page's own controls.
    m_prevBtn->hide();
    m_nextBtn->hide();
    // removeItem does not delete the row, and clearing its parent leaves it without an owner; the
    // destructor relies on that null parent to delete it.
    m_mainLayout->removeItem(m_btnLayout);
    m_btnLayout->setParent(nullptr);
    // The cells just built lie above older children, so the mask has to come up again after a page
    // is built.
    raisePollingMask();

    // Only the first cell gets true. Turning a page goes through buildPage alone and makes no such
    // call.
    for (int k = 0; k < m_vecMatrixScreen.size(); ++k)
        m_vecMatrixScreen[k]->activate(k == 0);
}

// Builds the cell and its name label as one box for the grid position. The online mark, the stored
// grid and the connections are set up before the cell enters m_vecMatrixScreen.
void Matrix::buildCell(const SQLiteDB::MatrixOutputInfo &o, int r, int c)
{
    auto *cell = new MatrixScreen(this);
    cell->setOutputInfo(o);
    cell->setTextColor(m_textColor);
    // The poller reports changes only: a cell built after an output's
    // answer starts from what is known, or it would stay marked offline.
    for (const DevNetState &state : DevsMantain::getInstance()->knownStates()) {
        // Compared within the array size, since neither address needs to end in a zero.
        if (qstrncmp(state.ip, o.ip, sizeof state.ip) == 0) {
            cell->setOnline(state.online);
            break;
        }
    }

    QVector<SQLiteDB::MatrixGridInfo> stored;
    SQLiteDB::MatrixGridTable().getList(o.wall_id, o.ip, 0, stored);
    // The stored rectangles refer to a picture of grid_tw by grid_th and are converted to the
    // output's own width and height for display.
    QVector<QRect> cells = MatrixPageLayout::scaled(MatrixPageLayout::rectsOf(stored), o.width, o.height, o.grid_tw,
                                                    o.grid_th);
    cell->setGrid(o.grid_standard, o.grid_mode, o.grid_row, o.grid_col, o.width, o.height, cells);
    // removeCells undoes these two connections by hand, so one added here belongs there as well.
    connect(cell, &MatrixScreen::signalClicked, this, &Matrix::onSetCurrenNode);
    connect(cell, &MatrixScreen::signalMatrixAudioChange, this, &Matrix::onWallAudioChange);

    const QString name = fieldText(o.name);
    // An output without a name is labelled with its address.
    auto *label = new QLabel(name.isEmpty() ? ipOf(o) : name, this);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color:#c4c4c4;"));

    auto *box = new QVBoxLayout;
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    // The cell takes all spare height; the label keeps the height it needs.
    box->addWidget(cell, 1);
    box->addWidget(label, 0);
    m_gridLayout->addLayout(box, r, c);
    // Cell and label are appended together, because removeCells pairs them by index.
    m_vecMatrixScreen.append(cell);
    m_vecNameLabel.append(label);
}

// Fills the grid row by row from the page's first output. With two columns, row 1 column 0 takes
// output first + 2. Once the outputs run out, the remaining positions stay empty, so the last page
// may be partly filled.
void Matrix::buildPage(int rows, int cols)
{
    const int first = MatrixPageLayout::firstOutput(m_curPage, rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = first + r * cols + c;
            if (k < m_vecOutputInfo.size())
                buildCell(m_vecOutputInfo.at(k), r, c);
        }
    }
}

// Takes the rows and columns the page was built with, not those of the next one. Cells were
// appended row by row without gaps, so r * cols + c finds the cell at each position; callers drop
// the current cell beforehand.
void Matrix::removeCells(int rows, int cols)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = r * cols + c;
            // Positions past the last cell were left empty by buildPage.
            if (k >= m_vecMatrixScreen.size())
                continue;
            QLayoutItem *item = m_gridLayout->itemAtPosition(r, c);
            if (!item)
                continue;
            if (QLayout *box = item->layout()) {
                MatrixScreen *cell = m_vecMatrixScreen.at(k);
                // Without a parent the cell leaves the page at once, although the object itself
                // lives until the event loop gets to it.
                cell->setParent(nullptr);
                box->removeWidget(cell);
                disconnect(cell, &MatrixScreen::signalClicked, this, &Matrix::onSetCurrenNode);
                disconnect(cell, &MatrixScreen::signalMatrixAudioChange, this, &Matrix::onWallAudioChange);
                // Deferred because a signal of this very cell may still be on the call stack.
                cell->deleteLater();
                // value gives null for an index past the end, which the test below covers.
                QLabel *label = m_vecNameLabel.value(k);
                if (label) {
                    label->setParent(nullptr);
                    box->removeWidget(label);
                    label->deleteLater();
                }
            }
            m_gridLayout->removeItem(item);
            // removeItem only takes the box out of the grid. Its widgets were removed above, so
            // deleting it here does not touch them.
            delete item;
        }
    }
    // Cleared only after the loop, which still indexes both lists.
    m_vecMatrixScreen.clear();
    m_vecNameLabel.clear();
}

// Has to come before removeCells, or m_curMatrixScreen would go on pointing at a cell about to be
// deleted. m_audioState is left alone, so getAudioState can still give the last known state.
void Matrix::dropCurrent()
{
    if (m_curMatrixScreen)
        m_curMatrixScreen->setCurrent(false);
    m_curMatrixScreen = nullptr;
}

// --- paging and division ------------------------------------------------------------

void Matrix::onNextBtnClicked()
{
    const int rows = MatrixPageLayout::atLeastOne(m_matrixInfo.row);
    const int cols = MatrixPageLayout::atLeastOne(m_matrixInfo.col);
    // On the last page nothing is torn down, so the current cell stays chosen.
    if (m_curPage >= MatrixPageLayout::lastPage(m_vecOutputInfo.size(), rows, cols))
        return;
    // No new cell is chosen after the turn; requests for a single output are ignored until one
    // becomes current.
    dropCurrent();
    removeCells(rows, cols);
    ++m_curPage;
    buildPage(rows, cols);
    raisePollingMask();
}

void Matrix::onPrevBtnClicked()
{
    // Pages count from 0, so the first page has nothing before it.
    if (m_curPage <= 0)
        return;
    const int rows = MatrixPageLayout::atLeastOne(m_matrixInfo.row);
    const int cols = MatrixPageLayout::atLeastOne(m_matrixInfo.col);
    dropCurrent();
    removeCells(rows, cols);
    --m_curPage;
    buildPage(rows, cols);
    raisePollingMask();
}

void Matrix::onSetMatrixNext(int wallType, int wallID, int next)
{
    if (!isMine(wallType, wallID))
        return;
    // Any value other than 0 turns forward, 0 turns back.
    if (next)
        onNextBtnClicked();
    else
        onPrevBtnClicked();
    raisePollingMask();
}

// Replaces the division while keeping the user near the same output. The old page goes first, with
// its old size, then the stretches and the page are redone, and only then are the new rows and
// columns remembered and stored.
void Matrix::onSetMatrixDiv(int wallType, int wallID, int _row, int _col)
{
    if (!isMine(wallType, wallID) || _row < 1 || _col < 1)
        return;
    const int oldRows = MatrixPageLayout::atLeastOne(m_matrixInfo.row);
    const int oldCols = MatrixPageLayout::atLeastOne(m_matrixInfo.col);
    // Kept as text because the cell itself does not survive removeCells.
    const QString currentIp = m_curMatrixScreen ? m_curMatrixScreen->m_ip : QString();
    dropCurrent();
    removeCells(oldRows, oldCols);
    // A grid layout keeps the stretch of rows no longer used. Going from 3 rows to 2, the third
    // would still claim its share of the height if it were not reset to 0.
    for (int i = 0; i < oldRows; ++i)
        m_gridLayout->setRowStretch(i, 0);
    for (int j = 0; j < oldCols; ++j)
        m_gridLayout->setColumnStretch(j, 0);
    for (int i = 0; i < _row; ++i)
        m_gridLayout->setRowStretch(i, _col);
    for (int j = 0; j < _col; ++j)
        m_gridLayout->setColumnStretch(j, _row);

    m_curPage = 0;
    // Opens the page that holds the formerly current output, but does not make its cell current
    // again. Without a match the first page is shown.
    if (!currentIp.isEmpty()) {
        for (int k = 0; k < m_vecOutputInfo.size(); ++k) {
            if (ipOf(m_vecOutputInfo.at(k)) == currentIp)
                m_curPage = MatrixPageLayout::pageOf(k, _row, _col);
        }
    }
    buildPage(_row, _col);
    m_matrixInfo.row = _row;
    m_matrixInfo.col = _col;
    SQLiteDB::MatrixTable().updateRowCol(m_wallID, _row, _col);
    raisePollingMask();
}

void Matrix::onSetMatrixNodeDiv(int wallType, int wallID, GridSettingData g, QVector<QRect> &vecRect,
                                QVector<MarkInfo> &)
{
    // A grid setting applies to the current cell alone, so without one there is nothing to divide.
    if (!isMine(wallType, wallID) || g.wall_type == 2 || !m_curMatrixScreen)
        return;
    const SQLiteDB::MatrixOutputInfo &out = m_curMatrixScreen->outputInfo();
    // An output whose size is not known yet gives no area to scale the rectangles to.
    if (out.width <= 0 || out.height <= 0)
        return;
    const int tw = MatrixPageLayout::referenceWidth(g.grid_tw);
    const int th = MatrixPageLayout::referenceHeight(g.grid_th);
    // A scaled copy for the cell; vecRect itself stays in reference units, as the store call below
    // needs it.
    QVector<QRect> cells = MatrixPageLayout::scaled(vecRect, out.width, out.height, tw, th);
    m_curMatrixScreen->setGrid(g.grid_standard, g.grid_mode, g.grid_row, g.grid_col, tw, th, cells);

    // The rectangles are stored together with the reference size they are measured in, so
    // buildCell can scale them again for the output.
    MatrixGridStore::store(m_wallID, m_curMatrixScreen->m_ip, g, tw, th, vecRect, m_vecOutputInfo);
}

// --- the current cell ---------------------------------------------------------------

void Matrix::onSetCurrenNode()
{
    // The clicked cell is known only through sender(). Called in any other way this gives null,
    // which drops the current cell and chooses none.
    auto *cell = qobject_cast<MatrixScreen *>(sender());
    // A click on the cell already current changes nothing and sends no signals.
    if (cell && cell == m_curMatrixScreen)
        return;
    if (m_curMatrixScreen)
        m_curMatrixScreen->setCurrent(false);
    m_curMatrixScreen = cell;
    if (!cell)
        return;
    cell->setCurrent(true);
    reportCurrent();
}

// Needs a current cell. The copy in m_audioState is renewed first, because emitAudioData sends
// from that copy and not from the cell.
void Matrix::reportCurrent()
{
    MatrixScreen *cell = m_curMatrixScreen;
    m_audioState = cell->audioState();
    m_audioMode = cell->outputInfo().audio_mode;
    emit signalGetAudioModeData(0, cell->m_matrixId, m_audioMode);
    emit signalGetOpenWindowKvmModeData(0, cell->m_matrixId, cell->outputInfo().kvm_mode);
    emit signalGetCurrentNode(cell->m_ip, cell->m_devModel);
    emitAudioData(true);
}

// With requireWindow, audio counts as on only if it belongs to a window: status 1 with window ID
// -1 is reported as 0, while without the demand the same state is reported as 1.
void Matrix::emitAudioData(bool requireWindow)
{
    const bool on = m_audioState.status == 1 && (!requireWindow || m_audioState.win_id >= 0);
    emit signalGetAudioData(0, m_audioState.wall_id, on ? 1 : 0, m_audioState.mute, m_audioState.volume,
                            fieldText(m_audioState.source_url));
}

void Matrix::onWallAudioChange(int)
{
    // Each cell of the page is connected, but only the current one may change what the page
    // reports as its audio state.
    if (!m_curMatrixScreen || sender() != m_curMatrixScreen)
        return;
    m_audioState = m_curMatrixScreen->audioState();
    emitAudioData(true);
}

// Refreshes the copy from the current cell if there is one; otherwise the last known state is
// given. A null pointer is allowed and merely refreshes.
void Matrix::getAudioState(SQLiteDB::AudioStateInfo *state)
{
    if (m_curMatrixScreen)
        m_audioState = m_curMatrixScreen->audioState();
    if (state)
        *state = m_audioState;
}

QString Matrix::getCurrentNodeIp() const
{
    return m_curMatrixScreen ? m_curMatrixScreen->m_ip : QString();
}

// 0 is returned without a current cell, so a caller that must know the difference should ask for
// the address, which is then empty.
int Matrix::getCurrentNodeType() const
{
    return m_curMatrixScreen ? m_curMatrixScreen->m_devModel : 0;
}

int Matrix::getCurrentKvmMode() const
{
    return m_curMatrixScreen ? m_curMatrixScreen->outputInfo().kvm_mode : 0;
}

int Matrix::getSelectedWindowId() const
{
    // -1 stands for no current cell or no selected window; 0 would be a valid window ID.
    int id = -1;
    if (!m_curMatrixScreen)
        return id;
    for (const MatrixScreen::WindowItem &item : m_curMatrixScreen->windows()) {
        if (item.window->isSelected())
            id = item.window->m_winId;
    }
    return id;
}

// Without a current cell or a selected window, *rect keeps what it held, so the caller has to
// preset it.
void Matrix::getSelectedWindowRect(SelectedWindowRect *rect) const
{
    if (!m_curMatrixScreen || !rect)
        return;
    for (const MatrixScreen::WindowItem &item : m_curMatrixScreen->windows()) {
        if (item.window->isSelected()) {
            const QRect r = item.window->m_virRect;
            *rect = SelectedWindowRect{item.window->m_winId, r.x(), r.y(), r.width(), r.height()};
            return;
        }
    }
}

// As with the rectangle, *info is written only when a selected window is found.
void Matrix::getSelectedSourceInfo(SourceInfo *info) const
{
    if (!m_curMatrixScreen || !info)
        return;
    for (const MatrixScreen::WindowItem &item : m_curMatrixScreen->windows()) {
        if (item.window->isSelected()) {
            *info = item.window->sourceInfo();
            return;
        }
    }
}

// --- relays to the current cell -------------------------------------------------------

void Matrix::onOpenAudio(int wallType, int wallID)
{
    if (!isMine(wallType, wallID) || !m_curMatrixScreen)
        return;
    m_curMatrixScreen->onOpenAudio();
    m_audioState = m_curMatrixScreen->audioState();
    // Here the status alone decides, so audio switched on without a window is still reported as
    // on.
    emitAudioData(false);
}

void Matrix::onAudioChange(int wallType, int wallID, int event, int value)
{
    if (isMine(wallType, wallID) && m_curMatrixScreen)
        m_curMatrixScreen->onAudioChange(event, value);
}

void Matrix::onAudioModeChange(int wallType, int wallID, int mode)
{
    if (!isMine(wallType, wallID) || !m_curMatrixScreen)
        return;
    m_curMatrixScreen->onAudioModeChange(mode);
    // What the page is told when the matrix is shown again.
    m_audioMode = m_curMatrixScreen->outputInfo().audio_mode;
}

void Matrix::onFreeOpenModeChange(int wallType, int wallID, int val)
{
    if (isMine(wallType, wallID) && m_curMatrixScreen)
        m_curMatrixScreen->onFreeOpenModeChange(val);
}

void Matrix::onOpenOverlayModeChange(int wallType, int wallID, int val)
{
    if (isMine(wallType, wallID) && m_curMatrixScreen)
        m_curMatrixScreen->onOpenOverlayModeChange(val);
}

void Matrix::onOpenWindowKvmModeChange(int wallType, int wallID, int val)
{
    if (isMine(wallType, wallID) && m_curMatrixScreen)
        m_curMatrixScreen->onOpenWindowKvmModeChange(val);
}

void Matrix::onSetBackground(int wallType, int wallID, QString ip, QString pic_path, QString clientPicPath)
{
    // Both the current cell and the address must match; another cell on the page with that address
    // is not searched for.
    if (isMine(wallType, wallID) && m_curMatrixScreen && m_curMatrixScreen->m_ip == ip)
        m_curMatrixScreen->onSetBackGround(pic_path, clientPicPath);
}

void Matrix::onClearBackground(int wallType, int wallID, QString ip)
{
    if (isMine(wallType, wallID) && m_curMatrixScreen && m_curMatrixScreen->m_ip == ip)
        m_curMatrixScreen->onClearBackground();
}

void Matrix::onUpdateDevState(const QVector<DevNetState> &states)
{
    for (const DevNetState &state : states) {
        const QString ip = QString::fromLatin1(state.ip, int(strnlen(state.ip, sizeof state.ip)));
        // Only cells of the page shown are marked. Outputs on other pages get their state from
        // knownStates when buildCell makes their cell.
        for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen)) {
            if (cell->m_ip == ip) {
                cell->setOnline(state.online);
                break;
            }
        }
    }
}

void Matrix::onDragSignalEnd(int wallType, int wallID, QRect, char *fillStream, int size)
{
    // While a plan runs its scenes decide what is shown, so a dropped source is ignored.
    if (m_planRunning == 1 || !isMine(wallType, wallID))
        return;
    const QPoint global = m_cursorPos();
    const QPoint p = mapFromGlobal(global);
    const int count = m_vecMatrixScreen.size();
    // The size is tested again on each round, because a drop is handled inside the loop and the
    // list could be shorter afterwards.
    for (int k = 0; k < count && k < m_vecMatrixScreen.size(); ++k) {
        MatrixScreen *cell = m_vecMatrixScreen.at(k);
        const QRect g = cell->geometry();
        qDebug() << "m_vecMatrixScreen " << k << " rect: " << g << " mousePoint:" << p;
        // The edges do not count. A cell at x 10 with width 100 has left 10 and right 109, so x
        // from 11 to 108 hits it; a drop in the spacing between cells hits none.
        if (g.left() < p.x() && p.x() < g.right() && g.top() < p.y() && p.y() < g.bottom())
            cell->dropCurrentSource(g, fillStream, size, global);
    }
}

void Matrix::paintEvent(QPaintEvent *)
{
    // The hint is painted only while no output is bound; otherwise the cells fill the page.
    if (!m_vecOutputInfo.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#ff0000")));
    QFont font = painter.font();
    font.setPointSize(18);
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, tr("矩阵节点不存在，请绑定矩阵节点"));
}

// --- commands ------------------------------------------------------------------------

void Matrix::sendUdpJsonMessage(QJsonObject &command, const QString &ip)
{
    ::sendUdpJsonMessage(ip, command);
}

// Hands the command to the peers under this matrix's ID and wall type 0. The address names the
// output concerned, or is kWholeMatrix when all are meant.
void Matrix::mirror(QJsonObject &command, const QString &ip)
{
    SyncTcpJsonDataProcManager::getInstance()->sendWallCmd(command, m_wallID, 0, ip);
}

// Goes to the output alone, without a copy for the peers. Its callers send it just before they
// open the windows it lists.
void Matrix::checkWindowsCmd(const QString &ip, const QVector<SQLiteDB::WindowInfo> &windows)
{
    QJsonObject command = MatrixCommandCodec::checkIds(windows);
    sendUdpJsonMessage(command, ip);
}

// Not mirrored either. Callers that want the output silent whatever plays pass an empty URL and
// window ID -1.
void Matrix::closeAudioCmd(const QString &ip, const QString &url, int winId, int type)
{
    QJsonObject command = MatrixCommandCodec::matrixCloseAudio(url, winId, type);
    sendUdpJsonMessage(command, ip);
}

void Matrix::clearWindowsCmd(const QString &ip)
{
    QJsonObject command = MatrixCommandCodec::clearWindows();
    sendUdpJsonMessage(command, ip);
    mirror(command, ip);
}

void Matrix::openWindowCmd(int winId, const QRect &rect, SourceInfo source, int stream, int protocol,
                           const QString &ip, int winType)
{
    QJsonObject command = MatrixCommandCodec::matrixOpenWindow(winId, rect, source, stream, protocol, winType,
                                                               UIData::getInstance()->m_streamIp);
    sendUdpJsonMessage(command, ip);
    // Only windows of type 0 are made known to the peers, in a form derived from the command and
    // the source's server flag.
    if (winType == 0) {
        QJsonObject copy = MatrixCommandCodec::mirroredOpenWindow(command, source.b_server);
        mirror(copy, ip);
    }
}

void Matrix::openAudioCmd(SQLiteDB::AudioStateInfo &state)
{
    // The receiver is taken from the state itself, so its ip field must be filled before the call.
    const QString ip = QString::fromLatin1(state.ip, int(strnlen(state.ip, sizeof state.ip)));
    QJsonObject command = MatrixCommandCodec::matrixOpenAudio(state, UIData::getInstance()->m_streamIp);
    sendUdpJsonMessage(command, ip);
    mirror(command, ip);
}

void Matrix::syncSceneVideoCmd(const QString &ip, int protocol, const SQLiteDB::SceneWindowInfo &window)
{
    QJsonObject command = MatrixCommandCodec::syncSceneVideo(window, protocol, UIData::getInstance()->m_streamIp);
    sendUdpJsonMessage(command, ip);
    mirror(command, ip);
}

// Output and peers get different forms of the same audio state, unlike the video command above,
// where one command serves both.
void Matrix::syncSceneAudioCmd(const QString &ip, int protocol, const SQLiteDB::AudioStateInfo &state)
{
    const QString streamIp = UIData::getInstance()->m_streamIp;
    QJsonObject toOutput = MatrixCommandCodec::syncSceneAudioForOutput(state, protocol, streamIp);
    sendUdpJsonMessage(toOutput, ip);
    QJsonObject toPeers = MatrixCommandCodec::syncSceneAudioForPeers(state, protocol, streamIp);
    mirror(toPeers, ip);
}

// --- whole-matrix operations ---------------------------------------------------------

bool Matrix::acceptOperation(int intervalMs)
{
    // Once this has returned true the caller must reach m_guard.end(), so no early return may be
    // put between the two. A refusal only shows a short notice.
    if (m_guard.tryBegin(intervalMs))
        return true;
    GlobalData::getInstance()->notify(tr("提示"), tr("操作过快"), 1, 1000);
    return false;
}

// Divides the work of whole-matrix operations: true means a cell exists and looks after the
// output, false that tables and device must be handled directly.
bool Matrix::isShownOnPage(const QString &ip) const
{
    for (const MatrixScreen *cell : m_vecMatrixScreen) {
        if (cell->m_ip == ip)
            return true;
    }
    return false;
}

void Matrix::onSaveScene(int wallType, int wallID, int sceneID)
{
    if (!isMine(wallType, wallID))
        return;
    // Zeroed beforehand, so a lookup that writes nothing gives an empty name.
    char name[128] = {};
    SQLiteDB::MatrixSceneTable().Get_SceneName(m_wallID, sceneID, name, sizeof name);
    const QString text = QString::fromUtf8(name);
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        // Built anew for each output, because the sender takes the command by non-const reference
        // and may change it.
        QJsonObject command = MatrixCommandCodec::saveScene(sceneID, text);
        sendUdpJsonMessage(command, ipOf(o));
    }
    QJsonObject command = MatrixCommandCodec::saveScene(sceneID, text);
    // The peers get one copy for the whole matrix, not one per output.
    mirror(command, kWholeMatrix);
}

void Matrix::onDeleteScene(int wallType, int wallID, int sceneID)
{
    if (!isMine(wallType, wallID))
        return;
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        QJsonObject command = MatrixCommandCodec::deleteScene(sceneID);
        sendUdpJsonMessage(command, ipOf(o));
    }
    QJsonObject command = MatrixCommandCodec::deleteScene(sceneID);
    mirror(command, kWholeMatrix);
}

void Matrix::onCallScene(int wallType, int wallID, int sceneID)
{
    qDebug() << "Matrix::onCallScene " << wallID << wallType << m_wallID << m_wallType;
    if (!isMine(wallType, wallID))
        return;
    // Tested before the guard is asked, so calling a scene that does not exist neither blocks the
    // next call nor shows the notice.
    if (SQLiteDB::MatrixSceneTable().CheckSceneExist(m_wallID, sceneID) != 0)
        return;
    if (!acceptOperation(MatrixOperationGuard::kSceneCallMs))
        return;
    // The tables switch to the scene first, since the cells below are brought in line with what is
    // stored. The outputs then need only the scene ID, not its windows.
    SQLiteDB::MatrixSceneTable().Call_Scene(m_wallID, sceneID, 0);
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        QJsonObject command = MatrixCommandCodec::callScene(sceneID);
        sendUdpJsonMessage(command, ipOf(o));
    }
    for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen)) {
        cell->syncWindowsWithStore();
        cell->reloadAudioMarks();
    }
    // A polling source shows the sub source it plays now, not the one the
    // scene stored.
    QVector<SQLiteDB::WindowInfo> polling;
    SQLiteDB::MatrixWindowTable().Get_Source_Plan_Windows(m_wallID, polling);
    for (const SQLiteDB::WindowInfo &w : qAsConst(polling)) {
        SourceInfo sub;
        // Only the answer 1 comes with a source in sub; for any other the window stays as the
        // scene opened it. The address comes from the window's row, so outputs on other pages are
        // reached too.
        if (SourcePollService::instance()->getCurrentSource(fieldText(w.source_id), &sub) == 1)
            openWindowCmd(w.id, QRect(w.left, w.top, w.width, w.height), sub, w.stream_type, w.protocol,
                          fieldText(w.ip), 0);
    }
    QJsonObject command = MatrixCommandCodec::callScene(sceneID);
    mirror(command, kWholeMatrix);
    m_guard.end();
}

// Reacts to a scene call handled elsewhere by bringing the cells of the page in line with the
// tables. Nothing is sent from here and the guard is not asked.
void Matrix::onCallSceneProcess(QJsonObject &, int wall_type, int wall_id, const QString &)
{
    if (!isMine(wall_type, wall_id))
        return;
    for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen)) {
        cell->syncWindowsWithStore();
        cell->reloadAudioMarks();
    }
}

void Matrix::onThirdCallSceneProcess(QJsonObject &obj, int wall_type, int wall_id, QString)
{
    const QJsonValue id = obj.value(QLatin1String("id"));
    // A missing or non-numeric ID becomes 0, and onCallScene then decides whether such a scene
    // exists.
    onCallScene(wall_type, wall_id, id.isDouble() ? id.toInt() : 0);
}

void Matrix::onApplyScene(int wallType, int wallID, int)
{
    if (!isMine(wallType, wallID))
        return;
    // Everything is read before anything is sent: a failed read must not
    // leave the outputs with their scenes cleared and nothing in their place.
    struct OutputScenes
    {
        QVector<QVector<SQLiteDB::SceneWindowInfo>> windows;
        QVector<QVector<SQLiteDB::AudioStateInfo>> audio;
    };
    QVector<SQLiteDB::SceneInfo> scenes;
    // A result other than 0 counts as a failed read and ends the whole operation before the first
    // command.
    bool failed = SQLiteDB::MatrixSceneTable().Get_SceneInfo(m_wallID, scenes) != 0;
    QVector<OutputScenes> perOutput(m_vecOutputInfo.size());
    // failed is part of the condition because the breaks below leave only the loop over the
    // scenes.
    for (int i = 0; i < m_vecOutputInfo.size() && !failed; ++i) {
        const SQLiteDB::MatrixOutputInfo &o = m_vecOutputInfo.at(i);
        for (const SQLiteDB::SceneInfo &scene : qAsConst(scenes)) {
            QVector<SQLiteDB::SceneWindowInfo> windows;
            QVector<SQLiteDB::AudioStateInfo> audio;
            if (SQLiteDB::MatrixSceneWindowTable().getSceneWindows(m_wallID, scene.id, o.ip, windows) != 0) {
                failed = true;
                break;
            }
            // 8 also means "none" for this reader.
            const int rc = SQLiteDB::MatrixSceneAudioStateTable().getList(scene.id, o.ip, audio);
            if (rc != 0 && rc != 8) {
                failed = true;
                break;
            }
            // Empty lists are appended as well, so that index s below means the same scene in
            // scenes, windows and audio.
            perOutput[i].windows.append(windows);
            perOutput[i].audio.append(audio);
        }
    }
    if (failed) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("设置失败"), QMessageBox::Ok);
        return;
    }

    // The peers first get the empty slate and the scene names. Windows and audio follow during the
    // loop over the outputs, through the copies the two sync methods send.
    QJsonObject clear = MatrixCommandCodec::clearScenes();
    mirror(clear, kWholeMatrix);
    for (const SQLiteDB::SceneInfo &scene : qAsConst(scenes)) {
        QJsonObject sync = MatrixCommandCodec::syncScene(scene.id, fieldText(scene.name));
        mirror(sync, kWholeMatrix);
    }
    for (int i = 0; i < m_vecOutputInfo.size(); ++i) {
        const SQLiteDB::MatrixOutputInfo &o = m_vecOutputInfo.at(i);
        const QString ip = ipOf(o);
        QJsonObject clearOutput = MatrixCommandCodec::clearScenes();
        sendUdpJsonMessage(clearOutput, ip);
        for (int s = 0; s < scenes.size(); ++s) {
            // The scene is announced to the output before its windows and audio are sent.
            QJsonObject sync = MatrixCommandCodec::syncScene(scenes.at(s).id, fieldText(scenes.at(s).name));
            sendUdpJsonMessage(sync, ip);
            for (const SQLiteDB::SceneWindowInfo &w : qAsConst(perOutput[i].windows[s]))
                syncSceneVideoCmd(ip, o.protocol, w);
            for (const SQLiteDB::AudioStateInfo &a : qAsConst(perOutput[i].audio[s]))
                syncSceneAudioCmd(ip, o.protocol, a);
        }
    }
    // Closes the transfer for the peers and must therefore come after the last window and audio
    // state.
    QJsonObject finish = MatrixCommandCodec::syncSceneFinish();
    mirror(finish, kWholeMatrix);
    if (!m_vecOutputInfo.isEmpty())
        GlobalData::getInstance()->showInformation(tr("提示"), tr("设置成功"), QMessageBox::Ok);
}

void Matrix::onApplyPlan(int, int, int)
{
    // Plans are started by the plan editor through the polling manager.
}

void Matrix::onStopPollScene(int wallType, int wallID)
{
    if (!isMine(wallType, wallID))
        return;
    // The plan is ended in the table as well as in the service; otherwise setMatrixInfo would find
    // it marked as started and run it again.
    SQLiteDB::MatrixPlanTable().endWallPlan(m_wallID);
    WallPlanService::instance()->endWallPlan(wallType, wallID);
}

void Matrix::onCleanScreen(QWidget *wall)
{
    if (wall != this)
        return;
    // Clears the current cell only, but the stream information below is cleared for the whole
    // matrix, even without a current cell.
    if (m_curMatrixScreen)
        m_curMatrixScreen->clearWindows();
    PushStreamManager::getInstance()->onClearStreamInfo(m_wallID, 0);
}

// Empties each output of the matrix: the commands go to all of them first, then the tables are
// cleared directly for outputs off the page, and shown ones are cleaned through their cells. It
// does not ask whether the request was meant for this matrix; callers do that.
void Matrix::cleanAllOutputs()
{
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        const QString ip = ipOf(o);
        clearWindowsCmd(ip);
        closeAudioCmd(ip, QString(), -1, 0);
    }
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        const QString ip = ipOf(o);
        // A shown output is left to its cell in the last loop.
        if (isShownOnPage(ip))
            continue;
        SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(m_wallID, o.ip);
        const SQLiteDB::AudioStateInfo state = resetAudioState(m_wallID, ip);
        SQLiteDB::MatrixAudioStateTable().updateStatus(&state);
    }
    for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen)) {
        cell->removeAllWindows();
        cell->resetAudioState();
    }
    PushStreamManager::getInstance()->onClearStreamInfo(m_wallID, 0);
}

void Matrix::onCleanAllScreen(QWidget *wall)
{
    if (wall == this)
        cleanAllOutputs();
}

// Opens the stored windows of an output that has no cell. A window whose source is no longer among
// the user's sources is left out, both from the ID list and from the opening.
void Matrix::restoreOutputWindows(int matrixId, const QString &ip)
{
    QVector<SQLiteDB::WindowInfo> stored;
    SQLiteDB::MatrixWindowTable().Get_Windows(matrixId, ip.toLatin1().constData(), stored);
    const QList<SourceInfo> sources = DevsMantain::getInstance()->userSources();
    QVector<SQLiteDB::WindowInfo> kept;
    QVector<SourceInfo> keptSources;
    for (const SQLiteDB::WindowInfo &w : qAsConst(stored)) {
        const QString id = fieldText(w.source_id);
        if (const SourceInfo *s = findSourceById(sources, id)) {
            // Both lists grow together, so index i below pairs a window with its source.
            kept.append(w);
            keptSources.append(*s);
        }
    }
    // The list holds only the windows about to be opened, so the skipped ones are not announced to
    // the output.
    checkWindowsCmd(ip, kept);
    for (int i = 0; i < kept.size(); ++i) {
        const SQLiteDB::WindowInfo &w = kept.at(i);
        openWindowCmd(w.id, QRect(w.left, w.top, w.width, w.height), keptSources.at(i), w.stream_type,
                      m_matrixInfo.protocol, ip, 0);
    }
}

void Matrix::onHideAllScreen(QWidget *wall)
{
    // Any plan state other than 0 blocks hiding and showing, whereas dragging is refused only for
    // state 1.
    if (wall != this || m_planRunning != 0)
        return;
    if (!acceptOperation(MatrixOperationGuard::kHideShowMs))
        return;
    QVector<SQLiteDB::WindowInfo> current;
    SQLiteDB::MatrixWindowTable().Get_Windows(m_wallID, current);
    // One press hides, the next shows. Two current windows lead to hiding; none current with the
    // flag set leads to showing; none current without the flag takes the hide branch and leaves
    // the flag set. Windows opened while hidden are hidden in turn.
    if (!current.isEmpty() || !m_windowsHidden) {
        m_windowsHidden = true;
        // Saved before the cleaning, which empties the live table the copy is taken from.
        SQLiteDB::MatrixHideWindowTable().saveWindows(m_wallID);
        cleanAllOutputs();
    } else {
        m_windowsHidden = false;
        // Cleaned before the hidden windows return to the live table; the other way round this
        // would wipe them again.
        cleanAllOutputs();
        SQLiteDB::MatrixHideWindowTable().callWindows(m_wallID);
        for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
            const QString ip = ipOf(o);
            if (isShownOnPage(ip))
                continue;
            closeAudioCmd(ip, QString(), -1, 0);
            restoreOutputWindows(m_wallID, ip);
            // Starts from "no audio", so if getOne fills nothing in, the test below takes the
            // closing branch.
            SQLiteDB::AudioStateInfo state = resetAudioState(m_wallID, ip);
            SQLiteDB::MatrixAudioStateTable().getOne(m_wallID, o.ip, &state);
            if (state.status == 1 && state.win_id >= 0)
                openAudioCmd(state);
            else
                closeAudioCmd(ip, fieldText(state.source_url), state.win_id, 0);
        }
        for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen)) {
            // Audio is silenced before the windows are reloaded, and its state is sent again only
            // once they are back.
            cell->silenceAudio();
            cell->reloadWindows();
            cell->resendAudioState();
        }
    }
    // Both branches meet here, so the guard is released whether windows were hidden or shown.
    m_guard.end();
}

void Matrix::onOpenllScreen(QWidget *wall)
{
    if (wall != this)
        return;
    UIData *ui = UIData::getInstance();
    // A copy, so each output gets the same source even if the selection changes meanwhile.
    const SourceInfo source = ui->m_selectedSource;
    const int stream = ui->m_sourceMode;
    // An empty ID means that no source is selected; nothing is cleared in that case.
    if (fieldText(source.id).isEmpty())
        return;
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(m_vecOutputInfo)) {
        const QString ip = ipOf(o);
        if (isShownOnPage(ip))
            continue;
        const SQLiteDB::AudioStateInfo reset = resetAudioState(m_wallID, ip);
        SQLiteDB::MatrixAudioStateTable().updateStatus(&reset);
        closeAudioCmd(ip, QString(), -1, 0);
        SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(m_wallID, o.ip);
        QJsonObject clear = MatrixCommandCodec::clearWindows();
        // This clear goes to the peers only. The output itself is sent the window list below,
        // which holds just window 0.
        mirror(clear, ip);
        SQLiteDB::WindowInfo w;
        std::memset(&w, 0, sizeof w);
        // Each output gets a single window with ID 0 that covers its whole picture; left and top
        // stay 0 from the zeroing.
        w.id = 0;
        checkWindowsCmd(ip, {w});
        openWindowCmd(0, QRect(0, 0, o.width, o.height), source, stream, o.protocol, ip, 0);

        // The same record is now completed for the table; the list sent before needed only the
        // window ID.
        w.wall_id = m_wallID;
        w.user_id = 0;
        w.width = o.width;
        w.height = o.height;
        w.input_id = source.dev_id;
        w.level = 0;
        copyUtf8Field(w.ip, ip);
        copyUtf8Field(w.source_id, fieldText(source.id));
        w.source_type = sourceTypeOfRow(source);
        copyUtf8Field(w.media_url, fieldText(source.media_url));
        copyUtf8Field(w.sub_media_url, fieldText(source.sub_media_url));
        w.stream_type = source.stream_type;
        w.has_audio = source.b_audio;
        w.protocol = m_matrixInfo.protocol;
        w.b_server = source.b_server;
        copyUtf8Field(w.server_ip, fieldText(source.server_ip));
        SQLiteDB::MatrixWindowTable().Create_Window(&w);

        // Fields not set below, such as volume and mute, keep what getOne reads; the rest is
        // overwritten to describe window 0 and the new source.
        SQLiteDB::AudioStateInfo state = resetAudioState(m_wallID, ip);
        SQLiteDB::MatrixAudioStateTable().getOne(m_wallID, o.ip, &state);
        state.wall_id = m_wallID;
        state.win_id = 0;
        state.status = 1;
        state.protocol = o.protocol;
        state.b_server = source.b_server;
        copyUtf8Field(state.ip, ip);
        copyUtf8Field(state.source_id, fieldText(source.id));
        copyUtf8Field(state.source_url, fieldText(source.media_url));
        copyUtf8Field(state.server_ip, fieldText(source.server_ip));
        // As a cell opening a window does: the new source's type and group.
        state.source_type = source.type;
        copyUtf8Field(state.m_multicast_ip, fieldText(source.m_multicast_ip));
        // openAudioCmd finds the output through state.ip, which was filled in above.
        openAudioCmd(state);
        SQLiteDB::MatrixAudioStateTable().updateStatus(&state);
    }
    // The shown outputs were skipped in the loop and open the source through their own cells.
    for (MatrixScreen *cell : qAsConst(m_vecMatrixScreen))
        cell->openAll();
}
