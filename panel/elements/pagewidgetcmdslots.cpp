// The page's side of the command and matrix elements: click handling of
// command buttons (self-locking and exclusive groups, with their stored
// selection), the relative target, the stored state of switches and
// sliders, and the matrix switching.
#include "panel/page/pagewidget.h"

#include <cstring>

#include "db/uidata.h"
#include "db/sourceextensiontable.h"
#include "panel/elements/cmdbutton.h"
#include "panel/elements/cmdrelativebutton.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/matrixbutton.h"

namespace {

// Reads at most size bytes and stops at the first zero byte, so a record field filled to its last
// byte, without a terminator, is still read within its bounds.
QString fieldText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

// A click of a command button of `type`: a self-locking one toggles, a
// grouped one becomes the one selected button of its group on this page
// (members of the other button type are not of the group). Every state is
// stored, changed or not.
template <class Button>
void selectCommandButton(const PageWidget &page, Button *sender, ElementType type)
{
    UIData *ui = UIData::getInstance();
    // Self-locking wins over grouping: such a button toggles alone and leaves the other members of
    // its group untouched, though its state is stored under the group id.
    if (sender->selfLocking() > 0) {
        const bool state = !sender->isSelected();
        sender->onSelectStatusChange(state);
        ui->setThirdPartyData(page.pageFileName(), sender->groupId(), sender->objectName(), state ? 1 : 0);
        return;
    }
    // Group ids count from 1. A button with 0 or less that does not lock keeps no selection, and
    // nothing is stored for it.
    if (sender->groupId() < 1)
        return;
    const QVector<PageElementInfo> entries = page.elementList();
    for (const PageElementInfo &entry : entries) {
        if (entry.type != int(type))
            continue;
        // An entry whose widget is gone gives null here and is skipped, as is one of another
        // class.
        auto *button = qobject_cast<Button *>(entry.widget.data());
        if (!button || button->groupId() != sender->groupId())
            continue;
        const bool selected = button == sender;
        button->onSelectStatusChange(selected);
        // In a group of three, one click writes three records: 1 for the clicked button and 0 for
        // the two others.
        ui->setThirdPartyData(page.pageFileName(), button->groupId(), button->objectName(), selected ? 1 : 0);
    }
}

} // namespace

// An installed source lookup has precedence: when it fails the result is empty, without falling
// back to the wall page. An empty result means no target is known.
QString PageWidget::relativeTargetIp() const
{
    SourceInfo source {};
    if (m_state.sourceLookup) {
        if (!m_state.sourceLookup(&source))
            return QString();
    } else if (MyWallStackedWidget *wall = currentWallView()) {
        source = wall->getCurrentSourceInfo();
    } else {
        return QString();
    }
    const QString id = fieldText(source.id, sizeof source.id);
    if (id.isEmpty())
        return QString();
    SQLiteDB::SourceExtensionInfo extension {};
    const QByteArray idBytes = id.toUtf8();
    // The result of getOne is not checked. The record starts zeroed, so when no related address
    // gets filled in, the source's own ip is returned below.
    SQLiteDB::SourceExtensionTable().getOne(idBytes.constData(), &extension);
    const QString related = fieldText(extension.rel_ip, sizeof extension.rel_ip);
    return related.isEmpty() ? fieldText(source.ip, sizeof source.ip) : related;
}

void PageWidget::slotCmdButtonSelect()
{
    // sender() is null when the slot is called directly instead of through a signal; the cast then
    // gives null and nothing happens.
    if (auto *button = qobject_cast<CmdButton *>(sender()))
        selectCommandButton(*this, button, ElementType::CmdButton);
}

void PageWidget::slotCmdPressButtonSelect()
{
    if (auto *button = qobject_cast<CmdRelativeButton *>(sender()))
        selectCommandButton(*this, button, ElementType::CmdRelativeButton);
}

void PageWidget::slotCmdPressButtonPress()
{
    if (auto *button = qobject_cast<CmdRelativeButton *>(sender()))
        button->sendOnCmdListTo(relativeTargetIp());
}

void PageWidget::slotCmdPressButtonRelease()
{
    // The target is looked up anew at release, not kept from the press, so it follows a selection
    // that changed in between.
    if (auto *button = qobject_cast<CmdRelativeButton *>(sender()))
        button->sendOffCmdListTo(relativeTargetIp());
}

void PageWidget::slotOnCmdStatusButtonChanged(bool on)
{
    // These elements are stored with group 0 and told apart by page file and object name, so the
    // object name must be unique within the page.
    if (QObject *element = sender())
        UIData::getInstance()->setThirdPartyData(m_pageFileName, 0, element->objectName(), on ? 1 : 0);
}

void PageWidget::slotOnCmdProgressChange(int value, int)
{
    if (QObject *element = sender())
        UIData::getInstance()->setThirdPartyData(m_pageFileName, 0, element->objectName(), value);
}

// Outputs toggle one by one, inputs exclude each other, and a switch button joins the selected
// input with each selected output of the same matrix id. The selection lives only in the buttons
// themselves, so the switch case collects it by walking the page's elements.
void PageWidget::slotMatrixButtonClick()
{
    auto *pressed = qobject_cast<MatrixButton *>(sender());
    if (!pressed)
        return;
    const int matrix = pressed->matrixId();
    const QVector<PageElementInfo> entries = elementList();
    auto forEachOfMatrix = [&](const std::function<void(MatrixButton *)> &visit) {
        for (const PageElementInfo &entry : entries) {
            if (entry.type != int(ElementType::MatrixButton))
                continue;
            auto *button = qobject_cast<MatrixButton *>(entry.widget.data());
            if (button && button->matrixId() == matrix)
                visit(button);
        }
    };
    switch (pressed->matrixButtonType()) {
    case MatrixButton::Output:
        pressed->onSelect(!pressed->isSelected());
        break;
    case MatrixButton::Input:
        // Clicking the input that is already selected leaves it selected; unlike an output, it
        // can't be switched off by a second click.
        forEachOfMatrix([&](MatrixButton *button) {
            if (button->matrixButtonType() == MatrixButton::Input)
                button->onSelect(button == pressed);
        });
        break;
    case MatrixButton::Switch: {
        QString input;
        QStringList outputs;
        forEachOfMatrix([&](MatrixButton *button) {
            if (!button->isSelected())
                return;
            // Only one input is kept; if several were selected, the last in element order would
            // count.
            if (button->matrixButtonType() == MatrixButton::Input)
                input = button->matrixIndex();
            else if (button->matrixButtonType() == MatrixButton::Output)
                outputs.append(button->matrixIndex());
            // Deselects while collecting, so the selection is gone after a switch click even if no
            // input was chosen and no command results.
            button->onSelect(false);
        });
        // Cleared once before the loop, not per output, so that the pairs of this click go out
        // together. With input "2" and outputs "1" and "3" the loop builds ("2", "1") and ("2",
        // "3").
        pressed->clearCommands();
        for (const QString &output : qAsConst(outputs)) {
            if (!input.isEmpty() && !output.isEmpty())
                pressed->buildCommands(input, output);
        }
        pressed->sendCommands();
        break;
    }
    default:
        break;
    }
}

void PageWidget::slotOnMatricDivBtnClicked(int row, int col)
{
    emit signalSetMatrixDiv(row, col);
}

void PageWidget::slotOnMatricPageBtnClicked(int next)
{
    emit signalSetMatrixNext(next);
}
