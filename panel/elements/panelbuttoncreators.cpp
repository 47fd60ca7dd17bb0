/*
 * Builds page buttons and audio elements from their JSON objects and wires them to the page. Each
 * creator reads its own keys and the common ones, makes the widget as a child of the page, styles
 * it, and has it placed and registered. Operator actions run from the widget to slots or signals
 * of the page; audio and mode elements also listen to page signals, which bring the wall's
 * reported state back. install() enters the creators in the table together with the way their
 * connections are undone.
 */
#include "panel/elements/panelbuttoncreators.h"

#include <QDebug>
#include <QLabel>

#include "app/featurebutton.h"
#include "app/homebutton.h"
#include "panel/elements/openprocessbutton.h"
#include "panel/elements/openurlbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/pageturnwidgetbutton.h"
#include "panel/elements/panelbuttonrules.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"
#include "scenes/callprelayoutbutton.h"
#include "scenes/prelayoutmodebutton.h"
#include "wallnodes/audiovolume.h"
#include "wallnodes/wallaudiobutton.h"
#include "wallnodes/wallaudiomodebutton.h"
#include "wallnodes/wallaudiomutebutton.h"
#include "wallnodes/wallaudioswitchbutton.h"

namespace {

// Elements whose widget keeps no object name: placed and registered as the
// others, by the "name" key.
void placeUnnamed(PageWidget &page, QWidget *widget, ElementType type, const CommonKeys &keys)
{
    widget->setGeometry(keys.rect());
    PageElementInfo info;
    info.widget = widget;
    info.type = int(type);
    // The page's object name and the "name" key go into the record only; the widget's own
    // objectName() is not set here, so the element has to be found through the registered entry.
    info.pageName = page.objectName();
    info.name = keys.name;
    info.designRect = keys.designRect;
    // The flag goes with designRect: it marks the stored rectangle as given, apart from the
    // geometry applied above.
    info.hasDesignRect = true;
    page.registerElement(info);
}

// A plain button whose click reaches the page's handler after the button
// finished its own press handling.
template <typename Button>
Button *makeButton(PageWidget &page, const CommonKeys &keys, void (PageWidget::*handler)())
{
    auto *button = new Button(&page);
    PageWidget::applyButtonStyle(button, keys);
    // Queued, so the handler runs from the event loop once the click has returned. If the page is
    // deleted before that, Qt drops the pending call.
    QObject::connect(button, &MyQButton::clicked, &page, handler, Qt::QueuedConnection);
    return button;
}

void createHomeButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = makeButton<HomeButton>(page, keys, &PageWidget::slotOnHomeButtonClick);
    page.placeElement(button, ElementType::HomeButton, keys, QString(), QStringLiteral("homebutton"));
}

void createOpenUrlButton(PageWidget &page, const QJsonObject &element)
{
    const QString url = PageKeyReader::textOf(element, QStringLiteral("url"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = makeButton<OpenUrlButton>(page, keys, &PageWidget::slotOnOpenUrlButtonClick);
    // The address becomes the single entry of the list, without being split or checked. An empty
    // one leaves the list as it was created, with no entries, instead of adding an empty entry.
    if (!url.isEmpty())
        button->m_urlList = QStringList{url};
    page.placeElement(button, ElementType::OpenUrlButton, keys, QString(), QStringLiteral("openurlbutton"));
}

void createOpenProcessButton(PageWidget &page, const QJsonObject &element)
{
    const QString process = PageKeyReader::textOf(element, QStringLiteral("process"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = makeButton<OpenProcessButton>(page, keys, &PageWidget::slotOnOpenProcessButtonClick);
    // The whole command line is kept as one entry, arguments included; it is not split here.
    // Without a command the list stays empty.
    if (!process.isEmpty())
        button->m_processList = QStringList{process};
    page.placeElement(button, ElementType::OpenProcessButton, keys, QString(),
                      QStringLiteral("openprocessbutton"));
}

void createPageButton(PageWidget &page, const QJsonObject &element)
{
    const int funcType = PageKeyReader::numberOr(element, QStringLiteral("func_type"), 0);
    // The target is completed before it is stored and compared: with func_type 0 and "goto" set to
    // "main" it becomes "main.json", which can then equal the page's own file name in the test
    // below.
    const QString target = PanelButtonRules::pageTarget(funcType, PageKeyReader::textOf(element, QStringLiteral("goto")));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new PageButton(&page);
    button->setFuncType(funcType);
    button->setGotoPage(target);
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, ElementType::PageButton, keys);
    // The link to the page itself keeps its pressed look for good.
    if (!target.isEmpty() && target == page.pageFileName()) {
        button->setPressEffect(false);
        button->onSelect(true);
    }
    // Connected last and queued, so selecting the button above can't reach the page's handler, and
    // a later click is handled only after the button has finished with it.
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnPageButtonClick, Qt::QueuedConnection);
}

void createSourceTurnButton(PageWidget &page, const QJsonObject &element)
{
    // An omitted "index" turns to the first page.
    const int index = PageKeyReader::numberOr(element, QStringLiteral("index"), 0);
    const QString ref = PageKeyReader::textOf(element, QStringLiteral("ref"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new PageTurnWidgetButton(&page);
    // Signal joined to signal: the page passes the index on without a slot of its own. The index
    // is read when the button is clicked, so assigning m_index after this line is early enough.
    QObject::connect(button, &PageTurnWidgetButton::signalPageTurn, &page, &PageWidget::signalPageTurn);
    qDebug().noquote() << "normal_image_path: " << keys.normalImagePath;
    PageWidget::applyButtonStyle(button, keys);
    button->m_index = index;
    page.placeElement(button, ElementType::SourceTurnButton, keys, ref);
}

// Copies the slider keys into the widget, sets the starting value and only then connects the two
// directions: the page's volume reports move the slider, and slider changes go to the page.
void createAudioVolume(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    SliderKeys slider;
    // Set before readSliderKeys(), which gets the struct by pointer, so the reader starts with the
    // direction of the common keys and not with the struct's default.
    slider.direction = keys.direction;
    page.keyReader().readSliderKeys(element, &slider);
    // The pressed thumb is never smaller than the normal one: with a thumb width of 20, a pressed
    // width of 0 becomes 20, while 30 stays 30.
    slider.thumbPressW = qMax(slider.thumbPressW, slider.thumbW);
    slider.thumbPressH = qMax(slider.thumbPressH, slider.thumbH);
    auto *volume = new AudioVolume(&page);
    volume->m_direction = slider.direction;
    volume->m_minimum = slider.min;
    volume->m_maximum = slider.max;
    volume->m_step = slider.step;
    volume->m_labelWidth = slider.labelW;
    volume->m_labelHeight = slider.labelH;
    volume->m_grooveMarginLeft = slider.grooveMarginLeft;
    volume->m_grooveMarginTop = slider.grooveMarginTop;
    volume->m_grooveMarginRight = slider.grooveMarginRight;
    volume->m_grooveMarginBottom = slider.grooveMarginBottom;
    volume->m_thumbWidth = slider.thumbW;
    volume->m_thumbHeight = slider.thumbH;
    volume->m_thumbPressWidth = slider.thumbPressW;
    volume->m_thumbPressHeight = slider.thumbPressH;
    volume->setGroovePixmaps(slider.normalGroovePic, slider.activeGroovePic);
    volume->setThumbPixmaps(slider.normalThumbPic, slider.activeThumbPic);
    // Starts at the lower end of the range. As the page is not connected yet, this first value
    // can't be taken for an operator's volume change.
    volume->setValue(slider.min, false);
    QObject::connect(&page, &PageWidget::signalGetAudioVolumeData, volume, &AudioVolume::slotSetVal);
    QObject::connect(volume, &PixmapSlider::valueChanged, &page, &PageWidget::slotOnAudioVolumeChange);
    page.placeElement(volume, ElementType::AudioVolumeWidget, keys);
}

void createAudioSwitch(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *sw = new WallAudioSwitchButton(&page);
    // Wired both ways: the page's report sets the switch, and a status change of the switch goes
    // to the page.
    QObject::connect(&page, &PageWidget::signalGetAudioSwitchData, sw,
                     &WallAudioSwitchButton::slotOnGetAudioSwitchData);
    QObject::connect(sw, &MySwitchButton::statusChanged, &page, &PageWidget::slotOnAudioSwitch);
    page.placeElement(sw, ElementType::WallAudioSwitchWidget, keys);
}

void createAudioButton(PageWidget &page, const QJsonObject &element)
{
    const QString offText = PageKeyReader::textOf(element, QStringLiteral("off_text"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new WallAudioButton(&page);
    PageWidget::applyStatusButtonStyle(button, keys, offText);
    // Listens to the same page signal as the audio switch element, so a page that has both feeds
    // them the same reported state.
    QObject::connect(&page, &PageWidget::signalGetAudioSwitchData, button, &WallAudioButton::slotOnGetAudioSwitchData);
    QObject::connect(button, &MyStatusButton::signalStatusChange, &page, &PageWidget::slotOnAudioStatusChange);
    // Registered through placeUnnamed(), as are the mode and mute buttons, so code that needs
    // objectName() can't tell these elements apart.
    placeUnnamed(page, button, ElementType::AudioButton, keys);
}

void createAudioModeButton(PageWidget &page, const QJsonObject &element)
{
    const int group = PageKeyReader::numberOr(element, QStringLiteral("m_group_id"), 0);
    const int mode = PageKeyReader::numberOr(element, QStringLiteral("audio_mode"), 0);
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new WallAudioModeButton(&page);
    // The direction key serves as the word-wrap setting here; it does not turn the button.
    button->setWordWrap(keys.direction);
    PageWidget::applyButtonStyle(button, keys);
    button->setGroupId(group);
    // The mode is taken from the page file as it stands, 0 when omitted; no range is checked at
    // this point.
    button->buttonMode = mode;
    // The page's mode report goes to every audio mode button, so each of them gets the chance to
    // update when the mode changes, whichever button was clicked.
    QObject::connect(&page, &PageWidget::signalGetAudioModeData, button, &WallAudioModeButton::onGetAudioModeData);
    // Not queued: button and page live in the same thread, so the handler runs inside the click,
    // before the button's own handling has returned.
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotAudioModeSelect);
    placeUnnamed(page, button, ElementType::AudioModeButton, keys);
}

void createAudioMute(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new WallAudioMuteButton(&page);
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    button->setExtraParams(1, 0, 1, QString(), QString());
    // The mute state has a page signal of its own, separate from the one that feeds the audio
    // switch and the audio button.
    QObject::connect(&page, &PageWidget::signalGetAudioMuteData, button, &WallAudioMuteButton::slotOnGetAudioMuteData);
    QObject::connect(button, &MyStatusButton::signalStatusChange, &page, &PageWidget::slotOnAudioMute);
    placeUnnamed(page, button, ElementType::WallAudioMuteWidget, keys);
}

void createCallPreLayoutButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new CallPreLayoutButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    // Only the click is connected; this button shows no state of the wall, so no page signal leads
    // back to it.
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnCallPreLayoutButtonClick);
    page.placeElement(button, ElementType::CallPreLayoutButton, keys);
}

void createPreLayoutModeButton(PageWidget &page, const QJsonObject &element)
{
    const int group = PageKeyReader::numberOr(element, QStringLiteral("m_group_id"), 0);
    const int mode = PageKeyReader::numberOr(element, QStringLiteral("mode"), 0);
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new PreLayoutModeButton(&page);
    button->setWordWrap(keys.direction);
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, ElementType::PreLayoutModeButton, keys);
    // Group and mode are set after the button has been registered but before its signals are
    // connected, so neither a click nor a mode report can meet a button without them.
    button->setGroupId(group);
    button->setMode(mode);
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnPreLayoutModeButtonClick);
    QObject::connect(&page, &PageWidget::signalGetModeData, button, &PreLayoutModeButton::onGetModeData);
}

void createFeatureButton(PageWidget &page, const QJsonObject &element)
{
    const int group = PageKeyReader::numberOr(element, QStringLiteral("m_group_id"), 0);
    // "self_locking" is read by the page format but no feature uses it.
    const int type = PageKeyReader::numberOr(element, QStringLiteral("feature_type"), 0);
    const int intValue = PageKeyReader::numberOr(element, QStringLiteral("feature_int_value"), 0);
    const QString stringValue = PageKeyReader::textOf(element, QStringLiteral("feature_string_value"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new FeatureButton(&page);
    // Type, number and text are all handed over whatever the type is, with 0 for an omitted
    // number. Nothing is checked here, so the click handler has to cope with an unknown type.
    button->m_featureType = type;
    button->m_featureIntValue = intValue;
    button->m_featureStringValue = stringValue;
    button->setGroupId(group);
    button->setWordWrap(keys.direction);
    PageWidget::applyButtonStyle(button, keys);
    // Queued like the navigation buttons, so the feature runs only after the press handling of the
    // button has ended.
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnFeatureButtonClick,
                     Qt::QueuedConnection);
    page.placeElement(button, ElementType::FeatureButton, keys);
}

} // namespace

// Creator and disconnect rule are entered as a pair for each type in the list. A new element type
// needs just one more line there, provided its connections run only between the element and the
// page.
void PanelButtonCreators::install(PageCreatorTable &table)
{
    const QVector<QPair<ElementType, PageCreatorTable::Creator>> creators{
        {ElementType::HomeButton, createHomeButton},
        {ElementType::OpenUrlButton, createOpenUrlButton},
        {ElementType::OpenProcessButton, createOpenProcessButton},
        {ElementType::PageButton, createPageButton},
        {ElementType::SourceTurnButton, createSourceTurnButton},
        {ElementType::AudioVolumeWidget, createAudioVolume},
        {ElementType::WallAudioSwitchWidget, createAudioSwitch},
        {ElementType::AudioButton, createAudioButton},
        {ElementType::AudioModeButton, createAudioModeButton},
        {ElementType::WallAudioMuteWidget, createAudioMute},
        {ElementType::CallPreLayoutButton, createCallPreLayoutButton},
        {ElementType::PreLayoutModeButton, createPreLayoutModeButton},
        {ElementType::FeatureButton, createFeatureButton},
    };
    for (const auto &entry : creators) {
        table.setCreator(entry.first, entry.second);
        // Both directions have to be undone, since several elements listen to the page as well as
        // report to it; cutting only the element's own signals would leave the page's reports
        // connected.
        table.setDisconnect(int(entry.first), PageCreatorTable::disconnectBothWays);
    }
}
