/*
 * Turns stored or typed grid layouts into signalGridModeSetting. Stored layouts go from the grid
 * table through loadGrids into buttons, and a press on one reaches onSubmitClicked, which relays
 * what the button emits. Typed rows and columns take their own path through onSetUserGrid and end
 * in the same signal. The layout manager runs through a replaceable runner, and a reported change
 * rebuilds the buttons. Closing is only requested, by signalExit; the chooser neither hides nor
 * deletes itself here.
 */
#include "panel/elements/poplayoutframe.h"

#include "ui_poplayoutframe.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "db/gridtable.h"
#include "panel/page/pagewidget.h"
#include "walleditor/gridmanagerdlg.h"
#include "walleditor/gridsettingbutton.h"

namespace {

constexpr int kPerRow = 4;

// Returns a reference to one static runner, made on first use, so what setManagerRunner stores is
// what runManager calls, for every chooser in the process.
PopLayoutFrame::ManagerRunner &managerRunner()
{
    static PopLayoutFrame::ManagerRunner runner;
    return runner;
}

bool runManager(QWidget *parent)
{
    if (managerRunner())
        return managerRunner()(parent);
    // exec() blocks until the dialog closes, and its result is not used: changed() decides whether
    // the presets are reloaded.
    GridManagerDlg dlg(parent);
    dlg.exec();
    return dlg.changed();
}

} // namespace

void PopLayoutFrame::setManagerRunner(ManagerRunner runner)
{
    managerRunner() = std::move(runner);
}

PopLayoutFrame::PopLayoutFrame(QWidget *parent) : QFrame(parent), ui(new Ui::PopLayoutFrame)
{
    initAppIcons();
    ui->setupUi(this);
    // Without the picture in the resources the button still says what it does.
    if (ui->btnExit->icon().availableSizes().isEmpty())
        ui->btnExit->setText(QStringLiteral("×"));
    // A child of the page it covers: a see-through window of its own shows
    // black wherever no compositor runs.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // Accepts 1 to 999 without a leading zero. An empty field still counts as unfinished input, so
    // onSetUserGrid checks the text again.
    const QRegularExpression number(QStringLiteral("^([1-9]{1}[0-9]{0,2})$"));
    ui->rowLineEdit->setValidator(new QRegularExpressionValidator(number, ui->rowLineEdit));
    ui->colLineEdit->setValidator(new QRegularExpressionValidator(number, ui->colLineEdit));

    connect(ui->btnExit, &QToolButton::clicked, this, &PopLayoutFrame::signalExit);
    // Queued, so the slot runs after the button has finished handling its click.
    connect(ui->setGridButton, &QPushButton::clicked, this, &PopLayoutFrame::onSetUserGrid, Qt::QueuedConnection);
    connect(ui->tableLogoBtn, &QPushButton::clicked, this, &PopLayoutFrame::onAddUserGrid, Qt::QueuedConnection);

    const GlobalData *global = GlobalData::getInstance();
    // Multiplying before dividing keeps the integer result exact to the pixel: a width of 1280
    // gives 1280 * 140 / 1920 = 93, whereas 140 / 1920 first would give 0.
    m_buttonWidth = global->m_screenWidth * 140 / 1920;
    m_buttonHeight = global->m_screenHeight * 36 / 1080;
    m_textSize = 22;
    qWarning() << "PopLayoutFrame " << global->m_screenWidth << global->m_screenHeight << m_buttonWidth
               << m_buttonHeight;
    for (QPushButton *button : {ui->setGridButton, ui->tableLogoBtn, ui->clearButton}) {
        button->setFixedSize(m_buttonWidth, m_buttonHeight);
        button->setStyleSheet(QStringLiteral("font-size: 22px;"));
    }
    loadGrids();
}

PopLayoutFrame::~PopLayoutFrame()
{
    // By the connection, not the page: the chooser goes while the page is
    // being destroyed.
    disconnect(m_clearConnection);
    delete ui;
}

// Dropping the previous connection first keeps one click from clearing two pages, or the same page
// twice. With a null page the clear button is left unconnected.
void PopLayoutFrame::setPage(PageWidget *page)
{
    disconnect(m_clearConnection);
    m_page = page;
    if (page)
        m_clearConnection = connect(ui->clearButton, &QPushButton::clicked, page, &PageWidget::signalCleanAllScreen);
}

void PopLayoutFrame::clearPresets()
{
    // Depth first: the rows hold spacers and buttons; the buttons are the
    // chooser's children and go with their items.
    std::function<void(QLayout *)> empty = [&empty](QLayout *layout) {
        while (QLayoutItem *item = layout->takeAt(0)) {
            // A nested layout is its own layout item, so inner and item are the same object; the
            // continue prevents a second delete.
            if (QLayout *inner = item->layout()) {
                empty(inner);
                delete inner;
                continue;
            }
            // The widget is reached through the item and therefore goes first. A spacer has no
            // widget, and deleting null does nothing.
            delete item->widget();
            delete item;
        }
    };
    empty(ui->verticalLayout);
    // The row layouts have just been deleted, so their pointers must go too.
    m_rows.clear();
}

void PopLayoutFrame::loadGrids()
{
    clearPresets();
    m_grids.clear();
    SQLiteDB::GridTable table;
    table.getList(m_grids);
    const int count = m_grids.size();
    // Rounds up to whole rows: 5 layouts give (5 + 3) / 4 = 2 rows, and none give 0.
    for (int r = 0; r < (count + kPerRow - 1) / kPerRow; ++r) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->setContentsMargins(10, 4, 10, 4);
        ui->verticalLayout->addLayout(row);
        m_rows.append(row);
    }
    for (int i = 0; i < count; ++i) {
        GridSettingData data = m_grids.at(i);
        QVector<QRect> rects;
        QVector<MarkInfo> marks;
        // Fills in the rectangles and marks of this layout; both vectors are new in each pass, so
        // nothing carries over from the previous one.
        table.getOne(data.id, &data, rects, marks);
        auto *button = new GridSettingButton(this);
        button->setGridData(data, rects);
        button->setMarkList(marks);
        button->setFixedSize(m_buttonWidth, m_buttonHeight);
        button->setBgStyle(QStringLiteral("#409eff"), QStringLiteral("#66b1ff"), QString(), QString());
        // The length is bounded by the array size, so a name that fills the array without a
        // terminating zero is not read past its end.
        button->setTextStyle(QString::fromUtf8(data.name, int(qstrnlen(data.name, sizeof data.name))), m_textSize, 0,
                             QStringLiteral("#ffffff"), QStringLiteral("#ffffff"));
        // Queued because loadGrids deletes these buttons; sender() still names the button in a
        // queued call.
        connect(button, &GridSettingButton::clicked, this, &PopLayoutFrame::onSubmitClicked, Qt::QueuedConnection);
        QHBoxLayout *row = m_rows.at(i / kPerRow);
        // Expanding spacers at both ends centre a row. With 6 layouts the second row starts at i =
        // 4 and gets its closing spacer at i = 5, the last layout, although it is not full.
        if (i % kPerRow == 0)
            row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addWidget(button);
        if ((i + 1) % kPerRow == 0 || i == count - 1)
            row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
}

// Links the button's signal to the chooser's only for the duration of onClicked(), so that one
// press is relayed once. Called directly, without a sender, it does nothing.
void PopLayoutFrame::onSubmitClicked()
{
    auto *button = qobject_cast<GridSettingButton *>(sender());
    if (!button)
        return;
    // The button's own emission carries its layout, rectangles and marks.
    connect(button, &GridSettingButton::signalGridModeSetting, this, &PopLayoutFrame::signalGridModeSetting);
    button->onClicked();
    disconnect(button, &GridSettingButton::signalGridModeSetting, this, &PopLayoutFrame::signalGridModeSetting);
}

void PopLayoutFrame::onSetUserGrid()
{
    // An empty field would ask the wall for 0 rows or 0 columns: nothing is
    // sent until both are given.
    bool rowsOk = false;
    bool colsOk = false;
    const int rows = ui->rowLineEdit->text().toInt(&rowsOk);
    const int cols = ui->colLineEdit->text().toInt(&colsOk);
    if (!rowsOk || !colsOk || rows < 1 || cols < 1)
        return;
    GridSettingData data;
    data.grid_standard = 1;
    data.grid_mode = 0;
    data.grid_row = rows;
    data.grid_col = cols;
    data.grid_tw = 1920;
    data.grid_th = 1080;
    data.wall_type = 0;
    data.sort = 0;
    // The signal takes non-const references, so even the empty lists need named variables.
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    emit signalGridModeSetting(data, rects, marks);
}

void PopLayoutFrame::onAddUserGrid()
{
    if (runManager(this))
        loadGrids();
}

void PopLayoutFrame::mousePressEvent(QMouseEvent *event)
{
    // The panel's geometry and the event position are both in the chooser's coordinates. The test
    // is needed because presses the panel leaves unhandled are passed up to this widget.
    if (!ui->allgridsettingwidget->geometry().contains(event->pos()))
        emit signalExit();
    QFrame::mousePressEvent(event);
}

void PopLayoutFrame::paintEvent(QPaintEvent *event)
{
    // Almost transparent, yet painted, so that presses beside the panel
    // reach the chooser.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 127, 127, 1));
    QFrame::paintEvent(event);
}

void PopLayoutFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Three fifths of each side, centred: 1920 x 1080 gives a panel of 1152 x 648 at (384, 216).
    ui->allgridsettingwidget->setGeometry((w - 3 * w / 5) / 2, (h - 3 * h / 5) / 2, 3 * w / 5, 3 * h / 5);
}
