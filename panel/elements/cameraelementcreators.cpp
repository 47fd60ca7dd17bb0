#include "panel/elements/cameraelementcreators.h"

#include "app/jsonhelpers.h"
#include "panel/elements/kvmbutton.h"
#include "panel/elements/mousekeybutton.h"
#include "panel/elements/ptzbutton.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagewidget.h"

namespace {

void createPtzButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new PtzButton(&page);
    // The text of a PTZ button is never wrapped: "direction" is not read.
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, ElementType::PtzButton, keys);
    button->m_control = PageKeyReader::numberOr(element, QStringLiteral("control"), 0);
    button->m_preset = PageKeyReader::numberOr(element, QStringLiteral("preset"), 1);
    button->m_speed = PageKeyReader::numberOr(element, QStringLiteral("speed"), 1);
    button->m_ctrlClassify = PageKeyReader::numberOr(element, QStringLiteral("ctrl_classify"), 0);
    // Queued: the page acts after the button has taken its own press and
    // release, and a release is always handled after its press.
    QObject::connect(button, &MyQButton::signalOnPress, &page, &PageWidget::onPtzButtonPress, Qt::QueuedConnection);
    QObject::connect(button, &MyQButton::signalOnRelease, &page, &PageWidget::onPtzButtonRelease,
                     Qt::QueuedConnection);
}

template <typename Button>
Button *makeButton(PageWidget &page, const CommonKeys &keys, ElementType type, void (PageWidget::*handler)())
{
    auto *button = new Button(&page);
    button->setWordWrap(keys.direction);
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, type, keys);
    QObject::connect(button, &MyQButton::clicked, &page, handler, Qt::QueuedConnection);
    return button;
}

void createKvmButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = makeButton<KvmButton>(page, keys, ElementType::KvmButton, &PageWidget::slotOnKvmButtonClick);
    button->m_ctrlClassify = PageKeyReader::numberOr(element, QStringLiteral("ctrl_classify"), 0);
}

void createMouseKeyButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button =
        makeButton<MouseKeyButton>(page, keys, ElementType::MouseKeyButton, &PageWidget::slotOnMouseKeyButtonClick);
    getJsonStringArray(element, QStringLiteral("mouse_keys"), &button->m_keyList);
}

} // namespace

void CameraElementCreators::install(PageCreatorTable &table)
{
    table.setCreator(ElementType::PtzButton, createPtzButton);
    table.setCreator(ElementType::KvmButton, createKvmButton);
    table.setCreator(ElementType::MouseKeyButton, createMouseKeyButton);

    // The feature buttons that open a KVM preview: of the selected window,
    // and of the source last clicked in a source list.
    PageWidget::setFeatureAction(10, [](PageWidget &page) { page.slotOnKvmButtonClick(); });
    PageWidget::setFeatureAction(17, [](PageWidget &page) { page.slotOnKvmButtonClick2(); });
}
