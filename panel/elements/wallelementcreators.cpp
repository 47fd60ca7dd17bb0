/*
 * Builds the wall stack, the wall button list and the wall's action buttons, and registers how
 * they are created, disconnected and, for the list, laid out again. The page sits in the middle:
 * clicks and wall choices go to page slots, page signals carry commands to the wall stack, and the
 * stack's own signals bring the state of the shown wall back. The creators therefore need no
 * pointers to each other's widgets. The plain action buttons share a creator template and a
 * disconnect template, and both must be given the same page slot for a type.
 */
#include "panel/elements/wallelementcreators.h"

#include "app/globaldata.h"
#include "app/totopbutton.h"
#include "panel/elements/allfullbutton.h"
#include "panel/elements/cleanallmatrixbutton.h"
#include "panel/elements/cleanbutton.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"
#include "walleditor/screenbuttonlistframe.h"

namespace {

// Used both for an absent key and for a value below 1.
constexpr int kDefaultItemsPerPage = 5;
constexpr int kDefaultPageTurnSize = 30;

void createVirWall(PageWidget &page, const QJsonObject &element)
{
    const int classify = PageKeyReader::numberOr(element, QStringLiteral("classify_index"), 0);
    const CommonKeys keys = page.readCommonKeys(element);
    auto *stack = new MyWallStackedWidget(&page);
    // The stack receives the whole JSON element besides the values read here, so keys this
    // function ignores can still matter to it.
    stack->setElement(element);
    stack->setBackground(keys.normalBkColor, keys.normalImagePath);
    stack->setClassifyIndex(classify);

    // The page's wall commands, without a wall: the stack adds the one it
    // shows.
    QObject::connect(&page, &PageWidget::signalWallChange, stack, &MyWallStackedWidget::slotOnCurrentChanged);
    // A further wall command needs its own line in this group. disconnectVirWall needs no change
    // for it, since it works on the pair of objects and not on single signals.
    QObject::connect(&page, &PageWidget::signalSetMatrixDiv, stack, &MyWallStackedWidget::slotOnSetMatixDiv);
    QObject::connect(&page, &PageWidget::signalSetMatrixNext, stack, &MyWallStackedWidget::slotOnSetMatrixNext);
    QObject::connect(&page, &PageWidget::signalCleanScreen, stack, &MyWallStackedWidget::slotOnCleanScreen);
    QObject::connect(&page, &PageWidget::signalToTop, stack, &MyWallStackedWidget::slotOnToTop);
    QObject::connect(&page, &PageWidget::signalCleanAllScreen, stack, &MyWallStackedWidget::slotOnCleanAllScreen);
    QObject::connect(&page, &PageWidget::signalOpenFullScreen, stack,
                     &MyWallStackedWidget::slotOnOpenAllFullScreen);
    QObject::connect(&page, &PageWidget::signalHideAllScreen, stack, &MyWallStackedWidget::slotOnHideAllScreen);
    QObject::connect(&page, &PageWidget::signalSetWallGrid, stack, &MyWallStackedWidget::slotOnSetWallGrid);
    QObject::connect(&page, &PageWidget::signalOpenAudio, stack, &MyWallStackedWidget::slotOnOpenAudio);
    QObject::connect(&page, &PageWidget::signalAudioChange, stack, &MyWallStackedWidget::slotOnAudioChange);
    QObject::connect(&page, &PageWidget::signalAudioModeChange, stack, &MyWallStackedWidget::slotOnAudioModeChange);
    QObject::connect(&page, &PageWidget::signalFreeOpenModeChange, stack,
                     &MyWallStackedWidget::slotOnFreeOpenModeChange);
    QObject::connect(&page, &PageWidget::signalOpenOverlayModeChange, stack,
                     &MyWallStackedWidget::slotOnOpenOverlayModeChange);
    QObject::connect(&page, &PageWidget::signalOpenWindowKvmModeChange, stack,
                     &MyWallStackedWidget::slotOnOpenWindowKvmModeChange);
    // The member-pointer form lets the compiler check each pair, so a signal whose parameters no
    // longer suit its slot stops the build instead of failing when the page is created.
    QObject::connect(&page, &PageWidget::signalAddWindow, stack, &MyWallStackedWidget::slotOnAddWindow);
    QObject::connect(&page, &PageWidget::signalSetBackground, stack, &MyWallStackedWidget::slotOnSetBackground);
    QObject::connect(&page, &PageWidget::signalClearBackground, stack, &MyWallStackedWidget::slotOnClearBackground);
    QObject::connect(&page, &PageWidget::signalCallScene, stack, &MyWallStackedWidget::slotOnCallScene);
    QObject::connect(&page, &PageWidget::signalStopPollScenes, stack, &MyWallStackedWidget::slotOnStopPollScene);
    QObject::connect(&page, &PageWidget::signalApplyScene, stack, &MyWallStackedWidget::slotOnApplyScene);
    QObject::connect(&page, &PageWidget::signalSaveScene, stack, &MyWallStackedWidget::slotOnSaveScene);
    QObject::connect(&page, &PageWidget::signalDeleteScene, stack, &MyWallStackedWidget::slotOnDeleteScene);
    QObject::connect(&page, &PageWidget::signalApplyPlan, stack, &MyWallStackedWidget::slotOnApplyPlan);
    QObject::connect(&page, &PageWidget::signalSignalDragEnd, stack, &MyWallStackedWidget::slotOnDragSignalEnd);
    QObject::connect(&page, &PageWidget::signalCallPreLayout, stack, &MyWallStackedWidget::slotOnCallPreLayout);
    QObject::connect(&page, &PageWidget::signalPreLayoutSelect, stack, &MyWallStackedWidget::slotOnPreLayoutSelect);

    // The shown wall's state, back to the page.
    QObject::connect(stack, &MyWallStackedWidget::signalGetCurrentNode, &page, &PageWidget::slotGetCurrentNode);
    QObject::connect(stack, &MyWallStackedWidget::signalGetAudioModeData, &page, &PageWidget::slotAudioModeData);
    QObject::connect(stack, &MyWallStackedWidget::signalGetFreeOpenModeData, &page,
                     &PageWidget::slotFreeOpenModeData);
    QObject::connect(stack, &MyWallStackedWidget::signalGetOpenOverlayModeData, &page,
                     &PageWidget::slotOpenOverlayModeData);
    QObject::connect(stack, &MyWallStackedWidget::signalGetOpenWindowKvmModeData, &page,
                     &PageWidget::slotOpenWindowKvmModeData);
    QObject::connect(stack, &MyWallStackedWidget::signalGetAudioData, &page, &PageWidget::slotAudioData);
    QObject::connect(stack, &MyWallStackedWidget::signalGetPreLayoutData, &page, &PageWidget::slotGetPreLayoutData);

    // Placed after the connections are made, so state that the stack reports during placement
    // already reaches the page.
    page.placeElement(stack, ElementType::VirWall, keys);
}

void disconnectVirWall(PageWidget &page, const PageElementInfo &entry)
{
    if (QWidget *stack = entry.widget) {
        // Null for signal and slot matches everything: the first call drops the page's commands to
        // the stack, the second the stack's reports to the page. Connections that either has with
        // other objects stay, and the widget is not deleted.
        QObject::disconnect(&page, nullptr, stack, nullptr);
        QObject::disconnect(stack, nullptr, &page, nullptr);
    }
}

void createScreenbuttongroup(PageWidget &page, const QJsonObject &element)
{
    CommonKeys keys = page.readCommonKeys(element);
    const int classify = PageKeyReader::numberOr(element, QStringLiteral("classify_index"), 0);
    int perPage = PageKeyReader::numberOr(element, QStringLiteral("show_item_num"), kDefaultItemsPerPage);
    int turnSize = PageKeyReader::numberOr(element, QStringLiteral("page_turn_height"), kDefaultPageTurnSize);
    const QString wallIds = PageKeyReader::textOf(element, QStringLiteral("wall_ids"));
    const QString ref = PageKeyReader::textOf(element, QStringLiteral("ref"));
    StyleKeys prev;
    StyleKeys next;
    StyleKeys item;
    page.keyReader().readPrevButtonStyle(element, &prev);
    page.keyReader().readNextButtonStyle(element, &next);
    page.keyReader().readItemStyle(element, &item);
    // Comes before setButtonStyle, which takes the font size from keys; a size below 1 would
    // otherwise reach the buttons.
    if (keys.fontSize < 1)
        keys.fontSize = int(GlobalData::getInstance()->m_defaultFontSize);
    // An element that states 0 or a negative number still gets the default: show_item_num of -2
    // becomes 5 while 3 stays 3, and page_turn_height of 0 becomes 30. Without this, loadPlace
    // could be asked for pages that hold no button.
    if (perPage < 1)
        perPage = kDefaultItemsPerPage;
    if (turnSize < 1)
        turnSize = kDefaultPageTurnSize;

    auto *list = new ScreenButtonListFrame(&page);
    // The same name is passed to placeElement at the end, so change both together.
    list->setObjectName(QStringLiteral("ScreenButtonListGroup"));
    list->setGeometry(keys.rect());
    // The frame size is set apart from the widget's geometry, here and again in
    // relayoutScreenbuttongroup; the two have to agree.
    list->setFrameSize(keys.w, keys.h);
    list->setTurnButtonSize(turnSize);
    list->m_classify = classify;
    list->setPrevBtnTextStyle(QString(), prev.normalColor, prev.pressColor);
    list->setPrevBtnBgStyle(prev.normalBkColor, prev.pressBkColor, prev.normalImagePath, prev.pressImagePath);
    list->setNextBtnTextStyle(QString(), next.normalColor, next.pressColor);
    list->setNextBtnBgStyle(next.normalBkColor, next.pressBkColor, next.normalImagePath, next.pressImagePath);
    list->setButtonStyle(keys.fontSize, keys.bold, item.normalColor, item.pressColor, item.normalBkColor,
                         item.pressBkColor, item.normalImagePath, item.pressImagePath);
    // Without a colour in the element the list keeps its own background instead of being given an
    // empty one.
    if (!keys.normalBkColor.isEmpty())
        list->setBackgroundColor(keys.normalBkColor);
    // Fixed for this list; the element's direction key is not consulted.
    list->setOrientation(0);
    list->setWallIds(wallIds);
    // Loads last, when sizes, styles, classify value and wall ids are all set. A setting moved
    // below this call would come too late for anything loadPlace builds from it.
    list->loadPlace(page.placeId(), perPage);
    // Connected after loading, so a selection signalled while the list fills does not switch the
    // page's wall; only later choices reach slotOnWallChange.
    QObject::connect(list, &ScreenButtonListFrame::signalsSelWall, &page, &PageWidget::slotOnWallChange);

    page.placeElement(list, ElementType::Screenbuttongroup, keys, ref, QStringLiteral("ScreenButtonListGroup"));
}

// Removes the single connection made by the creator. An entry with a null widget or one of another
// class is skipped by the cast.
void disconnectScreenbuttongroup(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *list = qobject_cast<ScreenButtonListFrame *>(entry.widget))
        QObject::disconnect(list, &ScreenButtonListFrame::signalsSelWall, &page, &PageWidget::slotOnWallChange);
}

// Unlike the preview frame, the list is placed on the page itself, so it takes the rectangle it is
// given. For 300 by 60 at position 10, 20 it moves there, gets a frame of 300 by 60, and then
// updates its items, which must come last to see the new size.
void relayoutScreenbuttongroup(PageWidget &, const PageElementInfo &entry, const QRect &geometry)
{
    auto *list = qobject_cast<ScreenButtonListFrame *>(entry.widget);
    if (!list)
        return;
    list->setGeometry(geometry);
    list->setFrameSize(geometry.width(), geometry.height());
    list->updateItemSize();
}

// Button must derive from MyQButton and take its parent in the constructor, and handler must be a
// page member without parameters. The type given here goes into the page's entry, so it has to be
// the one the creator is registered under.
template <typename Button>
void createActionButton(PageWidget &page, const QJsonObject &element, ElementType type, void (PageWidget::*handler)())
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new Button(&page);
    PageWidget::applyButtonStyle(button, keys);
    QObject::connect(button, &MyQButton::clicked, &page, handler);
    page.placeElement(button, type, keys);
}

// The slot is a template argument because a disconnect function receives only the page and the
// entry. Each slot thus gets a plain function of its own that the table can store, and it removes
// the click connection to that slot alone.
template <void (PageWidget::*handler)()>
void disconnectButton(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *button = qobject_cast<MyQButton *>(entry.widget))
        QObject::disconnect(button, &MyQButton::clicked, &page, handler);
}

// Written out instead of using createActionButton because the button also carries to_top, which is
// stored before the click is connected. An absent key gives 0. The connection has the same form as
// the others, so disconnectButton still serves for undoing it.
void createToTopButton(PageWidget &page, const QJsonObject &element)
{
    const int toTop = PageKeyReader::numberOr(element, QStringLiteral("to_top"), 0);
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new ToTopButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    button->m_toTop = toTop;
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnToTopButtonClick);
    page.placeElement(button, ElementType::ToTopButton, keys);
}

} // namespace

void WallElementCreators::install(PageCreatorTable &table)
{
    table.setCreator(ElementType::VirWall, createVirWall);
    table.setDisconnect(int(ElementType::VirWall), disconnectVirWall);
    table.setCreator(ElementType::Screenbuttongroup, createScreenbuttongroup);
    table.setDisconnect(int(ElementType::Screenbuttongroup), disconnectScreenbuttongroup);
    // The list is the one type here with its own relayout handler, because its inner frame and
    // items have to follow the new size as well.
    table.setRelayout(int(ElementType::Screenbuttongroup), relayoutScreenbuttongroup);

    // The lambda fixes button class, type and slot, which leaves the page and the element as the
    // creator's parameters. A new action button needs such a lambda and a disconnectButton line
    // with the same slot; with a different slot, the disconnect would match nothing and clicks
    // would still reach the page.
    table.setCreator(ElementType::CleanButton, [](PageWidget &page, const QJsonObject &element) {
        createActionButton<CleanButton>(page, element, ElementType::CleanButton, &PageWidget::slotOnCleanButtonClick);
    });
    table.setDisconnect(int(ElementType::CleanButton), disconnectButton<&PageWidget::slotOnCleanButtonClick>);
    table.setCreator(ElementType::CleanAllMatrixButton, [](PageWidget &page, const QJsonObject &element) {
        createActionButton<CleanAllMatrixButton>(page, element, ElementType::CleanAllMatrixButton,
                                                 &PageWidget::slotOnCleanAllButtonClick);
    });
    table.setDisconnect(int(ElementType::CleanAllMatrixButton),
                        disconnectButton<&PageWidget::slotOnCleanAllButtonClick>);
    table.setCreator(ElementType::AllFullButton, [](PageWidget &page, const QJsonObject &element) {
        createActionButton<AllFullButton>(page, element, ElementType::AllFullButton,
                                          &PageWidget::slotOnAllFullButtonClick);
    });
    table.setDisconnect(int(ElementType::AllFullButton), disconnectButton<&PageWidget::slotOnAllFullButtonClick>);
    table.setCreator(ElementType::ToTopButton, createToTopButton);
    table.setDisconnect(int(ElementType::ToTopButton), disconnectButton<&PageWidget::slotOnToTopButtonClick>);
}
