/*
 * Shows a wall's scenes a page at a time in a list of reusable slots. A load reads all the wall's
 * scenes into memory and builds the slots of the first page, keeping tile, label and scene id in
 * each item's data; page turns then refill those slots from memory. Slot sizes come from the frame
 * size, the paging button size and the direction, so these must be set before the number of items,
 * which triggers the first sizing and load. Clicks end in announce, which passes on the wall and
 * scene ids.
 */
#include "scenes/scenelistframe.h"

#include <cstring>

#include <QBoxLayout>
#include <QDebug>
#include <QListWidgetItem>
#include <QPainter>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "app/utf8text.h"
#include "db/matrixscenetable.h"
#include "db/wallscenetable.h"
#include "scenes/mysceneitemwidget.h"
#include "scenes/myscenelistwidget.h"

#include "ui_scenelistframe.h"

namespace {
// The list's spacing once the frame is laid out.
constexpr int kLaidOutListSpacing = 2;
// Stored as the scene id of a slot that lies past the last scene. showPage writes it, and
// searchText and announce test for it, so it must not coincide with a real scene id.
constexpr int kNoScene = -1;
} // namespace

// The label height is taken from the global scale once, here, so a later change of the scale does
// not reach it. A scale of 1.5 gives 36 pixels.
SceneListFrame::SceneListFrame(QWidget *parent)
    : MyBaseWidget(parent), m_labelHeight(int(24 * GlobalData::getInstance()->m_scale)), ui(new Ui::SceneListFrame)
{
    // Until a wall is read, its extents are 0, which the geometry code treats as having no scale.
    std::memset(&m_wall, 0, sizeof(m_wall));
    ui->setupUi(this);

    QListWidget *list = ui->listWidget;
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setItemAlignment(Qt::AlignCenter);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setWrapping(false);

    // The click is handed on by the scene id it shows at the time: a reload
    // before the queued announcement may delete the item.
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The wall id is captured together with the scene id, so a change of wall before the
        // queued call runs cannot pair the old scene with the new wall.
        const int wallId = m_wallId;
        const int sceneId = item->data(SceneIdRole).toInt();
        // Using the frame as context object drops the call if the frame is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, wallId, sceneId]() { announce(wallId, sceneId); }, Qt::QueuedConnection);
    });

    ui->prevBtn->setFillStretch(false);
    ui->nextBtn->setFillStretch(false);
    connect(ui->prevBtn, &QPushButton::clicked, this, &SceneListFrame::onPrevBtnClicked);
    connect(ui->nextBtn, &QPushButton::clicked, this, &SceneListFrame::onNextBtnClicked);
}

SceneListFrame::~SceneListFrame()
{
    delete ui;
}

void SceneListFrame::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter has to end before the base class paints, because Qt allows only one active
    // painter on a widget at a time.
    p.end();
    MyBaseWidget::paintEvent(event);
}

void SceneListFrame::setPageTurnHeight(int height)
{
    // Used as the buttons' height in a vertical frame and as their width in a horizontal one. Both
    // setDirection and applySizeRule read it, so it has to be set before them.
    m_pageTurnSize = height;
}

// Only stores the style. Tiles and labels receive it when loadScenes creates them, so those
// already in the list keep their old look until the next load.
void SceneListFrame::setItemStyle(const QString &normalColor, const QString &pressColor, const QString &normalBkColor,
                                  const QString &pressBkColor, const QString &normalImagePath,
                                  const QString &pressImagePath, int fontSize, int bold)
{
    m_itemNormalColor = normalColor;
    m_itemPressColor = pressColor;
    m_itemNormalBkColor = normalBkColor;
    m_itemPressBkColor = pressBkColor;
    m_itemNormalImagePath = normalImagePath;
    m_itemPressImagePath = pressImagePath;
    m_itemFontSize = fontSize;
    m_itemBold = bold;
}

// Hides the QWidget function, which is not virtual. The size has to be set through this class,
// since a call through a QWidget pointer would leave the remembered width and height unchanged and
// the slots would be computed from the old ones.
void SceneListFrame::setFixedSize(int width, int height)
{
    MyBaseWidget::setFixedSize(width, height);
    m_frameWidth = width;
    m_frameHeight = height;
}

void SceneListFrame::setDirection(int direction)
{
    m_direction = direction;
    m_marginH = 5;
    m_marginV = 5;
    m_layoutSpacing = 5;
    m_listSpacing = kLaidOutListSpacing;
    QListWidget *list = ui->listWidget;
    list->setViewMode(QListView::IconMode);
    // Icon mode turns free movement and wrapping on.
    list->setMovement(QListView::Static);
    list->setWrapping(false);
    list->setSpacing(m_listSpacing);
    // A widget takes a new layout only when it has none. Deleting the old one leaves the buttons
    // and the list alive as children of the frame, ready to be added again below.
    delete layout();

    QBoxLayout *box;
    if (direction) {
        // The frame size is 0 until setFixedSize is called, so the bound keeps the width from
        // going negative.
        list->setFixedWidth(qMax(0, m_frameWidth - 2 * m_marginH));
        list->setFlow(QListView::TopToBottom);
        box = new QVBoxLayout(this);
        box->setObjectName(QStringLiteral("verticalLayout"));
        box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        ui->prevBtn->setFixedHeight(m_pageTurnSize);
        ui->nextBtn->setFixedHeight(m_pageTurnSize);
    } else {
        list->setFixedHeight(qMax(0, m_frameHeight - 2 * m_marginV));
        list->setFlow(QListView::LeftToRight);
        box = new QHBoxLayout(this);
        box->setObjectName(QStringLiteral("horizontalLayout"));
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui->prevBtn->setFixedWidth(m_pageTurnSize);
        ui->nextBtn->setFixedWidth(m_pageTurnSize);
    }
    box->setContentsMargins(m_marginH, m_marginV, m_marginH, m_marginV);
    box->setSpacing(m_layoutSpacing);
    box->addWidget(ui->prevBtn);
    box->addWidget(ui->listWidget);
    box->addWidget(ui->nextBtn);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SceneListFrame::setShowItemNum(int num)
{
    if (num < 1)
        return;
    m_showItemNum = num;
    // The sizes must be known first, because loadScenes copies them into the size hint of each new
    // item.
    applySizeRule();
    loadScenes(num);
}

void SceneListFrame::setButtonText(MyQButton *button, ButtonStyle &style, const QString &normalColor,
                                   const QString &pressColor)
{
    style.normalColor = normalColor;
    style.pressColor = pressColor;
    // The stored text stays empty: the paging buttons show pictures only.
    button->setTextStyle(style.text, GlobalData::getInstance()->getFontSize(), 0, normalColor, pressColor);
}

void SceneListFrame::setButtonBackground(MyQButton *button, ButtonStyle &style, const QString &normalBkColor,
                                         const QString &pressBkColor, const QString &normalImagePath,
                                         const QString &pressImagePath)
{
    style.normalBkColor = normalBkColor;
    style.pressBkColor = pressBkColor;
    style.normalImagePath = normalImagePath;
    style.pressImagePath = pressImagePath;
    button->setBgStyle(normalBkColor, pressBkColor, normalImagePath, pressImagePath);
}

void SceneListFrame::setPrevButtonText(const QString &text, const QString &normalColor, const QString &pressColor)
{
    Q_UNUSED(text)
    setButtonText(ui->prevBtn, m_prevStyle, normalColor, pressColor);
}

void SceneListFrame::setPrevButtonBackground(const QString &normalBkColor, const QString &pressBkColor,
                                             const QString &normalImagePath, const QString &pressImagePath)
{
    setButtonBackground(ui->prevBtn, m_prevStyle, normalBkColor, pressBkColor, normalImagePath, pressImagePath);
}

void SceneListFrame::setNextButtonText(const QString &text, const QString &normalColor, const QString &pressColor)
{
    Q_UNUSED(text)
    setButtonText(ui->nextBtn, m_nextStyle, normalColor, pressColor);
}

void SceneListFrame::setNextButtonBackground(const QString &normalBkColor, const QString &pressBkColor,
                                             const QString &normalImagePath, const QString &pressImagePath)
{
    setButtonBackground(ui->nextBtn, m_nextStyle, normalBkColor, pressBkColor, normalImagePath, pressImagePath);
}

// Divides the space between the paging buttons into equal slots along the paging axis. That axis
// uses the size remembered by setFixedSize, the other one the widget's current size. The divisor
// stays at least 1 because setShowItemNum rejects anything lower.
void SceneListFrame::applySizeRule()
{
    const int n = m_showItemNum;
    if (m_direction) {
        // A frame 600 high with 30 pixel buttons, spacing and margin of 5 and a border of 1 leaves
        // 602 - 80 = 522. Five slots then get 522 / 5 - 1 = 103 pixels each.
        const int extent = m_frameHeight + 2 * m_border - 2 * (m_pageTurnSize + m_layoutSpacing + m_marginV);
        m_itemWidth = qMax(0, width() - 2 * m_marginH);
        ui->listWidget->setFixedSize(m_itemWidth, qMax(0, extent));
        m_itemHeight = qMax(0, extent / n - 1);
    } else {
        const int extent = m_frameWidth + 2 * m_border - 2 * (m_pageTurnSize + m_layoutSpacing + m_marginH);
        m_itemHeight = qMax(0, height() - 2 * m_marginV);
        ui->listWidget->setFixedSize(qMax(0, extent), m_itemHeight);
        m_itemWidth = qMax(0, extent / n - 1);
    }
}

// Reads the scenes again and goes back to the first page. The items are rebuilt, so rows that
// searchText had hidden are visible again.
void SceneListFrame::refresh()
{
    if (m_showItemNum < 1)
        return;
    applySizeRule();
    loadScenes(m_showItemNum);
}

// Hands the tile the address of the wall or output data that loadScenes read last, so a page turn
// reads neither again here.
void SceneListFrame::feedTile(MySceneItemWidget *tile, const SQLiteDB::SceneInfo &scene)
{
    if (isWall())
        tile->setWallInfo(m_wallId, &m_wall);
    else
        tile->setOutputs(m_wallId, &m_outputs);
    tile->setScene(m_wallType, m_wallId, scene.id);
}

// Empties the cached data before reading, so that nothing of the previous wall remains when no
// wall is set. The tables are chosen by wall type: type 1 reads the wall tables, any other type
// the matrix tables.
void SceneListFrame::loadScenes(int num)
{
    m_scenes.clear();
    std::memset(&m_wall, 0, sizeof(m_wall));
    m_outputs.clear();
    if (m_wallId >= 0) {
        if (isWall()) {
            SQLiteDB::WallSceneTable().Get_SceneInfo(m_wallId, m_scenes);
            // A nonzero result means the wall was not read, and clearing the record again discards
            // whatever the call may have written into it.
            if (SQLiteDB::WallTable().getOne(m_wallId, &m_wall) != 0)
                std::memset(&m_wall, 0, sizeof(m_wall));
        } else {
            SQLiteDB::MatrixSceneTable().Get_SceneInfo(m_wallId, m_scenes);
            SQLiteDB::MatrixOutputTable().getList(m_wallId, m_outputs);
        }
    }

    QListWidget *list = ui->listWidget;
    list->clear();
    // There are never more slots than scenes, so a short first page has no empty ones. Empty slots
    // arise only when showPage reaches a last page that is not full.
    const int count = qMin(num, m_scenes.size());
    for (int i = 0; i < count; ++i) {
        const SQLiteDB::SceneInfo &scene = m_scenes.at(i);
        // The holder starts without a parent and passes to the list in setItemWidget below. Tile
        // and label are its children and are deleted with it.
        auto *holder = new QWidget;
        auto *box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);

        auto *tile = new MySceneItemWidget(holder);
        feedTile(tile, scene);
        tile->setBgStyle(m_itemNormalBkColor, m_itemPressBkColor, m_itemNormalImagePath, m_itemPressImagePath);
        box->addWidget(tile, 1);

        auto *label = new MyQLabel(holder);
        label->setTextStyle(fieldText(scene.name), m_itemFontSize, m_itemBold, m_itemNormalColor, m_itemPressColor);
        label->setFixedHeight(m_labelHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        box->addWidget(label, 0);

        auto *item = new QListWidgetItem(list);
        item->setSizeHint(QSize(m_itemWidth, m_itemHeight));
        item->setTextAlignment(Qt::AlignCenter);
        // Stored as plain QObject pointers, a type QVariant already knows; tileOf and labelOf cast
        // them back.
        item->setData(TileRole, QVariant::fromValue(static_cast<QObject *>(tile)));
        item->setData(LabelRole, QVariant::fromValue(static_cast<QObject *>(label)));
        item->setData(SceneIdRole, scene.id);
        list->setItemWidget(item, holder);
    }

    m_currentPage = 0;
    // Rounded up: 12 scenes at 5 a page give 16 / 5 = 3 pages, and no scenes give 0.
    m_pageCount = (m_scenes.size() + num - 1) / num;
    ui->prevBtn->setPaintDisabled(1);
    ui->nextBtn->setPaintDisabled(m_pageCount >= 2 ? 0 : 1);
}

// Returns null when the item holds no tile, so callers test the result; labelOf behaves the same
// way.
MySceneItemWidget *SceneListFrame::tileOf(const QListWidgetItem *item)
{
    return qobject_cast<MySceneItemWidget *>(item->data(TileRole).value<QObject *>());
}

MyQLabel *SceneListFrame::labelOf(const QListWidgetItem *item)
{
    return qobject_cast<MyQLabel *>(item->data(LabelRole).value<QObject *>());
}

// Refills the existing slots from the cached scenes for m_currentPage, which the caller has
// already changed. Showing a slot again also undoes any hiding by an earlier search.
void SceneListFrame::showPage()
{
    QListWidget *list = ui->listWidget;
    for (int c = 0; c < list->count(); ++c) {
        QListWidgetItem *item = list->item(c);
        MyQLabel *label = labelOf(item);
        // With 12 scenes at 5 a page, slot 1 of page 2 is scene 11, the last one, and slots 2 to 4
        // are hidden.
        const int g = m_currentPage * m_showItemNum + c;
        if (g >= m_scenes.size()) {
            item->setHidden(true);
            // Without this the hidden slot would keep the id of a scene from the page before, and
            // a search could bring it back into view.
            item->setData(SceneIdRole, kNoScene);
            if (label)
                label->setLabelText(QString());
            continue;
        }
        const SQLiteDB::SceneInfo &scene = m_scenes.at(g);
        item->setHidden(false);
        if (MySceneItemWidget *tile = tileOf(item)) {
            feedTile(tile, scene);
            tile->updateRects();
        }
        item->setData(SceneIdRole, scene.id);
        if (label)
            label->setLabelText(fieldText(scene.name));
    }
}

void SceneListFrame::onNextBtnClicked()
{
    // The range is checked here and not left to the button's disabled look. With no scenes the
    // page count is 0, so 0 >= -1 returns at once.
    if (m_currentPage >= m_pageCount - 1)
        return;
    ++m_currentPage;
    showPage();
    if (m_currentPage > 0)
        ui->prevBtn->setPaintDisabled(0);
    if (m_currentPage >= m_pageCount - 1)
        ui->nextBtn->setPaintDisabled(1);
}

void SceneListFrame::onPrevBtnClicked()
{
    if (m_currentPage <= 0)
        return;
    --m_currentPage;
    showPage();
    if (m_currentPage == 0)
        ui->prevBtn->setPaintDisabled(1);
    // After a step back there is a page ahead again, so the next button is enabled.
    if (m_currentPage < m_pageCount - 1)
        ui->nextBtn->setPaintDisabled(0);
}

// Resizes the slots in place, so the current page and any rows hidden by a search stay as they
// are.
void SceneListFrame::resizeItems()
{
    applySizeRule();
    QListWidget *list = ui->listWidget;
    list->setSpacing(m_listSpacing);
    const QSize itemSize(m_itemWidth, m_itemHeight);
    for (int c = 0; c < list->count(); ++c) {
        QListWidgetItem *item = list->item(c);
        if (QWidget *holder = list->itemWidget(item))
            holder->resize(itemSize);
        // The list places its rows by the size hint, so it has to change together with the
        // holder's size.
        item->setSizeHint(itemSize);
    }
}

// Only remembers the text for lastSearch; the rows are filtered by searchText.
void SceneListFrame::onSearch(const QString &text)
{
    m_searchText = text;
}

void SceneListFrame::searchText(const QString &text)
{
    qDebug() << "SceneListFrame::searchText " << text;
    QListWidget *list = ui->listWidget;
    for (int c = 0; c < list->count(); ++c) {
        QListWidgetItem *item = list->item(c);
        // The slots past the last scene stay hidden: they hold no scene.
        if (item->data(SceneIdRole).toInt() == kNoScene) {
            item->setHidden(true);
            continue;
        }
        const MyQLabel *label = labelOf(item);
        // Matches against the text the label shows now. A row without a label counts as having an
        // empty name, so any search text hides it, while an empty search shows it.
        const QString name = label ? label->currentText() : QString();
        item->setHidden(!text.isEmpty() && !name.contains(text, Qt::CaseInsensitive));
    }
}

// Both values must be stored before the refresh, since loadScenes uses the type to choose the
// tables and the id to query them.
void SceneListFrame::onScreenChange(int wallType, int wallID)
{
    m_wallId = wallID;
    m_wallType = wallType;
    refresh();
}

void SceneListFrame::onUpdateScene()
{
    refresh();
}

void SceneListFrame::slotOnItemClicked() {}

// Announces at once, unlike a click in the list, which is queued. A receiver that reloads the list
// during the signal therefore deletes the item while the caller may still hold it.
void SceneListFrame::onItemClicked(QListWidgetItem *item)
{
    if (item)
        announce(m_wallId, item->data(SceneIdRole).toInt());
}

// Takes the wall id as an argument because a queued click must report the wall it was made on,
// even if m_wallId has changed since.
void SceneListFrame::announce(int wallId, int sceneId)
{
    // An empty slot of a last page holds no scene to preview or call.
    if (sceneId == kNoScene)
        return;
    emit signalScenePrevewShow(wallId, sceneId);
    qDebug() << "SceneListFrame::onItemClicked: " << sceneId;
}
