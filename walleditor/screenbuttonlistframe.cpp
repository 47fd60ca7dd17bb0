/*
 * Builds a paged strip of buttons from the walls and matrices the database returns for a place and
 * the current user, and emits the type and id of the one clicked. Frame size, orientation, filter
 * and styles are kept in fields that loadPlace reads, so they belong before it; setButtonStyle and
 * updateItemSize can also rework buttons already there. Entries, buttons and list rows share one
 * index, which clicks, restyling and paging rely on. Status 0 marks the chosen button and 1 the
 * others. Turning a page rebuilds nothing: it hides and shows rows.
 */
#include "walleditor/screenbuttonlistframe.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "app/globaldata.h"
#include "app/mystatusbutton.h"
#include "app/myqbutton.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixtable.h"
#include "db/walltable.h"

#include "ui_screenbuttonlistframe.h"

ScreenButtonListFrame::ScreenButtonListFrame(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::ScreenButtonListFrame)
{
    ui->setupUi(this);
    QListWidget *list = ui->listWidget;
    list->setFrameShape(QFrame::NoFrame);
    // Both scroll bars stay off because the user moves through the list with the two page buttons.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setItemAlignment(Qt::AlignCenter);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWrapping(false);
    list->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    connect(ui->prevBtn, &QPushButton::clicked, this, &ScreenButtonListFrame::onPrevClicked);
    connect(ui->nextBtn, &QPushButton::clicked, this, &ScreenButtonListFrame::onNextClicked);
    list->clear();
}

ScreenButtonListFrame::~ScreenButtonListFrame()
{
    disconnect(ui->prevBtn, &QPushButton::clicked, this, &ScreenButtonListFrame::onPrevClicked);
    disconnect(ui->nextBtn, &QPushButton::clicked, this, &ScreenButtonListFrame::onNextClicked);
    // This frees only the struct of pointers; the widgets it points to are children of this frame
    // and go with it.
    delete ui;
}

QListWidget *ScreenButtonListFrame::listWidget() const
{
    return ui->listWidget;
}

MyQButton *ScreenButtonListFrame::prevButton() const
{
    return ui->prevBtn;
}

MyQButton *ScreenButtonListFrame::nextButton() const
{
    return ui->nextBtn;
}

// The size is also kept in fields because the list and item sizes are computed from them. Call it
// before setOrientation and loadPlace, or those work with a frame of 0 by 0.
void ScreenButtonListFrame::setFrameSize(int width, int height)
{
    setFixedSize(width, height);
    m_frameWidth = width;
    m_frameHeight = height;
}

void ScreenButtonListFrame::setPrevBtnTextStyle(const QString &text, const QString &normalColor,
                                                const QString &pressColor)
{
    ui->prevBtn->setTextStyle(text, GlobalData::getInstance()->getFontSize(), 0, normalColor, pressColor);
}

void ScreenButtonListFrame::setNextBtnTextStyle(const QString &text, const QString &normalColor,
                                                const QString &pressColor)
{
    ui->nextBtn->setTextStyle(text, GlobalData::getInstance()->getFontSize(), 0, normalColor, pressColor);
}

void ScreenButtonListFrame::setPrevBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor,
                                              const QString &normalImage, const QString &pressImage)
{
    ui->prevBtn->setBgStyle(normalBkColor, pressBkColor, normalImage, pressImage);
}

void ScreenButtonListFrame::setNextBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor,
                                              const QString &normalImage, const QString &pressImage)
{
    ui->nextBtn->setBgStyle(normalBkColor, pressBkColor, normalImage, pressImage);
}

// Both states get the same name, so a status change alters a button's look but not its text.
void ScreenButtonListFrame::styleButton(MyStatusButton *button, const QString &name)
{
    button->setOnTextStyle(name, m_btnFontSize, m_btnBold, m_itemNormalColor);
    button->setOffTextStyle(name, m_btnFontSize, m_btnBold, m_itemPressColor);
    button->setBgStyle(m_itemNormalBkColor, m_itemPressBkColor, m_itemNormalImage, m_itemPressImage);
}

void ScreenButtonListFrame::setButtonStyle(int fontSize, int bold, const QString &normalColor,
                                           const QString &pressColor, const QString &normalBkColor,
                                           const QString &pressBkColor, const QString &normalImage,
                                           const QString &pressImage)
{
    // Kept in fields so that buttons made by a later loadPlace get the same look.
    m_btnFontSize = fontSize;
    m_btnBold = bold;
    m_itemNormalColor = normalColor;
    m_itemPressColor = pressColor;
    m_itemNormalBkColor = normalBkColor;
    m_itemPressBkColor = pressBkColor;
    m_itemNormalImage = normalImage;
    m_itemPressImage = pressImage;
    // Existing buttons are restyled at once, and the mark goes back to the first row. The name
    // comes from the entry with the same index as the button.
    for (int i = 0; i < m_buttons.size(); ++i) {
        styleButton(m_buttons.at(i), fieldText(m_vecWallButton.at(i).name));
        m_buttons.at(i)->setStatus(i == 0 ? 0 : 1);
    }
}

// The colour also becomes the normal background of the buttons, replacing what setButtonStyle
// gave; of the two calls, the later one wins. Existing buttons take it when they are next styled,
// while the frame itself repaints now.
void ScreenButtonListFrame::setBackgroundColor(const QString &colour)
{
    m_bgColor = colour;
    m_itemNormalBkColor = colour;
    update();
}

// Takes the room of the page buttons off the list along the strip's direction. With the default
// button size 30 and spacing 5, turnSpace is 2 * (30 + 5) = 70, so a horizontal frame 800 wide
// leaves the list 730.
void ScreenButtonListFrame::applyListSize()
{
    if (m_orientation == 0)
        ui->listWidget->setFixedSize(m_frameWidth - turnSpace(), m_frameHeight);
    else
        ui->listWidget->setFixedSize(m_frameWidth, m_frameHeight - turnSpace());
}

void ScreenButtonListFrame::setOrientation(int v)
{
    // A widget holds one layout at a time, and Qt refuses a second while the first is set.
    // Deleting the layout leaves the buttons and the list alive, ready to be placed again; on the
    // first call there may be none, which delete accepts.
    delete layout();
    QListWidget *list = ui->listWidget;
    list->setViewMode(QListView::IconMode);
    list->setSpacing(m_spacing);
    if (v == 0) {
        m_orientation = 0;
        ui->prevBtn->setWordWrap(0);
        ui->nextBtn->setWordWrap(0);
        list->setFlow(QListView::LeftToRight);
        applyListSize();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(m_spacing);
        row->addWidget(ui->prevBtn);
        row->addWidget(list);
        row->addWidget(ui->nextBtn);
        // In a row the page buttons get a fixed width and the frame's full height, so the frame
        // must have its size by now.
        ui->prevBtn->setFixedSize(m_turnBtnSize, height());
        ui->nextBtn->setFixedSize(m_turnBtnSize, height());
        return;
    }
    // Each value other than 0 means vertical and is stored as 1, the value computeItemSize tests
    // for.
    m_orientation = 1;
    ui->prevBtn->setWordWrap(1);
    ui->nextBtn->setWordWrap(1);
    list->setFlow(QListView::TopToBottom);
    applyListSize();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_spacing);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(list);
    auto *turns = new QHBoxLayout;
    turns->setContentsMargins(0, 0, 0, 0);
    turns->setSpacing(0);
    turns->addWidget(ui->prevBtn);
    turns->addWidget(ui->nextBtn);
    // Only the height is fixed here: the two buttons share the width of the bottom row between
    // them.
    ui->prevBtn->setFixedHeight(m_turnBtnSize);
    ui->nextBtn->setFixedHeight(m_turnBtnSize);
    column->addLayout(turns);
}

// Divides the room left beside the page buttons by the items per page and takes one more pixel off
// each item. With the default turn space of 70, a vertical frame 600 high and 5 items per page, an
// item is (600 - 70) / 5 - 1 = 105 high. The other dimension is that of the whole frame.
// m_itemsPerPage must not be 0, which loadPlace ensures.
void ScreenButtonListFrame::computeItemSize()
{
    if (m_orientation == 1) {
        m_itemWidth = width();
        m_itemHeight = (m_frameHeight - turnSpace()) / m_itemsPerPage - 1;
    } else {
        m_itemHeight = height();
        m_itemWidth = (m_frameWidth - turnSpace()) / m_itemsPerPage - 1;
    }
}

void ScreenButtonListFrame::loadPlace(int placeId, int perPage)
{
    // Zero or a negative count falls back to 5, since the count is a divisor both in
    // computeItemSize and in the page count below.
    m_itemsPerPage = perPage > 0 ? perPage : 5;
    m_placeId = placeId;
    computeItemSize();

    const int userId = UIData::getInstance()->m_currentUserId;
    QVector<SQLiteDB::WallInfo> walls;
    SQLiteDB::WallTable().getList(placeId, walls, userId);
    QVector<SQLiteDB::MatrixInfo> matrices;
    SQLiteDB::MatrixTable().getList(placeId, matrices, userId);

    m_vecWallButton.clear();
    // The keys "w_3,m_7" keep splicing wall 3 and matrix 7. Empty parts are skipped, so an empty
    // string or stray commas give no keys, and no keys means no filter.
    const QStringList keys = m_wallIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (m_classify == 0 || m_classify == 1) {
        for (const SQLiteDB::WallInfo &w : qAsConst(walls)) {
            if (!keys.isEmpty() && !keys.contains(QStringLiteral("w_%1").arg(w.id)))
                continue;
            WallButtonInfo e;
            e.id = w.id;
            e.place_id = 0;
            // The entry's type is 1 for a splicing wall and 0 for a matrix, which differs from
            // m_classify, where 2 stands for matrices. This type is what a click reports.
            e.type = 1;
            e.sort = w.sort;
            copyUtf8Field(e.name, fieldText(w.name));
            m_vecWallButton.append(e);
        }
    }
    if (m_classify == 0 || m_classify == 2) {
        for (const SQLiteDB::MatrixInfo &m : qAsConst(matrices)) {
            if (!keys.isEmpty() && !keys.contains(QStringLiteral("m_%1").arg(m.id)))
                continue;
            WallButtonInfo e;
            e.id = m.id;
            e.place_id = m.place_id;
            e.type = 0;
            e.sort = m.sort;
            copyUtf8Field(e.name, fieldText(m.name));
            m_vecWallButton.append(e);
        }
    }

    QListWidget *list = ui->listWidget;
    // Clearing destroys the items together with the widgets set on them, so the button list and
    // m_curItem are reset with it; otherwise they would point at deleted objects.
    list->clear();
    m_buttons.clear();
    m_curPage = 0;
    m_pageCount = 0;
    // With no item chosen, the first click is reported even if it falls on the first row, which is
    // already marked below.
    m_curItem = nullptr;
    for (int i = 0; i < m_vecWallButton.size(); ++i) {
        const WallButtonInfo &e = m_vecWallButton.at(i);
        const QString name = fieldText(e.name);
        auto *container = new QWidget;
        auto *box = new QVBoxLayout;
        auto *item = new QListWidgetItem;
        auto *button = new MyStatusButton(container);
        connect(button, &QPushButton::clicked, this, &ScreenButtonListFrame::onBtnClicked);
        button->setText(name);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(button);
        container->setLayout(box);
        styleButton(button, name);
        button->setStatus(i == 0 ? 0 : 1);

        item->setData(IdRole, e.id);
        item->setData(TypeRole, e.type);
        item->setData(PlaceRole, e.place_id);
        item->setData(SortRole, e.sort);
        item->setData(NameRole, name);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(m_itemWidth, m_itemHeight));
        // The item has to be in the list before setItemWidget can attach the container to it; from
        // then on the list owns the container and the button inside.
        list->addItem(item);
        list->setSizeIncrement(m_itemWidth, m_itemHeight);
        list->setItemWidget(item, container);
        m_buttons.append(button);
    }
    m_curPage = 0;
    // Rounds up: 11 entries at 5 per page give (11 + 4) / 5 = 3 pages, and no entries give 0. Rows
    // are not hidden here; that starts with the first page turn.
    m_pageCount = (m_vecWallButton.size() + m_itemsPerPage - 1) / m_itemsPerPage;
    // A single entry leaves nothing to choose, so the strip hides itself. An empty strip stays
    // visible.
    setVisible(m_vecWallButton.size() != 1);
}

void ScreenButtonListFrame::onBtnClicked()
{
    // The slot serves all wall buttons and finds the clicked one through sender(), so it has to be
    // reached by a signal. Called directly it gets no button, the search gives -1 and nothing
    // happens.
    auto *clicked = qobject_cast<MyStatusButton *>(sender());
    const int row = m_buttons.indexOf(clicked);
    if (row < 0)
        return;
    QListWidgetItem *item = ui->listWidget->item(row);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setStatus(i == row ? 0 : 1);
    // A second click on the chosen wall emits nothing. m_curItem is set before the signal, so a
    // receiver already sees the new choice in currentItem().
    if (item && item != m_curItem) {
        m_curItem = item;
        emit signalsSelWall(item->data(TypeRole).toInt(), item->data(IdRole).toInt());
    }
}

void ScreenButtonListFrame::showPageRows()
{
    QListWidget *list = ui->listWidget;
    for (int r = 0; r < list->count(); ++r) {
        // The range is half open: at 5 per page, page 1 shows rows 5 to 9.
        const bool shown = m_curPage * m_itemsPerPage <= r && r < (m_curPage + 1) * m_itemsPerPage;
        list->setRowHidden(r, !shown);
    }
}

void ScreenButtonListFrame::onNextClicked()
{
    // Stops at the last page. With no pages the limit is -1, so an empty strip stops here too.
    if (m_curPage >= m_pageCount - 1)
        return;
    ++m_curPage;
    showPageRows();
    if (m_curPage > 0)
        ui->prevBtn->setPaintDisabled(0);
    // At 3 pages, the turn from page 1 to page 2 reaches the last one and greys the button out.
    if (m_curPage == m_pageCount - 1)
        ui->nextBtn->setPaintDisabled(1);
}

void ScreenButtonListFrame::onPrevClicked()
{
    // This check keeps the page from going below 0, whatever the button's painted state.
    if (m_curPage <= 0)
        return;
    --m_curPage;
    showPageRows();
    if (m_curPage == 0)
        ui->prevBtn->setPaintDisabled(1);
    if (m_curPage < m_pageCount - 1)
        ui->nextBtn->setPaintDisabled(0);
}

// Lets a caller set the painted state of one page button: 0 picks the previous one, any other
// number the next. The value is passed on unchanged, with 1 meaning disabled as in the page turns.
void ScreenButtonListFrame::onButtonStatus(int which, int value)
{
    (which == 0 ? ui->prevBtn : ui->nextBtn)->setPaintDisabled(value);
}

void ScreenButtonListFrame::onListStatus(int visible)
{
    setVisible(visible != 0);
}

// Fits the existing rows to a changed frame without reloading, so the choice and the page stay as
// they are. Both the container and the item's size hint are set, because the hint decides the room
// the list gives the row.
void ScreenButtonListFrame::updateItemSize()
{
    computeItemSize();
    applyListSize();
    QListWidget *list = ui->listWidget;
    list->setSpacing(m_spacing);
    const QSize size(m_itemWidth, m_itemHeight);
    for (int r = 0; r < list->count(); ++r) {
        QListWidgetItem *item = list->item(r);
        if (QWidget *container = list->itemWidget(item))
            container->resize(size);
        item->setSizeHint(size);
    }
    list->setSizeIncrement(size);
}

void ScreenButtonListFrame::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QWidget::paintEvent(event);
    // Child widgets paint after their parent, so this fill lies behind the list and the buttons.
    // Without a colour nothing is filled.
    if (!m_bgColor.isEmpty())
        painter.fillRect(rect(), QColor(m_bgColor));
}
