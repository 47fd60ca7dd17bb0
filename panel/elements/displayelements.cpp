/*
 * Builds the display elements of a page from their JSON objects. A creator is registered per
 * element type; it reads the common keys, makes a widget as a child of the page, gives it its look
 * or content and hands it to placeElement with its type. Picture and text labels are then bound to
 * feedback, the audio label is wired to the page's signals, and the video window starts its
 * preview.
 */
#include "panel/elements/displayelements.h"

#include "app/imglabel.h"
#include "app/myqlabel.h"
#include "panel/elements/myaudiolabel.h"
#include "panel/elements/mytimelabel.h"
#include "panel/feedback/feedbackattach.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagekeyreader.h"
#include "panel/page/pagewidget.h"
#include "video/videoitemwidget.h"

// The creators are static functions, so no DisplayElements object has to outlive the table.
void DisplayElements::install(PageCreatorTable &table)
{
    table.setCreator(ElementType::ImageLabel, &DisplayElements::createImageLabel);
    table.setCreator(ElementType::Label, &DisplayElements::createLabel);
    table.setCreator(ElementType::TimeLabel, &DisplayElements::createTimeLabel);
    table.setCreator(ElementType::AudioLabel, &DisplayElements::createAudioLabel);
    table.setCreator(ElementType::VideoWidget, &DisplayElements::createVideoWidget);
}

void DisplayElements::createImageLabel(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *label = new ImgLabel(&page);
    label->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    // A picture label shows no text, whatever the page file gives.
    page.placeElement(label, ElementType::ImageLabel, keys);
    attachFeedback(page, element, label);
}

void DisplayElements::createLabel(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *label = new MyQLabel(&page);
    label->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    label->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
    label->setPressText(keys.pressText);
    page.placeElement(label, ElementType::Label, keys);
    attachFeedback(page, element, label);
}

// Unlike the text label, the clock gets no pressed text and no feedback binding.
void DisplayElements::createTimeLabel(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *label = new MyTimeLabel(&page);
    label->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    label->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
    page.placeElement(label, ElementType::TimeLabel, keys);
}

void DisplayElements::createAudioLabel(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *label = new MyAudioLabel(&page);
    label->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    label->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
    page.placeElement(label, ElementType::AudioLabel, keys);
    // Drag ends and audio status flow from the page to the label. The open request goes the other
    // way, signal to signal, so the page re-emits it without a slot in between. Qt drops all three
    // connections when either object is destroyed.
    QObject::connect(&page, &PageWidget::signalSignalDragEnd, label, &MyAudioLabel::slotOnDragSignalEnd);
    QObject::connect(&page, &PageWidget::signalGetAudioStatusData, label, &MyAudioLabel::slotOnGetAudioStatusData);
    QObject::connect(label, &MyAudioLabel::signalOpenAudio, &page, &PageWidget::signalOpenAudio);
}

void DisplayElements::createVideoWidget(PageWidget &page, const QJsonObject &element)
{
    // These keys serve the placement only: no colour, picture or common text is put on the video
    // window.
    const CommonKeys keys = page.readCommonKeys(element);
    QString url;
    QString title;
    PageKeyReader::readText(element, QStringLiteral("url"), &url);
    PageKeyReader::readText(element, QStringLiteral("title"), &title);
    auto *video = new VideoItemWidget(&page);
    video->setUrl(url);
    video->setTitle(title);
    page.placeElement(video, ElementType::VideoWidget, keys);
    // Started last, when the url, the title and the placement are already set.
    video->startPreview();
}

// Finds the label's class by cast, so that attachFeedBack gets the concrete type; a widget of
// neither class is left unbound.
void DisplayElements::attachFeedback(PageWidget &, const QJsonObject &element, QWidget *label)
{
    // An element without a binding is attached all the same: the manager
    // only logs it.
    if (auto *text = qobject_cast<MyQLabel *>(label))
        attachFeedBack(text, element);
    else if (auto *picture = qobject_cast<ImgLabel *>(label))
        attachFeedBack(picture, element);
}
