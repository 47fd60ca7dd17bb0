/*
 * Builds a page's source tab, search box and source-mode buttons from their JSON elements, and
 * registers how they are created, disconnected and resized. The creators read their keys, fill in
 * a default font size, style the widget, connect it to the page and hand it over through
 * placeElement. Search box and source tab do not know each other: the page's signalSourceSearch
 * carries the search from one to the other. The preview frame and the group tree are children of
 * the stack, yet they get page entries of their own, and install gives them disconnect and
 * relayout handlers under their own types.
 */
#include "panel/elements/sourceelementcreators.h"

#include "app/globaldata.h"
#include "app/searchwidget.h"
#include "panel/elements/previewframe.h"
#include "panel/elements/previewpager.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"
#include "sources/sourcemodebutton.h"
#include "sources/sourcestackedwidget.h"
#include "sources/srcgrouplistwidget.h"

namespace {

int defaultFontSize()
{
    return int(GlobalData::getInstance()->m_defaultFontSize);
}

void createSourceTab(PageWidget &page, const QJsonObject &element)
{
    CommonKeys keys = page.readCommonKeys(element);
    const int classify = PageKeyReader::numberOr(element, QStringLiteral("classify_index"), 0);
    // An absent count or height reaches PreviewPager as 0, so the pager and not this function
    // decides what a missing key means.
    const int perPage = PreviewPager::tilesPerPageFromKey(PageKeyReader::numberOr(element, QStringLiteral("show_item_num"), 0));
    const int turnSize = PreviewPager::pageTurnSizeFromKey(PageKeyReader::numberOr(element, QStringLiteral("page_turn_height"), 0));
    StyleKeys prev;
    StyleKeys next;
    page.keyReader().readPrevButtonStyle(element, &prev);
    page.keyReader().readNextButtonStyle(element, &next);
    // Sizes below 1 are replaced: 0 and -3 give the program's default, 12 stays 12. This has to
    // happen before the frame and the tree take their fonts from keys.
    if (keys.fontSize < 1)
        keys.fontSize = defaultFontSize();

    auto *stack = new SourceStackedWidget(&page);
    QObject::connect(&page, &PageWidget::signalSourceSearch, stack, &SourceStackedWidget::onSearch);
    QObject::connect(&page, &PageWidget::signalPageTurn, stack, &SourceStackedWidget::onChnageIndex);
    stack->setStyleSheet(QStringLiteral("background-color:transparent"));
    if (!keys.normalBkColor.isEmpty())
        stack->setBgColor(keys.normalBkColor);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setProperty("classify_index", classify);

    auto *frame = new PreviewFrame(stack);
    frame->setObjectName(QStringLiteral("previewFrame"));
    frame->setItemTextStyle(keys.normalColor, keys.pressColor, keys.fontSize, keys.bold);
    frame->setPageTurnHeight(turnSize);
    frame->setFrameSize(keys.w, keys.h);
    frame->setDirection(keys.direction);
    frame->setPlaceId(page.placeId());
    frame->setShowItemNum(perPage);
    frame->setPrevBtnTextStyle(QString(), prev.normalColor, prev.pressColor);
    frame->setPrevBtnBgStyle(prev.normalBkColor, prev.pressBkColor, prev.normalImagePath, prev.pressImagePath);
    frame->setNextBtnTextStyle(QString(), next.normalColor, next.pressColor);
    frame->setNextBtnBgStyle(next.normalBkColor, next.pressBkColor, next.normalImagePath, next.pressImagePath);
    stack->addWidget(frame);
    // Drags and double clicks in the preview list are reported to the page, not to the stack,
    // because the page is what links this tab to its other elements.
    QObject::connect(frame, &PreviewFrame::dragStart, &page, &PageWidget::slotOnSignalDragStart);
    QObject::connect(frame, &PreviewFrame::dragEnd, &page, &PageWidget::slotOnSignalDragEnd);
    QObject::connect(frame, &PreviewFrame::signalDoubleClick, &page, &PageWidget::slotOnShowSourcePreview);

    auto *tree = new SrcGroupListWidget(stack);
    QObject::connect(tree, &SrcGroupListWidget::signalRightMenu, &page, &PageWidget::slotOnSourceRightMenu);
    // Place and font are set ahead of initSourceTree, so the tree already has them when it is
    // built.
    tree->setPlaceId(page.placeId());
    tree->setObjectName(QStringLiteral("srcGroupWidget"));
    tree->setItemFont(keys.fontSize, keys.bold != 0);
    tree->initSourceTree();
    stack->addWidget(tree);

    // The stack is placed before its two children are registered. Their entries copy its object
    // name, which this function does not set itself, so the copies have to be made after any
    // naming done in placeElement.
    page.placeElement(stack, ElementType::SourceTab, keys);
    PageElementInfo frameEntry;
    frameEntry.widget = frame;
    frameEntry.type = int(ElementType::PreviewFrame);
    frameEntry.name = frame->objectName();
    frameEntry.pageName = stack->objectName();
    // The frame was not placed through placeElement, so it needs this call to become known to the
    // page; the same holds for the tree below.
    page.registerElement(frameEntry);
    PageElementInfo treeEntry;
    treeEntry.widget = tree;
    treeEntry.type = int(ElementType::SourceGroup);
    treeEntry.name = tree->objectName();
    treeEntry.pageName = stack->objectName();
    page.registerElement(treeEntry);
}

// The frame follows its stack's new size; it has no design geometry of its
// own.
void relayoutPreviewFrame(PageWidget &, const PageElementInfo &entry, const QRect &)
{
    auto *frame = qobject_cast<PreviewFrame *>(entry.widget);
    if (!frame || !frame->parentWidget())
        return;
    // The size comes from the parent as it is now and the passed rectangle is ignored, so the
    // stack must have been resized before this runs. A parent of 400 by 300 gives a frame of 400
    // by 300.
    const QSize size = frame->parentWidget()->size();
    frame->setFrameSize(size.width(), size.height());
    // Has to follow setFrameSize, so that the items are worked out against the new frame size and
    // not the previous one.
    frame->updateItemSize();
}

// Fills the parent as the preview frame does and also ignores the rectangle. Only the size
// changes, the position stays, and an entry with no widget or no parent is left alone.
void relayoutTree(PageWidget &, const PageElementInfo &entry, const QRect &)
{
    if (QWidget *tree = entry.widget)
        if (tree->parentWidget())
            tree->resize(tree->parentWidget()->size());
}

void createSearchWidget(PageWidget &page, const QJsonObject &element)
{
    CommonKeys keys = page.readCommonKeys(element);
    SearchStyleKeys search;
    page.keyReader().readSearchStyle(element, &search);
    if (keys.fontSize < 1)
        keys.fontSize = defaultFontSize();
    auto *widget = new SearchWidget(&page);
    // A signal connected to a signal: the page emits the search again for whoever listens. Since
    // both ends know only the page, the search box and the source tab can be created in either
    // order.
    QObject::connect(widget, &SearchWidget::signalSearch, &page, &PageWidget::signalSourceSearch);
    widget->setBtnPosition(search.layoutDirection);
    widget->setBtnWidth(search.btnW);
    widget->setBtnTextStyle(search.btnText, keys.fontSize, keys.bold, search.btn.normalColor, search.btn.pressColor);
    widget->setBtnBgStyle(search.btn.normalBkColor, search.btn.pressBkColor, search.btn.normalImagePath,
                          search.btn.pressImagePath);
    page.placeElement(widget, ElementType::SearchWidget, keys, search.ref, QStringLiteral("SearchWidget"));
}

// Undoes the one connection made in createSearchWidget; another connection added there needs its
// own disconnect here. The cast gives null for a null widget or one of another class, and such an
// entry is skipped.
void disconnectSearchWidget(PageWidget &page, const PageElementInfo &entry)
{
    if (auto *widget = qobject_cast<SearchWidget *>(entry.widget))
        QObject::disconnect(widget, &SearchWidget::signalSearch, &page, &PageWidget::signalSourceSearch);
}

void createSourceModeButton(PageWidget &page, const QJsonObject &element)
{
    CommonKeys keys = page.readCommonKeys(element);
    const int groupId = PageKeyReader::numberOr(element, QStringLiteral("m_group_id"), 0);
    const int mode = PageKeyReader::numberOr(element, QStringLiteral("source_mode"), 0);
    if (keys.fontSize < 1)
        keys.fontSize = defaultFontSize();
    auto *button = new SourceModeButton(&page);
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    // Any direction above 0 switches wrapping on, so 2 gives 1, while 0 and negative values give
    // 0.
    button->setWordWrap(keys.direction > 0 ? 1 : 0);
    button->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
    button->setGroupId(groupId);
    button->setSourceMode(mode);
    QObject::connect(&page, &PageWidget::signalGetSourceModeData, button, &SourceModeButton::onGetSourceModeData);
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotSourceModeSelect);
    page.placeElement(button, ElementType::SourceModeButton, keys);
}

void disconnectSourceModeButton(PageWidget &page, const PageElementInfo &entry)
{
    if (QWidget *button = entry.widget) {
        // A null signal and a null slot match everything, so these two calls drop all connections
        // between the page and this button, in both directions. Connections added to the creator
        // later are covered without a change here.
        QObject::disconnect(&page, nullptr, button, nullptr);
        QObject::disconnect(button, nullptr, &page, nullptr);
    }
}

} // namespace

void SourceElementCreators::install(PageCreatorTable &table)
{
    table.setCreator(ElementType::SourceTab, createSourceTab);
    table.setDisconnect(int(ElementType::SourceTab), PageCreatorTable::disconnectBothWays);
    // PreviewFrame and SourceGroup have no creator in this table setup because createSourceTab
    // makes both widgets. They are listed for disconnecting and relayout only, under the type
    // numbers written into their entries.
    table.setDisconnect(int(ElementType::PreviewFrame), PageCreatorTable::disconnectBothWays);
    table.setDisconnect(int(ElementType::SourceGroup), PageCreatorTable::disconnectBothWays);
    table.setRelayout(int(ElementType::PreviewFrame), relayoutPreviewFrame);
    table.setRelayout(int(ElementType::SourceGroup), relayoutTree);
    table.setCreator(ElementType::SearchWidget, createSearchWidget);
    table.setDisconnect(int(ElementType::SearchWidget), disconnectSearchWidget);
    table.setCreator(ElementType::SourceModeButton, createSourceModeButton);
    table.setDisconnect(int(ElementType::SourceModeButton), disconnectSourceModeButton);
}
