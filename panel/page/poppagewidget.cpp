/*
 * Builds a pop-up page's elements from its page file and sends what the user does on them to the
 * opener. createElement() picks a creator, the pop-up's own before the page's, and takeOverClick()
 * then moves the new element's clicks to this class's slots, many of which just emit a signal that
 * the opener is connected to. Wall, window source and audio state are pushed in from outside; the
 * wall must be set before setPageFile(), and the audio state after it, to reach the elements.
 * clearElements() undoes the wiring when the pop-up goes.
 */
#include "panel/page/poppagewidget.h"

#include <cstring>

#include <QAbstractButton>
#include <QDebug>
#include <QResizeEvent>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/totopbutton.h"
#include "db/uidata.h"
#include "panel/elements/cmdbutton.h"
#include "panel/elements/camerarules.h"
#include "panel/elements/cmdelementcreators.h"
#include "panel/elements/kvmbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/panelbuttonrules.h"
#include "panel/elements/ptzbutton.h"
#include "panel/page/pageelements.h"
#include "panel/page/poppagerules.h"
#include "scenes/scenelistframe.h"
#include "sources/ptzcontrolinfo.h"
#include "walleditor/gridsettingbutton.h"

namespace {

// Takes text from a fixed-size char field that may fill its whole array without a closing zero;
// strnlen() stops at the array's size, so the read stays inside it.
QString boundedText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

// A page link on a pop-up page: never shown selected, and its click is
// refused by the pop-up.
void createPageButton(PageWidget &page, const QJsonObject &element)
{
    const int funcType = PageKeyReader::numberOr(element, QStringLiteral("func_type"), 0);
    const QString target =
        PanelButtonRules::pageTarget(funcType, PageKeyReader::textOf(element, QStringLiteral("goto")));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new PageButton(&page);
    button->setFuncType(funcType);
    button->setGotoPage(target);
    qDebug().noquote() << "normal_image_path: " << keys.normalImagePath;
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, ElementType::PageButton, keys);
    // The cast holds because this creator is registered only in popupCreators(), which
    // createElement() calls with a PopPageWidget. takeOverClick() has no entry for page buttons,
    // so this connection is left as it is.
    QObject::connect(button, &MyQButton::clicked, static_cast<PopPageWidget *>(&page),
                     &PopPageWidget::slotOnPageButtonClick, Qt::QueuedConnection);
}

// The page's creator of the type, on the element without the keys a pop-up
// does not read.
void createWithout(PageWidget &page, const QJsonObject &element, ElementType type, const QString &key)
{
    // Asks the page's table on purpose: the pop-up's table holds the very functions that call this
    // one, so looking there would recurse without end.
    const PageCreatorTable::Creator create = PageWidget::creators().creator(int(type));
    if (!create)
        return;
    // The key is removed from a copy, so the caller's element keeps it.
    QJsonObject trimmed = element;
    trimmed.remove(key);
    create(page, trimmed);
}

// The grid-setting button keeps no marks on a pop-up page.
void createGridSettingButton(PageWidget &page, const QJsonObject &element)
{
    // The creator returns nothing, so the entries it added are found by position: those from the
    // old list size onwards. If it added none, the loop does not run.
    const int before = page.elementList().size();
    createWithout(page, element, ElementType::GridSettingButton, QStringLiteral("mark_list"));
    auto *pop = static_cast<PopPageWidget *>(&page);
    for (int i = before; i < page.elementList().size(); ++i) {
        auto *button = qobject_cast<GridSettingButton *>(page.elementList().at(i).widget.data());
        if (!button)
            continue;
        // Whatever the page's creator connected from this signal to the pop-up is cut first;
        // otherwise one grid choice could be handled twice, once with the page's slot and once
        // with the pop-up's.
        QObject::disconnect(button, &GridSettingButton::signalGridModeSetting, pop, nullptr);
        QObject::connect(button, &GridSettingButton::signalGridModeSetting, pop, &PopPageWidget::slotOnSetWallGrid);
    }
}

// The scene list shows the scenes of the wall the opener handed over when
// the list was built, and follows no later wall change.
void createSceneList(PageWidget &page, const QJsonObject &element)
{
    const int before = page.elementList().size();
    createWithout(page, element, ElementType::SceneList, QStringLiteral("page_turn_height"));
    const QVector<PageElementInfo> &entries = page.elementList();
    for (int i = before; i < entries.size(); ++i) {
        auto *list = qobject_cast<SceneListFrame *>(entries.at(i).widget.data());
        if (entries.at(i).type != int(ElementType::SceneList) || !list)
            continue;
        // These two run from the page to the list, opposite to the third, which is the list's own
        // signal and gets a pop-up slot in its place.
        QObject::disconnect(&page, &PageWidget::signalWallChange, list, &SceneListFrame::onScreenChange);
        QObject::disconnect(&page, &PageWidget::signalUpdateScene, list, &SceneListFrame::onUpdateScene);
        QObject::disconnect(list, &SceneListFrame::signalScenePrevewShow, &page, nullptr);
        QObject::connect(list, &SceneListFrame::signalScenePrevewShow, static_cast<PopPageWidget *>(&page),
                         &PopPageWidget::slotOnShowScenePreview, Qt::QueuedConnection);
        // With the wall signals cut, this direct call is what gives the list its wall. The type
        // comes before the id here, the reverse of setWallInfo().
        list->onScreenChange(page.currentWallType(), page.currentWallId());
    }
}

void showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(PopPageWidget::tr("提示"), text, Notifier::Ok);
}

} // namespace

PageCreatorTable &PopPageWidget::popupCreators()
{
    // Built on the first call and shared by all pop-up pages. A type without an entry here falls
    // back to the page's creator in createElement().
    static PageCreatorTable table = [] {
        PageCreatorTable t;
        t.setCreator(ElementType::CmdButton, CmdElementCreators::createPopupCmdButton);
        t.setCreator(ElementType::CmdStatusButton, CmdElementCreators::createPopupCmdStatusButton);
        t.setCreator(ElementType::PageButton, createPageButton);
        t.setCreator(ElementType::GridSettingButton, createGridSettingButton);
        t.setCreator(ElementType::SceneList, createSceneList);
        return t;
    }();
    return table;
}

PopPageWidget::PopPageWidget(QWidget *parent) : PageWidget(PopupBase(), parent)
{
}

PopPageWidget::~PopPageWidget()
{
    qWarning().noquote() << "PopPageWidget::~PopPageWidget() " + m_pageFilePath;
    // Called here while the object is still a whole PopPageWidget, since the per-type disconnect
    // functions are handed *this.
    clearElements();
}

void PopPageWidget::setWallInfo(int wallId, int wallType, const QString &nodeIp, int nodeType)
{
    // Only stores the values; no signal tells elements that are already built. A PTZ press reads
    // the wall id afresh each time.
    m_curWallId = wallId;
    m_curWallType = wallType;
    m_curNodeIp = nodeIp;
    m_curNodeType = nodeType;
}

void PopPageWidget::setSourceInfo(const SourceInfo &source)
{
    // Used by PTZ buttons whose m_ctrlClassify is 0. It stays as it is until the next handover,
    // even if the opener's selection changes meanwhile.
    m_windowSource = source;
}

void PopPageWidget::setAudioState(const SQLiteDB::AudioStateInfo &state)
{
    // The state is kept and also announced through four signals. Only elements already connected
    // hear them, so a call made before the page is built changes the stored copy but no element.
    m_audioState = state;
    emit signalGetAudioSwitchData(state.status);
    emit signalGetAudioMuteData(state.mute);
    emit signalGetAudioVolumeData(state.volume);
    emit signalGetAudioStatusData(state.status,
                                  PopPageRules::audioStatusText(boundedText(state.source_name, sizeof state.source_name),
                                                                boundedText(state.source_url, sizeof state.source_url)));
}

void PopPageWidget::setPageFile(const QString &path, int displayWidth, int displayHeight)
{
    m_screenWidth = displayWidth;
    m_screenHeight = displayHeight;
    m_pageFilePath = path;
    // A second call still updates the screen size and path above but builds nothing, so elements
    // are not created twice and keep the scale of the first call.
    if (m_loaded)
        return;
    m_loaded = true;
    // Without a usable design size the page file is drawn at the display
    // size, unscaled.
    m_pageWidth = displayWidth;
    m_pageHeight = displayHeight;
    // Replacing the reader discards the settings of the old one, so the default font size is set
    // again on the new one, and both come before the page is loaded.
    m_keyReader = PageKeyReader(m_pageWidth, m_pageHeight, displayWidth, displayHeight, m_pageDir);
    m_keyReader.setDefaultFontSize(int(GlobalData::getInstance()->m_defaultFontSize));
    loadPage();
    // Sent after loading, because elements that show the source mode must exist and be connected
    // to receive it.
    emit signalGetSourceModeData(UIData::getInstance()->m_sourceMode);
}

void PopPageWidget::createElement(const QString &typeName, const QJsonObject &element)
{
    // Elements whose type code is not in the pop-up's list are dropped without a message, even
    // when the page has a creator for them.
    const int code = getElementType(typeName);
    if (!PopPageRules::builds(code))
        return;
    PageCreatorTable::Creator create = popupCreators().creator(code);
    if (!create)
        create = PageWidget::creators().creator(code);
    if (!create)
        return;
    // Remembers the list size so that only the entries added by this creator are rewired and
    // shown, whether it adds none, one or several.
    const int before = elementList().size();
    create(*this, element);
    // A page shows its elements when it is shown; the pop-up page is shown
    // already.
    for (int i = before; i < elementList().size(); ++i) {
        takeOverClick(elementList().at(i));
        if (QWidget *widget = elementList().at(i).widget)
            widget->show();
    }
}

// Decides by type who handles an element's input. File page-turn and video buttons lose their
// connections to the pop-up, PTZ buttons get press and release handlers, and types in the table
// get one click slot. Anything else, including widgets that are not buttons, keeps what its
// creator connected.
void PopPageWidget::takeOverClick(const PageElementInfo &entry)
{
    struct Handler
    {
        ElementType type;
        void (PopPageWidget::*slot)();
        // As the page's creator connects it.
        Qt::ConnectionType connection;
    };
    // A new type that needs its click redirected gets a row here; without one its button goes on
    // calling the slot the creator chose.
    static const Handler handlers[] = {
        {ElementType::HomeButton, &PopPageWidget::slotOnHomeButtonClick, Qt::QueuedConnection},
        {ElementType::CmdButton, &PopPageWidget::slotCmdButtonSelect, Qt::AutoConnection},
        {ElementType::ToTopButton, &PopPageWidget::slotOnToTopButtonClick, Qt::AutoConnection},
        {ElementType::OSDButton, &PopPageWidget::slotOnOSDButtonClick, Qt::QueuedConnection},
        {ElementType::BackgroundImageButton, &PopPageWidget::slotOnBackgroundImageButtonClick, Qt::QueuedConnection},
        {ElementType::SceneSaveButton, &PopPageWidget::slotOnSceneSaveButtonClick, Qt::QueuedConnection},
        {ElementType::PlanSaveButton, &PopPageWidget::slotOnPlanSaveButtonClick, Qt::QueuedConnection},
        {ElementType::PlanStopButton, &PopPageWidget::slotOnPlanStopButtonClick, Qt::AutoConnection},
        {ElementType::AllGridSettingButton, &PopPageWidget::slotOnAllGridSettingButtonClick, Qt::QueuedConnection},
        {ElementType::AllFullButton, &PopPageWidget::slotOnAllFullButtonClick, Qt::AutoConnection},
        {ElementType::KvmButton, &PopPageWidget::slotOnKvmButtonClick, Qt::QueuedConnection},
    };
    // The video-file buttons do nothing on a pop-up page: no file is pushed
    // from it and no state reaches them.
    if (entry.type == int(ElementType::FilePageTurnButton) || entry.type == int(ElementType::VideoButton)) {
        if (entry.widget)
            QObject::disconnect(entry.widget.data(), nullptr, this, nullptr);
        return;
    }
    auto *button = qobject_cast<QAbstractButton *>(entry.widget.data());
    if (!button)
        return;
    if (entry.type == int(ElementType::PtzButton)) {
        auto *ptz = qobject_cast<MyQButton *>(button);
        // Press and release are moved together, so a movement begun by onPtzButtonPress() is also
        // ended by this class's release handler.
        QObject::disconnect(ptz, &MyQButton::signalOnPress, this, nullptr);
        QObject::disconnect(ptz, &MyQButton::signalOnRelease, this, nullptr);
        QObject::connect(ptz, &MyQButton::signalOnPress, this, &PopPageWidget::onPtzButtonPress);
        QObject::connect(ptz, &MyQButton::signalOnRelease, this, &PopPageWidget::onPtzButtonRelease);
        return;
    }

    for (const Handler &handler : handlers) {
        if (int(handler.type) != entry.type)
            continue;
        // Removes the creator's click connection to the pop-up before adding the new one; with
        // both in place a single click would run two slots.
        QObject::disconnect(button, &QAbstractButton::clicked, this, nullptr);
        QObject::connect(button, &QAbstractButton::clicked, this, handler.slot, handler.connection);
        return;
    }
}

void PopPageWidget::clearElements()
{
    // The list is emptied before the widgets are dismantled, so code that looks at the element
    // list during the loop finds none that are half taken down.
    const QVector<PageElementInfo> entries = m_elements->takeAll();
    for (const PageElementInfo &entry : entries) {
        // The type's own disconnect function goes first and runs before the null check, so it can
        // be given an entry whose widget is already gone.
        if (const PageCreatorTable::Disconnect disconnect = PageWidget::creators().disconnect(entry.type))
            disconnect(*this, entry);
        QWidget *widget = entry.widget;
        if (!widget)
            continue;
        // Labels and switches keep theirs until they go.
        if (entry.type != int(ElementType::ImageLabel) && entry.type != int(ElementType::Label) &&
            entry.type != int(ElementType::CmdStatusButton)) {
            // Cuts both directions, so that between here and the actual deletion the widget
            // neither calls the pop-up nor receives its signals.
            QObject::disconnect(widget, nullptr, this, nullptr);
            QObject::disconnect(this, nullptr, widget, nullptr);
        }
        // Deletion waits for the event loop, so a widget whose own signal led here is not
        // destroyed while its code is still running.
        widget->deleteLater();
    }
}

void PopPageWidget::resizeEvent(QResizeEvent *event)
{
    // Calls QWidget directly, so any resize handling in PageWidget is passed over and the elements
    // keep the geometry they were built with.
    QWidget::resizeEvent(event);
}

void PopPageWidget::slotOnHomeButtonClick()
{
    // The pop-up stays; the page that opened it hands over to the main
    // window.
    emit signalShowMainWindow();
}

void PopPageWidget::slotOnPageButtonClick()
{
    // The tip appears only for a click that came from a page button; a direct call has no sender
    // and does nothing.
    if (!qobject_cast<PageButton *>(sender()))
        return;
    showTip(tr("弹窗不支持跳转"));
}

void PopPageWidget::slotOnAllFullButtonClick()
{
    // The opener takes this to its own handler, which refuses in
    // preset-layout mode.
    emit signalOpenFullScreen();
}

void PopPageWidget::slotOnToTopButtonClick()
{
    // The flag is read from the button that was clicked, so several such buttons on one pop-up
    // each send their own value.
    if (auto *button = qobject_cast<ToTopButton *>(sender()))
        emit signalToTop(button->m_toTop);
}

void PopPageWidget::slotOnOSDButtonClick()
{
    // This signal is declared by the pop-up class; PopPageFrames connects it to the opener's slot,
    // so the action runs on the opener. The similar handlers below work the same way.
    emit signalOSDButtonClick();
}

void PopPageWidget::slotOnBackgroundImageButtonClick()
{
    emit signalBackgroundImageButtonClick();
}

void PopPageWidget::slotOnAllGridSettingButtonClick()
{
    emit signalAllGridSettingButtonClick();
}

void PopPageWidget::slotOnSceneSaveButtonClick()
{
    emit signalSceneSaveButtonClick();
}

void PopPageWidget::slotOnPlanSaveButtonClick()
{
    emit signalPlanSaveButtonClick();
}

void PopPageWidget::slotOnPlanStopButtonClick()
{
    emit signalPlanStopButtonClick();
}

void PopPageWidget::slotOnShowScenePreview(int wall_id, int scene_id)
{
    // The opener takes this to its own slot of the same name as this one, where the scene is
    // actually handled.
    emit signalCallWallScene(wall_id, scene_id);
}

void PopPageWidget::slotOnSetWallGrid(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &)
{
    // The marks passed in are ignored and an empty list goes out. The local lives until the emit
    // returns, which is enough because the opener is connected directly.
    QVector<MarkInfo> noMarks;
    emit signalSetWallGrid(data, rects, noMarks);
}

void PopPageWidget::slotCmdButtonSelect()
{
    auto *sender = qobject_cast<CmdButton *>(this->sender());
    if (!sender)
        return;
    // A self-locking button is a toggle on its own and returns before the group code, so it does
    // not clear others in its group.
    if (sender->selfLocking() != 0) {
        // Worked out before the change: an unselected button becomes selected and stores 1, and
        // the next click stores 0.
        const bool state = !sender->isSelected();
        sender->onSelectStatusChange(state);
        UIData::getInstance()->setThirdPartyData(m_pageFileName, sender->groupId(), sender->objectName(),
                                                 state ? 1 : 0);
        return;
    }
    // Group numbers start at 1. A button with 0 or less belongs to no group, so its click changes
    // no selection here.
    if (sender->groupId() < 1)
        return;
    // Unlike a page, a group on a pop-up page stores nothing.
    const QVector<PageElementInfo> entries = elementList();
    for (const PageElementInfo &entry : entries) {
        // Works like radio buttons: with A, B and C in group 2, a click on B sets A and C to false
        // and B to true. Clicking B again leaves it selected.
        auto *button = qobject_cast<CmdButton *>(entry.widget.data());
        if (entry.type == int(ElementType::CmdButton) && button && button->groupId() == sender->groupId())
            button->onSelectStatusChange(button == sender);
    }
}

void PopPageWidget::onPtzButtonPress()
{
    auto *button = qobject_cast<PtzButton *>(sender());
    if (!button)
        return;
    // The camera of the opener's window when the pop-up was opened, or the
    // source last clicked in a source list.
    const SourceInfo source = button->m_ctrlClassify == 0 ? m_windowSource : UIData::getInstance()->m_selectedSource;
    // The last argument is true for wall id 0 and above and false for a negative id, so 0 must
    // count as a real wall.
    pressPtz(button, source, m_curWallId >= 0);
}

void PopPageWidget::onPtzButtonRelease()
{
    auto *button = qobject_cast<PtzButton *>(sender());
    // releasePtz() does its work inside this condition, for any PTZ button; the result only
    // decides whether a line is logged. Dropping the test along with the log would drop the
    // release too.
    if (button && releasePtz(button) == 18)
        qDebug().noquote() << "PageWidget::onPtzButtonRelease " << 18 << 0.0f << 0;
}

void PopPageWidget::slotOnKvmButtonClick()
{
    // The choice travels as a number and is interpreted in connectPopPage(), where 0 and non-zero
    // lead to different handlers of the opener.
    if (auto *button = qobject_cast<KvmButton *>(sender()))
        emit signalKvmControl(button->m_ctrlClassify);
}
