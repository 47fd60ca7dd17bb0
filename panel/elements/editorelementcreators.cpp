/*
 * Registers creators for editor buttons and the scene list, together with the functions that cut
 * their signal connections again. Plain buttons share one path: installButton fixes the widget
 * class, type, page slot and connection kind, createButton connects clicked to that slot, and
 * disconnectButton undoes that connection. The scene list and the single grid button have their
 * own pairs because they also listen to the page, and the scene list adds a function that applies
 * a new size. Some numbered feature actions call the same page slots directly.
 */
#include "panel/elements/editorelementcreators.h"

#include "app/commonstackedwidget.h"
#include "panel/elements/allgridsettingbutton.h"
#include "panel/elements/backgroundimagebutton.h"
#include "panel/elements/osdbutton.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"
#include "scenes/plansavebutton.h"
#include "scenes/planstopbutton.h"
#include "scenes/scenelistframe.h"
#include "scenes/scenesavebutton.h"
#include "walleditor/gridsettingbutton.h"

namespace {

// Fallbacks for the scene list, also used in place of values below 1.
constexpr int kDefaultItemsPerPage = 5;
constexpr int kDefaultPageTurnSize = 30;

// Button must derive from MyQButton, whose clicked signal is the one connected. With a queued
// connection the handler runs from the event loop, after the button has finished handling the
// click, so a pop-up opened by the slot does not run inside the button's event handler.
template <typename Button>
void createButton(PageWidget &page, const QJsonObject &element, ElementType type, void (PageWidget::*handler)(),
                  Qt::ConnectionType connection)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new Button(&page);
    PageWidget::applyButtonStyle(button, keys);
    QObject::connect(button, &MyQButton::clicked, &page, handler, connection);
    page.placeElement(button, type, keys);
}

// The handler is a template argument, so each instance has the signature setDisconnect takes and
// still knows which slot to cut. An entry whose widget is null or no MyQButton is skipped.
template <void (PageWidget::*handler)()>
void disconnectButton(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *button = qobject_cast<MyQButton *>(entry.widget))
        QObject::disconnect(button, &MyQButton::clicked, &page, handler);
}

void createSceneList(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    int perPage = PageKeyReader::numberOr(element, QStringLiteral("show_item_num"), kDefaultItemsPerPage);
    int turnSize = PageKeyReader::numberOr(element, QStringLiteral("page_turn_height"), kDefaultPageTurnSize);
    // Values below 1 are replaced rather than clamped to 1: 0 items become 5, and a turn height of
    // -3 becomes 30.
    if (perPage < 1)
        perPage = kDefaultItemsPerPage;
    if (turnSize < 1)
        turnSize = kDefaultPageTurnSize;
    StyleKeys item;
    StyleKeys prev;
    StyleKeys next;
    page.keyReader().readItemStyle(element, &item);
    page.keyReader().readPrevButtonStyle(element, &prev);
    page.keyReader().readNextButtonStyle(element, &next);

    // One element places two widgets: the container carries the position on the page, and the list
    // fills it from 0, 0. The disconnect and relayout functions are registered for the SceneList
    // type, so they work on the inner list.
    auto *container = new CommonStackedWidget(&page);
    container->setStyleSheet(QStringLiteral("background-color:transparent"));
    if (!keys.normalBkColor.isEmpty())
        container->setBgColor(keys.normalBkColor);
    container->setContentsMargins(0, 0, 0, 0);
    page.placeElement(container, ElementType::SceneListContainer, keys);

    auto *list = new SceneListFrame(container);
    list->setPageTurnHeight(turnSize);
    list->setItemStyle(item.normalColor, item.pressColor, item.normalBkColor, item.pressBkColor,
                       item.normalImagePath, item.pressImagePath, keys.fontSize, keys.bold);
    list->setGeometry(0, 0, keys.w, keys.h);
    list->setFixedSize(keys.w, keys.h);
    list->setDirection(keys.direction != 0 ? 1 : 0);
    list->setShowItemNum(perPage);
    list->setPrevButtonText(PageWidget::tr("上一页"), prev.normalColor, prev.pressColor);
    list->setPrevButtonBackground(prev.normalBkColor, prev.pressBkColor, prev.normalImagePath, prev.pressImagePath);
    list->setNextButtonText(PageWidget::tr("下一页"), next.normalColor, next.pressColor);
    list->setNextButtonBackground(next.normalBkColor, next.pressBkColor, next.normalImagePath, next.pressImagePath);
    container->addWidget(list);

    // Queued, so that the page shows the preview after the list has finished handling the event
    // behind the signal.
    QObject::connect(list, &SceneListFrame::signalScenePrevewShow, &page, &PageWidget::slotOnShowScenePreview,
                     Qt::QueuedConnection);
    QObject::connect(&page, &PageWidget::signalWallChange, list, &SceneListFrame::onScreenChange);
    QObject::connect(&page, &PageWidget::signalUpdateScene, list, &SceneListFrame::onUpdateScene);
    QObject::connect(&page, &PageWidget::signalSceneSearch, list, &SceneListFrame::onSearch);

    // The frame keeps the element's design geometry too, so that a turn of
    // the screen resizes it with its container.
    CommonKeys inner = keys;
    // The list's coordinates are relative to its container, which already stands at the element's
    // position; keeping x and y would count the offset twice.
    inner.x = 0;
    inner.y = 0;
    page.placeElement(list, ElementType::SceneList, inner, QString(), QStringLiteral("scenewidget"));
    // Set again after placeElement, so that the list ends at the container's origin whatever
    // position the placement gave it.
    list->setGeometry(0, 0, keys.w, keys.h);
}

void disconnectSceneList(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *list = qobject_cast<SceneListFrame *>(entry.widget)) {
        QObject::disconnect(list, &SceneListFrame::signalScenePrevewShow, &page,
                            &PageWidget::slotOnShowScenePreview);
        // A null signal and a null slot cut all connections from the page to the list, which
        // covers the three made in createSceneList.
        QObject::disconnect(&page, nullptr, list, nullptr);
    }
}

void relayoutSceneList(PageWidget &, const PageElementInfo &entry, const QRect &geometry)
{
    auto *list = qobject_cast<SceneListFrame *>(entry.widget);
    if (!list)
        return;
    // Only the size is taken over, as the container carries the position. setGeometry alone is
    // held to the former fixed size, so setFixedSize is what brings in the new one; the items are
    // resized last, against the final size.
    list->setGeometry(0, 0, geometry.width(), geometry.height());
    list->setFixedSize(geometry.width(), geometry.height());
    list->resizeItems();
}

void createGridSettingButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    GridLayoutKeys grid;
    // Set before the read, so that these values stand for whatever readGridLayout leaves
    // untouched.
    grid.standard = 1;
    grid.gridMode = 0;
    grid.row = 1;
    grid.col = 1;
    grid.tw = 1920;
    grid.th = 1080;
    grid.wallType = 0;
    page.keyReader().readGridLayout(element, &grid);
    QVector<MarkInfo> marks;
    page.keyReader().readMarkList(element, &marks);

    auto *button = new GridSettingButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    // The page reader and the button use different structs, so a new grid field has to be copied
    // here as well; the rectangles travel as a separate argument.
    GridSettingData data;
    data.grid_standard = grid.standard;
    data.grid_mode = grid.gridMode;
    data.grid_row = grid.row;
    data.grid_col = grid.col;
    data.grid_tw = grid.tw;
    data.grid_th = grid.th;
    data.wall_type = grid.wallType;
    button->setGridData(data, grid.rects);
    button->setMarkList(marks);
    // Wall changes go to the button and its grid setting comes back to the page, so
    // disconnectGridSettingButton has two connections to cut.
    QObject::connect(&page, &PageWidget::signalWallChange, button, &GridSettingButton::onWallChange);
    QObject::connect(button, &GridSettingButton::signalGridModeSetting, &page, &PageWidget::slotOnSetWallGrid);
    page.placeElement(button, ElementType::GridSettingButton, keys);
}

void disconnectGridSettingButton(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *button = qobject_cast<GridSettingButton *>(entry.widget)) {
        QObject::disconnect(&page, &PageWidget::signalWallChange, button, &GridSettingButton::onWallChange);
        QObject::disconnect(button, &GridSettingButton::signalGridModeSetting, &page,
                            &PageWidget::slotOnSetWallGrid);
    }
}

// The creator and the disconnect function get the same handler argument, so the two cannot name
// different slots.
template <typename Button, ElementType type, void (PageWidget::*handler)(), Qt::ConnectionType connection>
void installButton(PageCreatorTable &table)
{
    table.setCreator(type, [](PageWidget &page, const QJsonObject &element) {
        createButton<Button>(page, element, type, handler, connection);
    });
    table.setDisconnect(int(type), disconnectButton<handler>);
}

} // namespace

void EditorElementCreators::install(PageCreatorTable &table)
{
    installButton<SceneSaveButton, ElementType::SceneSaveButton, &PageWidget::slotOnSceneSaveButtonClick,
                  Qt::QueuedConnection>(table);
    installButton<PlanSaveButton, ElementType::PlanSaveButton, &PageWidget::slotOnPlanSaveButtonClick,
                  Qt::QueuedConnection>(table);
    // The one plain button with an automatic connection: as button and page share a thread, its
    // slot runs directly within the click.
    installButton<PlanStopButton, ElementType::PlanStopButton, &PageWidget::slotOnPlanStopButtonClick,
                  Qt::AutoConnection>(table);
    table.setCreator(ElementType::SceneList, createSceneList);
    table.setDisconnect(int(ElementType::SceneList), disconnectSceneList);
    table.setRelayout(int(ElementType::SceneList), relayoutSceneList);

    installButton<OSDButton, ElementType::OSDButton, &PageWidget::slotOnOSDButtonClick, Qt::QueuedConnection>(table);
    installButton<BackgroundImageButton, ElementType::BackgroundImageButton,
                  &PageWidget::slotOnBackgroundImageButtonClick, Qt::QueuedConnection>(table);

    table.setCreator(ElementType::GridSettingButton, createGridSettingButton);
    table.setDisconnect(int(ElementType::GridSettingButton), disconnectGridSettingButton);
    installButton<AllGridSettingButton, ElementType::AllGridSettingButton,
                  &PageWidget::slotOnAllGridSettingButtonClick, Qt::QueuedConnection>(table);

    // The feature buttons that open these pop-ups.
    PageWidget::setFeatureAction(5, [](PageWidget &page) { page.slotOnSceneSaveButtonClick(); });
    // Feature actions are set on the PageWidget class, not in the table; the page is passed in at
    // each call, and its slot runs at once instead of through a queued connection.
    PageWidget::setFeatureAction(6, [](PageWidget &page) { page.slotOnPlanSaveButtonClick(); });
    PageWidget::setFeatureAction(8, [](PageWidget &page) { page.slotOnOSDButtonClick(); });
    PageWidget::setFeatureAction(9, [](PageWidget &page) { page.slotOnBackgroundImageButtonClick(); });
    PageWidget::setFeatureAction(14, [](PageWidget &page) { page.slotOnAllGridSettingButtonClick(); });
}
