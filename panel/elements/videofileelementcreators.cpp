/*
 * Creates the page-turn button, the play/pause button and the position bar of a page and connects
 * them to it. Clicks, status changes and slider moves go to page slots, while the switch state,
 * position data and play status arrive through page signals. No command is built or sent here.
 * install also ties two feature numbers to one page method, which they call with different
 * arguments.
 */
#include "panel/elements/videofileelementcreators.h"

#include <QLabel>

#include "app/filepageturnbutton.h"
#include "app/videobutton.h"
#include "app/videoprogress.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"

namespace {

void createFilePageTurnButton(PageWidget &page, const QJsonObject &element)
{
    const int direction = PageKeyReader::numberOr(element, QStringLiteral("turn_direction"), 0);
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new FilePageTurnButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    // An element without turn_direction gets 0. In VideoFileRules::pageTurn only 1 means forward.
    button->m_turnDirection = direction;
    QObject::connect(button, &MyQButton::clicked, &page, &PageWidget::slotOnFilePageTurnButtonClick);
    page.placeElement(button, ElementType::FilePageTurnButton, keys);
}

void createVideoButton(PageWidget &page, const QJsonObject &element)
{
    const QString offText = PageKeyReader::textOf(element, QStringLiteral("off_text"));
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new VideoButton(&page);
    PageWidget::applyStatusButtonStyle(button, keys, offText);
    QObject::connect(&page, &PageWidget::signalGetVideoSwitchData, button, &VideoButton::slotOnSwitchData);
    QObject::connect(button, &MyStatusButton::signalStatusChange, &page, &PageWidget::slotOnVideoStatusChange);
    page.placeElement(button, ElementType::VideoButton, keys);
}

void createVideoProgress(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    SliderKeys slider;
    // Set before the reader receives the struct; below that call it would overwrite a direction
    // the reader had stored.
    slider.direction = keys.direction;
    page.keyReader().readSliderKeys(element, &slider);
    // The pressed thumb never gets smaller than the normal one. With a normal width of 20, a
    // pressed width of 0 becomes 20 and one of 28 stays 28.
    slider.thumbPressW = qMax(slider.thumbPressW, slider.thumbW);
    slider.thumbPressH = qMax(slider.thumbPressH, slider.thumbH);
    auto *progress = new VideoProgress(&page);
    progress->m_direction = slider.direction;
    // The length comes from the stream server; until then 0..100.
    progress->m_minimum = 0;
    progress->m_maximum = 100;
    progress->m_step = slider.step;
    progress->m_labelWidth = slider.labelW;
    progress->m_labelHeight = slider.labelH;
    // The label is optional, hence the test. Its fixed size repeats m_labelWidth and
    // m_labelHeight, so the two must be changed together.
    if (QLabel *label = progress->timeLabel())
        label->setFixedSize(slider.labelW, slider.labelH);
    progress->m_grooveMarginLeft = slider.grooveMarginLeft;
    progress->m_grooveMarginTop = slider.grooveMarginTop;
    progress->m_grooveMarginRight = slider.grooveMarginRight;
    progress->m_grooveMarginBottom = slider.grooveMarginBottom;
    progress->m_thumbWidth = slider.thumbW;
    progress->m_thumbHeight = slider.thumbH;
    progress->m_thumbPressWidth = slider.thumbPressW;
    progress->m_thumbPressHeight = slider.thumbPressH;
    progress->setGroovePixmaps(slider.normalGroovePic, slider.activeGroovePic);
    progress->setThumbPixmaps(slider.normalThumbPic, slider.activeThumbPic);
    QObject::connect(&page, &PageWidget::signalGetVideoData, progress, &VideoProgress::slotSetVal);
    QObject::connect(&page, &PageWidget::signalGetVideoStatus, progress, &VideoProgress::onSetStatus);
    // Connected once the range, sizes and pixmaps are set, so a valueChanged emitted during that
    // setup does not reach the page as if the operator had moved the bar.
    QObject::connect(progress, &PixmapSlider::valueChanged, &page, &PageWidget::slotOnVideoProgressChange);
    page.placeElement(progress, ElementType::VideoProgress, keys);
}

} // namespace

void VideoFileElementCreators::install(PageCreatorTable &table)
{
    table.setCreator(ElementType::FilePageTurnButton, createFilePageTurnButton);
    table.setCreator(ElementType::VideoButton, createVideoButton);
    table.setCreator(ElementType::VideoProgress, createVideoProgress);
    // The loop must name each type that has a creator above, or its connections would have no
    // disconnect handler from here.
    for (ElementType type : {ElementType::FilePageTurnButton, ElementType::VideoButton, ElementType::VideoProgress})
        table.setDisconnect(int(type), PageCreatorTable::disconnectBothWays);
    // The lambdas capture nothing and work on the page they are called with, so one registration
    // serves every page.
    PageWidget::setFeatureAction(15, [](PageWidget &page) { page.applyFeatureToCurrentSource(0); });
    PageWidget::setFeatureAction(16, [](PageWidget &page) { page.applyFeatureToCurrentSource(1); });
}
