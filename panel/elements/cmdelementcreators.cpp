/*
 * Builds the command and matrix elements of a page from their JSON descriptions. A creator reads
 * the common keys, fills a new widget with its lists and settings, places it on the page and then
 * connects its signals. Stored state is put on the widget before those connections exist, so
 * restoring it does not call the page's handlers through them. Elements that follow feedback join
 * it as their last step, when they are complete. Each widget is created with the page as its
 * parent, so nothing is deleted here.
 */
#include "panel/elements/cmdelementcreators.h"

#include <QDebug>

#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "panel/commands/cmdlistreader.h"
#include "panel/elements/cmdbutton.h"
#include "panel/elements/cmdprogress.h"
#include "panel/elements/cmdrelativebutton.h"
#include "panel/elements/cmdstatusbutton.h"
#include "panel/elements/matrixbutton.h"
#include "panel/elements/matrixpagebutton.h"
#include "panel/feedback/feedbackreader.h"
#include "panel/feedbackmanager.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"
#include "walleditor/shownumbutton.h"

namespace CmdElementCreators {

namespace {

// The fallback goes in before the read, so it is the result whenever readNumber leaves value
// untouched.
int number(const QJsonObject &element, const char *key, int fallback)
{
    int value = fallback;
    PageKeyReader::readNumber(element, QString::fromLatin1(key), &value);
    return value;
}

// The result is empty when readText leaves value untouched, so callers cannot tell that case from
// a text that is really empty.
QString text(const QJsonObject &element, const char *key)
{
    QString value;
    PageKeyReader::readText(element, QString::fromLatin1(key), &value);
    return value;
}

// The matrix division and page buttons pass false, so setPressText is not called for them.
void styleButton(MyQButton *button, const CommonKeys &keys, bool pressText)
{
    PageWidget::applyButtonStyle(button, keys);
    if (pressText)
        button->setPressText(keys.pressText);
}

// The group id of a button's stored selection: "m_group_id" unless the
// button is self-locking (or says "self_locking" at all, negative making it
// plain).
struct LockingKeys
{
    // 1 or more makes the button self-locking; 0 and negative values do not, but only 0 lets the
    // group id be read.
    int selfLocking = 0;
    // Also part of the key under which the creators look up a stored selection, so a self-locking
    // button is looked up under group 0.
    int groupId = 0;
};

LockingKeys readLocking(const QJsonObject &element)
{
    LockingKeys keys;
    keys.selfLocking = number(element, "self_locking", 0);
    // With "m_group_id" 3, a "self_locking" of 0 gives group 3, while 1 or -1 leaves the group at
    // 0.
    if (keys.selfLocking == 0)
        keys.groupId = number(element, "m_group_id", 0);
    return keys;
}

template <class Button>
void applyLocking(Button *button, const LockingKeys &locking)
{
    // Exactly one setter is called: -1 ends in setGroupId(0), 0 in setGroupId with the group that
    // was read, and 2 in setSelfLocking(2).
    if (locking.selfLocking < 1)
        button->setGroupId(locking.groupId);
    else
        button->setSelfLocking(locking.selfLocking);
}

// Element needs an onFeedBackByteArray slot and a feedbackGate(). Callers set the binding first,
// so the gate starts with its binding in place.
template <class Element>
void followFeedback(Element *element)
{
    // The element is the receiver, so Qt drops the connection when the element is destroyed and
    // the manager, which serves many elements, does not call a deleted one.
    QObject::connect(FeedBackManager::getInstance(), &FeedBackManager::signalFeedBackByteArray, element,
                     &Element::onFeedBackByteArray);
    // Started after connecting, so an answer that follows the start finds the slot already
    // listening.
    element->feedbackGate()->start();
}

// What a command button is built from on a page and on a pop-up alike: its
// lists, group or self-locking, style and place. The feedback binding is
// the caller's.
template <class Button>
Button *buildCmdButton(PageWidget &page, const QJsonObject &element, const CommonKeys &keys,
                       const LockingKeys &locking, ElementType type)
{
    CmdMessageList onList, offList;
    readCmdLists(element, onList, offList);
    auto *button = new Button(&page);
    button->setOnCmdList(onList);
    button->setOffCmdList(offList);
    applyLocking(button, locking);
    styleButton(button, keys, true);
    page.placeElement(button, type, keys);
    return button;
}

// A command switch's lists, colours and texts (always replaced: a switch
// without texts shows none), placed.
CmdStatusButton *buildCmdStatusButton(PageWidget &page, const QJsonObject &element, const CommonKeys &keys)
{
    CmdMessageList onList, offList;
    readCmdLists(element, onList, offList);
    auto *button = new CmdStatusButton(&page);
    button->setOnCmdList(onList);
    button->setOffCmdList(offList);
    // All eight arguments are strings, so the compiler accepts a swapped pair: keep the on value
    // before the off value throughout. The common text key serves as the on text and "off_text" as
    // its counterpart.
    button->setColors(text(element, "bgOnColor"), text(element, "bgOffColor"), text(element, "sliderOnColor"),
                      text(element, "sliderOffColor"), text(element, "textOnColor"), text(element, "textOffColor"),
                      keys.text, text(element, "off_text"));
    page.placeElement(button, ElementType::CmdStatusButton, keys);
    return button;
}

} // namespace

FeedBackBinding readFeedback(const QJsonObject &element)
{
    FeedBackBinding binding;
    readFeedBack(element, &binding);
    return binding;
}

// The two pop-up creators are left out of the table; these entries give the variants that use
// feedback and stored state.
void addTo(PageCreatorTable &table)
{
    table.setCreator(ElementType::CmdButton, createCmdButton);
    table.setCreator(ElementType::CmdRelativeButton, createCmdRelativeButton);
    table.setCreator(ElementType::CmdStatusButton, createCmdStatusButton);
    table.setCreator(ElementType::CmdProgress, createCmdProgress);
    table.setCreator(ElementType::MatrixButton, createMatrixButton);
    table.setCreator(ElementType::MatrixDivBtn, createMatrixDivBtn);
    table.setCreator(ElementType::MatrixPageBtn, createMatrixPageBtn);
}

void createCmdButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    const LockingKeys locking = readLocking(element);
    auto *button = buildCmdButton<CmdButton>(page, element, keys, locking, ElementType::CmdButton);
    button->setFeedBackInfo(readFeedback(element));
    // Page file, group and name together find the stored value, and only one above 0 selects the
    // button. onSelect changes the look without sending the on list, which onSelectStatusChange
    // would do, so opening a page does not repeat a command.
    if (UIData::getInstance()->getThirdPartyData(page.pageFileName(), locking.groupId, keys.name) > 0)
        button->onSelect(true);
    QObject::connect(button, &QPushButton::clicked, &page, &PageWidget::slotCmdButtonSelect);
    followFeedback(button);
}

void createCmdRelativeButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    const LockingKeys locking = readLocking(element);
    auto *button = buildCmdButton<CmdRelativeButton>(page, element, keys, locking, ElementType::CmdRelativeButton);
    button->setFeedBackInfo(readFeedback(element));
    if (UIData::getInstance()->getThirdPartyData(page.pageFileName(), locking.groupId, keys.name) > 0)
        button->onSelect(true);
    button->show();
    QObject::connect(button, &QPushButton::clicked, &page, &PageWidget::slotCmdPressButtonSelect);
    // Press and release go to the page as well, whereas the creator of the plain command button
    // connects its click alone.
    QObject::connect(button, &MyQButton::signalOnPress, &page, &PageWidget::slotCmdPressButtonPress);
    QObject::connect(button, &MyQButton::signalOnRelease, &page, &PageWidget::slotCmdPressButtonRelease);
    followFeedback(button);
}

void createCmdStatusButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    CmdStatusButton *button = buildCmdStatusButton(page, element, keys);
    button->setFeedBackInfo(readFeedback(element));
    // A switch has no group, so its value is looked up under group 0. It is handed over even when
    // it is 0 or negative, leaving the switch to decide what that shows.
    button->slotOnGetSwitchData(UIData::getInstance()->getThirdPartyData(page.pageFileName(), 0, keys.name));
    QObject::connect(button, &MySwitchButton::statusChanged, &page, &PageWidget::slotOnCmdStatusButtonChanged);
    followFeedback(button);
}

void createPopupCmdButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    // The locking keys are needed only while building, because no stored selection is looked up by
    // group afterwards.
    auto *button = buildCmdButton<CmdButton>(page, element, keys, readLocking(element), ElementType::CmdButton);
    QObject::connect(button, &QPushButton::clicked, &page, &PageWidget::slotCmdButtonSelect);
}

void createPopupCmdStatusButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    CmdStatusButton *button = buildCmdStatusButton(page, element, keys);
    // The lookup uses the widget's object name, not keys.name, so it depends on the name the
    // button has after it was built and placed.
    button->slotOnGetSwitchData(ThirdDataManager::getInstance()->getIntValue(button->objectName()));
    QObject::connect(button, &MySwitchButton::statusChanged, &page, &PageWidget::slotOnCmdStatusButtonChanged);
}

void createCmdProgress(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    SliderKeys slider;
    // Page files are expected to give these; without them the thumb is 20
    // wide and the groove starts at the corner.
    slider.thumbW = 20;
    page.keyReader().readSliderKeys(element, &slider);
    // A missing pressed width follows the width just read, not the default of 20: a thumb width of
    // 30 gives a pressed width of 30. This must therefore come after readSliderKeys.
    if (!element.contains(QStringLiteral("thumb_press_w")))
        slider.thumbPressW = slider.thumbW;
    // The pressed thumb is never smaller than the normal one: a width of 30 with a pressed width
    // of 24 gives 30 for both.
    slider.thumbPressW = qMax(slider.thumbPressW, slider.thumbW);
    slider.thumbPressH = qMax(slider.thumbPressH, slider.thumbH);
    const int mode = number(element, "cmd_progress_mode", 0);
    // Only a warning: slider.step stays 0 here and is replaced when it is handed to the slider.
    // Mode 0 gets the same replacement without a warning.
    if (mode != 0 && slider.step == 0)
        qWarning().noquote() << "command slider" << keys.name
                             << ": \"step\" 0 cannot divide a change; every change counts in steps of 1";
    CmdMessageList onList, offList;
    readCmdLists(element, onList, offList);

    auto *progress = new CmdProgress(&page);
    progress->setProgressMode(mode);
    progress->setCmdList(onList);
    progress->setFeedBackInfo(readFeedback(element));
    progress->m_minimum = slider.min;
    progress->m_maximum = slider.max;
    // Keeps a divisor of zero away from the slider, since an integer division by it would be
    // undefined.
    progress->m_step = slider.step == 0 ? 1 : slider.step;
    progress->m_direction = slider.direction;
    progress->setLabelSize(slider.labelW, slider.labelH);
    progress->m_thumbWidth = slider.thumbW;
    progress->m_thumbHeight = slider.thumbH;
    progress->m_thumbPressWidth = slider.thumbPressW;
    progress->m_thumbPressHeight = slider.thumbPressH;
    progress->m_grooveMarginLeft = slider.grooveMarginLeft;
    progress->m_grooveMarginTop = slider.grooveMarginTop;
    progress->m_grooveMarginRight = slider.grooveMarginRight;
    progress->m_grooveMarginBottom = slider.grooveMarginBottom;
    progress->setGroovePixmaps(slider.normalGroovePic, slider.activeGroovePic);
    progress->setThumbPixmaps(slider.normalThumbPic, slider.activeThumbPic);
    page.placeElement(progress, ElementType::CmdProgress, keys);
    const int stored = UIData::getInstance()->getThirdPartyData(page.pageFileName(), 0, keys.name);
    // Only 1 and above is restored; 0 or a negative value leaves the slider where its setup put
    // it. The range and step are set by now, so the value arrives at a configured slider.
    if (stored >= 1)
        progress->slotSetVal(stored);
    QObject::connect(progress, &PixmapSlider::valueChanged, &page, &PageWidget::slotOnCmdProgressChange);
    followFeedback(progress);
}

// Neither stored state nor feedback is consulted, so a new matrix button starts in the state its
// own class gives it.
void createMatrixButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    const LockingKeys locking = readLocking(element);
    CmdMessageList onList, offList;
    readMatrixCmdLists(element, onList, offList);
    auto *button = new MatrixButton(&page);
    button->setMatrixId(number(element, "matrix_id", 0));
    button->setMatrixButtonType(number(element, "matrix_button_type", 0));
    button->setMatrixIndex(text(element, "matrix_index"));
    button->setOnCmdList(onList);
    button->setOffCmdList(offList);
    // Only the group is applied: a nonzero "self_locking" still forces it to 0 through
    // readLocking, but the button is not made self-locking here.
    button->setGroupId(locking.groupId);
    styleButton(button, keys, true);
    page.placeElement(button, ElementType::MatrixButton, keys);
    QObject::connect(button, &QPushButton::clicked, &page, &PageWidget::slotMatrixButtonClick);
}

void createMatrixDivBtn(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new ShowNumButton(&page);
    styleButton(button, keys, false);
    // Each key falls back to 2 on its own, so "col" 3 without "row" gives two rows of three
    // columns.
    button->setRowCol(number(element, "row", 2), number(element, "col", 2));
    page.placeElement(button, ElementType::MatrixDivBtn, keys);
    // The connections run both ways: a wall change on the page reaches the button, and the
    // button's choice goes back to the page.
    QObject::connect(&page, &PageWidget::signalWallChange, button, &ShowNumButton::onWallChange);
    QObject::connect(button, &ShowNumButton::signalSetMartix, &page, &PageWidget::slotOnMatricDivBtnClicked);
}

void createMatrixPageBtn(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new MatrixPageButton(&page);
    styleButton(button, keys, false);
    button->setDirection(number(element, "page_direction", 0));
    page.placeElement(button, ElementType::MatrixPageBtn, keys);
    QObject::connect(&page, &PageWidget::signalWallChange, button, &MatrixPageButton::onWallChange);
    // The signal is declared in DirectionButton, so this connection compiles only while
    // MatrixPageButton derives from it.
    QObject::connect(button, &DirectionButton::signalSetDirection, &page, &PageWidget::slotOnMatricPageBtnClicked);
}

} // namespace CmdElementCreators
