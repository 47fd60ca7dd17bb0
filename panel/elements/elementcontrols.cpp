/*
 * Fills a table, keyed by element type, with small functions that change an element from outside:
 * its selection, its text, its video source or a value reported by a peer. Each function gets a
 * general widget or page entry, casts it to the class it needs and does nothing when the cast
 * fails. Peer values must also match the element's name and group before they are applied.
 */
#include "panel/elements/elementcontrols.h"

#include "app/imglabel.h"
#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "app/myswitchbutton.h"
#include "app/mystatusbutton.h"
#include "app/pixmapslider.h"
#include "panel/page/elementcontroltable.h"
#include "panel/page/elementtype.h"
#include "video/videoitemwidget.h"

namespace {

using Op = ElementControlTable::TextOp;

// The types built on the common button that the select commands reach.
const ElementType kCommonButtonTypes[] = {
    ElementType::Button,           ElementType::HomeButton,          ElementType::OpenUrlButton,
    ElementType::OpenProcessButton, ElementType::CmdButton,          ElementType::CmdRelativeButton,
    ElementType::MoreCmdButton,    ElementType::MatrixButton,        ElementType::CleanButton,
    ElementType::ToTopButton,      ElementType::OSDButton,           ElementType::BackgroundImageButton,
    ElementType::SceneSaveButton,  ElementType::PlanSaveButton,      ElementType::PlanStopButton,
    ElementType::CallPreLayoutButton, ElementType::PreLayoutModeButton, ElementType::PageButton,
    ElementType::GridSettingButton, ElementType::AllGridSettingButton, ElementType::MatrixDivBtn,
    ElementType::MatrixNodeDivBtn, ElementType::MatrixPageBtn,       ElementType::CleanAllMatrixButton,
    ElementType::AllFullButton,    ElementType::PtzButton,           ElementType::FilePageTurnButton,
    ElementType::KvmButton,        ElementType::FeatureButton,       ElementType::MouseKeyButton,
};

// Serves buttons and labels alike: both have appendText, deleteText and clearText, but their
// setters differ in name, so the setter comes in as a member pointer. T is deduced from the cast
// result, and a failed cast arrives here as null.
template <typename T>
void applyText(T *element, Op op, const QString &text, void (T::*set)(const QString &))
{
    if (!element)
        return;
    switch (op) {
    case Op::Append:
        element->appendText(text);
        break;
    case Op::Set:
        (element->*set)(text);
        break;
    case Op::Delete:
        element->deleteText(text);
        break;
    case Op::Clear:
        element->clearText();
        break;
    }
}

// The null test comes first, so that an entry without a widget is never dereferenced. The name
// comparison is exact, including case.
bool namedAs(const PageElementInfo &entry, const QString &element)
{
    return entry.widget && entry.widget->objectName() == element;
}

} // namespace

void ElementControls::install(ElementControlTable &table)
{
    // One handler serves the whole list, as onSelect is reached through the shared base MyQButton.
    // A further button type takes select commands only once it has an entry of its own, for which
    // adding it to the list is enough.
    for (ElementType type : kCommonButtonTypes) {
        table.setSelect(int(type), [](QWidget *w, bool on) {
            if (auto *button = qobject_cast<MyQButton *>(w))
                button->onSelect(on);
        });
    }
    table.setSelect(int(ElementType::Label), [](QWidget *w, bool on) {
        if (auto *label = qobject_cast<MyQLabel *>(w))
            label->onSelect(on);
    });
    table.setSelect(int(ElementType::ImageLabel), [](QWidget *w, bool on) {
        if (auto *label = qobject_cast<ImgLabel *>(w))
            label->onSelect(on);
    });
    // The audio and video buttons are two-state buttons: selecting sets their
    // state as a peer's report would, without telling the page (no audio or
    // video is switched by it).
    for (ElementType type : {ElementType::AudioButton, ElementType::VideoButton}) {
        table.setSelect(int(type), [](QWidget *w, bool on) {
            if (auto *button = qobject_cast<MyStatusButton *>(w))
                button->setStatus(on ? 1 : 0);
        });
    }

    // Just these two button types get a text handler here; the other buttons in the select list
    // can be selected but not given text this way.
    for (ElementType type : {ElementType::Button, ElementType::CmdButton}) {
        table.setText(int(type), [](QWidget *w, Op op, const QString &text) {
            applyText(qobject_cast<MyQButton *>(w), op, text, &MyQButton::setButtonText);
        });
    }
    table.setText(int(ElementType::Label), [](QWidget *w, Op op, const QString &text) {
        applyText(qobject_cast<MyQLabel *>(w), op, text, &MyQLabel::setLabelText);
    });

    table.setChangeVideo(int(ElementType::VideoWidget), [](QWidget *w, const QString &url, const QString *title) {
        auto *video = qobject_cast<VideoItemWidget *>(w);
        if (!video)
            return;
        video->changeUrl(url);
        // A null title keeps the present one, while an empty string is still handed to setTitle.
        if (title)
            video->setTitle(*title);
    });

    table.setPeerValue(int(ElementType::CmdButton),
                       [](const PageElementInfo &entry, int groupId, const QString &element, int value) {
                           auto *button = qobject_cast<MyQButton *>(entry.widget.data());
                           // Group and name must both match, so a value for another group leaves a
                           // button of the same name alone. Values above 0 select; 0 and negative
                           // ones deselect.
                           if (button && button->groupId() == groupId && namedAs(entry, element))
                               button->onSelect(value > 0);
                       });
    // A command slider takes the peer's value within its range, without
    // reporting it as the operator's change (which would send it back out).
    table.setPeerValue(int(ElementType::CmdProgress),
                       [](const PageElementInfo &entry, int groupId, const QString &element, int value) {
                           auto *slider = qobject_cast<PixmapSlider *>(entry.widget.data());
                           // The slider is not asked for a group; a value is taken only when it
                           // was sent for group 0.
                           if (slider && groupId == 0 && namedAs(entry, element))
                               slider->setValue(value, false);
                       });
    // A command switch follows the peer's state the way its own answer moves
    // it: setChecked reports nothing, so the switch sends none of its lists.
    table.setPeerValue(int(ElementType::CmdStatusButton),
                       [](const PageElementInfo &entry, int groupId, const QString &element, int value) {
                           auto *toggle = qobject_cast<MySwitchButton *>(entry.widget.data());
                           // Group 0 only, as for the slider. A value of 2 switches on and -1
                           // switches off, as in slotOnGetSwitchData, whereas in a feedback answer
                           // -1 means on.
                           if (toggle && groupId == 0 && namedAs(entry, element))
                               toggle->setChecked(value > 0);
                       });
}
