/*
 * Shows the sources one page at a time in a fixed set of list rows that are refilled, not rebuilt.
 * setShowItemNum replaces the pager, computes the sizes and calls loadSources, which reads the
 * database, adds missing rows and resets the pager; showPage then copies the sources of the page
 * into the tiles. m_sources and m_pager must agree, so each read is followed by a pager reset
 * before showPage indexes the list. Page turns and searches stop the previews, refill the rows and
 * start them again, while the first start comes from a timer. The current source is shared through
 * UIData: a press writes it, and filling or turning a page reads it to set the marks.
 */
#include "panel/elements/previewframe.h"

#include <QBoxLayout>
#include <QDebug>
#include <QListWidgetItem>
#include <QTimer>

#include <cstring>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "db/uidata.h"
#include "db/sourcetable.h"
#include "sources/siganllistwidget.h"
#include "ui_previewframe.h"
#include "video/previewitemwidget.h"

namespace {

// Whether a tile's source is the current one: the same stream address. With
// no current source nothing is; a current source without an address is only
// itself, not every other source that has none.
bool isCurrentSource(const SourceInfo &tile, const SourceInfo &current)
{
    if (current.id[0] == '\0')
        return false;
    // Comparing two empty addresses would match every source without one, so the id decides here.
    if (current.media_url[0] == '\0')
        return std::strncmp(tile.id, current.id, sizeof tile.id) == 0;
    return std::strncmp(tile.media_url, current.media_url, sizeof tile.media_url) == 0;
}

} // namespace

PreviewFrame::PreviewFrame(QWidget *parent) : MyBaseWidget(parent), ui(new Ui::PreviewFrame)
{
    ui->setupUi(this);
    SiganlListWidget *list = ui->listWidget;
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setItemAlignment(Qt::AlignCenter);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWrapping(false);
    // Truncated to whole pixels: a scale of 1.5 gives 36. addRow uses it as the fixed label
    // height.
    m_labelHeight = int(24 * GlobalData::getInstance()->m_scale);

    connect(list, &SiganlListWidget::signalDragStart, this, &PreviewFrame::dragStart);
    connect(list, &SiganlListWidget::signalDragEnd, this, &PreviewFrame::dragEnd);
    // Reacts to the press rather than the release, so the current source changes as soon as the
    // button goes down.
    connect(list, &QListWidget::itemPressed, this, &PreviewFrame::onItemClicked);
    // A double-clicked tile asks for the source's own preview.
    connect(list, &QListWidget::itemDoubleClicked, this, &PreviewFrame::onItemDoubleClicked);
    list->clear();
    ui->prevBtn->setFillStretch(false);
    ui->nextBtn->setFillStretch(false);
    connect(ui->prevBtn, &QPushButton::clicked, this, &PreviewFrame::onPrevBtnClicked);
    connect(ui->nextBtn, &QPushButton::clicked, this, &PreviewFrame::onNextBtnClicked);

    // A repeating timer; onTimerOut stops it, so it fires once.
    m_startTimer = new QTimer(this);
    connect(m_startTimer, &QTimer::timeout, this, &PreviewFrame::onTimerOut);
    m_startTimer->start(kStartDelayMs);
}

PreviewFrame::~PreviewFrame()
{
    // Cut before the teardown so that clearing the list cannot call slots of a frame that is being
    // destroyed.
    ui->listWidget->disconnect(this);
    m_startTimer->stop();
    // Tiles end their subscriptions as they go.
    stopPreviews();
    // The tiles are reached through the list's items, so they are stopped before this line removes
    // the rows, and ui goes last.
    ui->listWidget->clear();
    delete ui;
}

SiganlListWidget *PreviewFrame::listWidget() const
{
    return ui->listWidget;
}

MyQButton *PreviewFrame::prevButton() const
{
    return ui->prevBtn;
}

MyQButton *PreviewFrame::nextButton() const
{
    return ui->nextBtn;
}

// The item carries the tile's address as an integer, written by addRow. A row out of range gives
// null, and so does an item without that data, so callers test the result. The pointer is good
// only while the row exists.
PreviewItemWidget *PreviewFrame::tileAt(int row) const
{
    QListWidgetItem *item = ui->listWidget->item(row);
    return item ? reinterpret_cast<PreviewItemWidget *>(item->data(kTileRole).toULongLong()) : nullptr;
}

MyQLabel *PreviewFrame::labelAt(int row) const
{
    QListWidgetItem *item = ui->listWidget->item(row);
    return item ? reinterpret_cast<MyQLabel *>(item->data(kLabelRole).toULongLong()) : nullptr;
}

// Only stores the style; addRow applies it to new labels. It has to be set before the first fill,
// since existing rows keep the style they were made with.
void PreviewFrame::setItemTextStyle(const QString &normalColor, const QString &selectColor, int fontSize, int bold)
{
    m_normalColor = normalColor;
    m_selectColor = selectColor;
    m_fontSize = fontSize;
    m_bold = bold;
}

// computeSizes reads the widget's real size, so this comes before setShowItemNum; for a later
// change updateItemSize must follow.
void PreviewFrame::setFrameSize(int w, int h)
{
    setFixedSize(w, h);
    m_frameWidth = w;
    m_frameHeight = h;
}

// Reads m_pageTurnSize for the buttons, so the page turn size has to be set before this call. It
// may be called again to switch direction.
void PreviewFrame::setDirection(int direction)
{
    m_vertical = direction != 0;
    SiganlListWidget *list = ui->listWidget;
    list->setViewMode(QListView::IconMode);
    list->setSpacing(PreviewPager::kListSpacing);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A widget holds one layout, and a new one is not installed while the old one exists. Deleting
    // the layout leaves the buttons and the list alive, and on the first call a null layout is
    // harmless.
    delete layout();
    QBoxLayout *box = nullptr;
    if (!m_vertical) {
        list->setFlow(QListView::LeftToRight);
        box = new QHBoxLayout(this);
        box->setObjectName(QStringLiteral("horizontalLayout"));
        box->setContentsMargins(PreviewPager::kMargin, PreviewPager::kMargin, PreviewPager::kMargin,
                                PreviewPager::kMargin);
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui->prevBtn->setFixedWidth(m_pageTurnSize);
        ui->nextBtn->setFixedWidth(m_pageTurnSize);
    } else {
        list->setFlow(QListView::TopToBottom);
        box = new QVBoxLayout(this);
        box->setObjectName(QStringLiteral("verticalLayout"));
        box->setContentsMargins(0, 0, 0, 0);
        box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        ui->prevBtn->setFixedHeight(m_pageTurnSize);
        ui->nextBtn->setFixedHeight(m_pageTurnSize);
    }
    // The same spacing that PreviewPager::computeSizes subtracts from the list length; the two
    // have to stay equal.
    box->setSpacing(PreviewPager::kLayoutSpacing);
    box->addWidget(ui->prevBtn);
    box->addWidget(list);
    box->addWidget(ui->nextBtn);
}

// Takes the tile count from the pager, so the pager must be in place first. Rows already made keep
// their size until updateItemSize runs.
void PreviewFrame::computeSizes()
{
    m_sizes = PreviewPager::computeSizes(m_vertical, width(), height(), m_pageTurnSize, m_pager.tilesPerPage());
    ui->listWidget->setFixedSize(m_sizes.listWidth, m_sizes.listHeight);
}

void PreviewFrame::setShowItemNum(int n)
{
    if (n < 1)
        return;
    // The order matters: computeSizes needs the new tile count, and loadSources needs both the row
    // count and the tile sizes. A smaller count than before removes no rows; the surplus ones map
    // to no source and are hidden.
    m_pager = PreviewPager(n);
    computeSizes();
    loadSources(n);
}

void PreviewFrame::updateItemSize()
{
    computeSizes();
    SiganlListWidget *list = ui->listWidget;
    list->setSpacing(PreviewPager::kListSpacing);
    const QSize hint(m_sizes.tileWidth, m_sizes.tileHeight);
    // The row's widget is 2 pixels smaller than its item across the list: in width for a column,
    // in height for a row.
    const QSize widgetSize = m_vertical ? QSize(m_sizes.tileWidth - 2, m_sizes.tileHeight)
                                        : QSize(m_sizes.tileWidth, m_sizes.tileHeight - 2);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (QWidget *w = list->itemWidget(item))
            w->resize(widgetSize);
        item->setSizeHint(hint);
    }
    list->setSizeIncrement(hint);
}

void PreviewFrame::setPrevBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor)
{
    ui->prevBtn->setTextStyle(text, GlobalData::getInstance()->getFontSize(), 0, normalColor, pressColor);
}

void PreviewFrame::setPrevBtnBgStyle(const QString &normalBk, const QString &pressBk, const QString &normalImage,
                                     const QString &pressImage)
{
    ui->prevBtn->setBgStyle(normalBk, pressBk, normalImage, pressImage);
}

void PreviewFrame::setNextBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor)
{
    ui->nextBtn->setTextStyle(text, GlobalData::getInstance()->getFontSize(), 0, normalColor, pressColor);
}

void PreviewFrame::setNextBtnBgStyle(const QString &normalBk, const QString &pressBk, const QString &normalImage,
                                     const QString &pressImage)
{
    ui->nextBtn->setBgStyle(normalBk, pressBk, normalImage, pressImage);
}

// Replaces m_sources but leaves the pager alone, so the caller must reset the pager before
// anything indexes the list. A place id above 0 limits the query to that place, and an empty name
// reads without a name filter.
void PreviewFrame::readSources(const QString &name)
{
    m_sources.clear();
    const int userId = UIData::getInstance()->m_currentUserId;
    SQLiteDB::SourceTable table;
    // Held in a variable because constData() points into it and must stay valid during the query.
    const QByteArray utf8 = name.toUtf8();
    if (m_placeId > 0) {
        if (name.isEmpty())
            table.getAllByPlace(m_sources, m_placeId, userId);
        else
            table.getAllByPlace(m_sources, utf8.constData(), m_placeId, userId);
    } else if (name.isEmpty()) {
        table.getAll(m_sources, userId);
    } else {
        table.getAll(m_sources, utf8.constData(), userId);
    }
}

// Builds one empty row: a container with the tile above its label. showPage supplies the source
// later.
void PreviewFrame::addRow()
{
    SiganlListWidget *list = ui->listWidget;
    auto *container = new QWidget;
    auto *box = new QVBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *tile = new PreviewItemWidget(QString(), container);
    tile->setObjectName(QStringLiteral("SignalPreview"));
    tile->setPreviewSwitch(UIData::getInstance()->getPreviewVal(0) != 0);
    auto *label = new MyQLabel(container);
    label->setFixedHeight(m_labelHeight);
    label->setTextStyle(QString(), m_fontSize, m_bold, m_normalColor, m_selectColor);
    // The tile takes all the height that the fixed label leaves.
    box->addWidget(tile, 1);
    box->addWidget(label, 0);
    // Constructing the item with the list appends it at once, which setItemWidget below relies on.
    auto *item = new QListWidgetItem(list);
    // Raw addresses, read back by tileAt and labelAt; they do not own anything.
    item->setData(kTileRole, qulonglong(reinterpret_cast<quintptr>(tile)));
    item->setData(kLabelRole, qulonglong(reinterpret_cast<quintptr>(label)));
    item->setSizeHint(QSize(m_sizes.tileWidth, m_sizes.tileHeight));
    container->resize(m_sizes.tileWidth, m_sizes.tileHeight);
    // The list takes ownership of the container, which until now had no parent, and with it of the
    // tile and the label.
    list->setItemWidget(item, container);
}

// The row count comes from the pager, not from n. Previews are left stopped afterwards; the start
// timer or a call to startPreviews gets them going.
void PreviewFrame::loadSources(int n)
{
    Q_UNUSED(n)
    readSources(QString());
    stopPreviews();
    // One row per tile of a page, made once: a later search that finds more
    // sources than this fill still shows a whole page.
    while (ui->listWidget->count() < m_pager.rowCount())
        addRow();
    // Goes back to the first page, so in the loop below row and source index are the same, and
    // isRowVisible keeps m_sources.at(row) within range.
    m_pager.reset(m_sources.size());
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    for (int row = 0; row < ui->listWidget->count(); ++row)
        if (PreviewItemWidget *tile = tileAt(row))
            tile->setSelected(m_pager.isRowVisible(row) && isCurrentSource(m_sources.at(row), current));
    showPage(false);
}

// Copies the current page into the rows and hides the rest: with 12 sources and 5 tiles per page,
// the third page shows sources 10 and 11 in rows 0 and 1 and hides rows 2 to 4. It does not touch
// the previews, so callers stop them before and start them after. With updateMarks false the
// selection marks stay with their rows.
void PreviewFrame::showPage(bool updateMarks)
{
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    SiganlListWidget *list = ui->listWidget;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const int index = m_pager.sourceIndexOfRow(row);
        if (index < 0) {
            item->setHidden(true);
            // A row that shows no source shows no mark when it comes back.
            if (updateMarks)
                if (PreviewItemWidget *tile = tileAt(row))
                    tile->setSelected(false);
            continue;
        }
        const SourceInfo &source = m_sources.at(index);
        if (MyQLabel *label = labelAt(row))
            label->setLabelText(QString::fromUtf8(source.name));
        if (PreviewItemWidget *tile = tileAt(row)) {
            tile->setHost(QString::fromUtf8(source.ip));
            tile->setName(QString::fromUtf8(source.name));
            // The press and double-click handlers read the source back from the tile, so it has to
            // match what the label shows.
            tile->setSourceInfo(source);
            if (updateMarks)
                tile->setSelected(isCurrentSource(source, current));
        }
        item->setHidden(false);
    }
    // Changes only how the buttons are painted; a click at either end is still delivered and is
    // turned away by the pager.
    ui->prevBtn->setPaintDisabled(m_pager.prevPainted() ? 0 : 1);
    ui->nextBtn->setPaintDisabled(m_pager.nextPainted() ? 0 : 1);
}

void PreviewFrame::startPreviews()
{
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (ui->listWidget->item(row)->isHidden())
            continue;
        if (PreviewItemWidget *tile = tileAt(row))
            tile->startPreview();
    }
}

// Includes hidden rows, so no preview goes on behind a row that a page turn or search has hidden.
void PreviewFrame::stopPreviews()
{
    for (int row = 0; row < ui->listWidget->count(); ++row)
        if (PreviewItemWidget *tile = tileAt(row))
            tile->stopPreview();
}

void PreviewFrame::onItemClicked(QListWidgetItem *item)
{
    // The flag is shared with the page buttons: a press or page turn arriving while another is
    // being handled is dropped. Any new early return after it is set must clear it again.
    if (m_busy)
        return;
    m_busy = true;
    if (item) {
        m_pressedItem = item;
        SiganlListWidget *list = ui->listWidget;
        for (int row = 0; row < list->count(); ++row) {
            PreviewItemWidget *tile = tileAt(row);
            if (!tile)
                continue;
            // Every other tile is unmarked in the same pass, so one mark remains, and the pressed
            // tile's source becomes the current one for the whole program.
            const bool pressed = list->item(row) == item;
            tile->setSelected(pressed);
            if (pressed)
                UIData::getInstance()->m_selectedSource = tile->sourceInfo();
        }
    }
    m_busy = false;
}

void PreviewFrame::onNextBtnClicked()
{
    if (m_busy)
        return;
    m_busy = true;
    // On the last page next() changes nothing and the running previews are left alone. Otherwise
    // the old streams stop before the tiles get new sources, and only then do the visible rows
    // start.
    if (m_pager.next()) {
        stopPreviews();
        showPage(true);
        startPreviews();
    }
    m_busy = false;
}

void PreviewFrame::onPrevBtnClicked()
{
    if (m_busy)
        return;
    m_busy = true;
    // Works like the next button and is refused on the first page.
    if (m_pager.prev()) {
        stopPreviews();
        showPage(true);
        startPreviews();
    }
    m_busy = false;
}

void PreviewFrame::onTimerOut()
{
    qInfo("start preview");
    startPreviews();
    m_startTimer->stop();
}

void PreviewFrame::onItemDoubleClicked(QListWidgetItem *item)
{
    const int row = ui->listWidget->row(item);
    PreviewItemWidget *tile = tileAt(row);
    // The tile is tested before the item is used, so an item that is not in the list ends here.
    if (tile && !item->isHidden())
        emit signalDoubleClick(tile->sourceInfo());
}

// An empty text brings back the full list. The result starts on its first page and previews at
// once, without waiting for the start timer.
void PreviewFrame::searchText(const QString &text)
{
    readSources(text);
    stopPreviews();
    m_pager.reset(m_sources.size());
    // The marks stay as they were.
    showPage(false);
    startPreviews();
}
