/*
 * Builds a popup whose buttons share one slot, which finds the clicked button's position in
 * m_buttons and emits it as the item number.
 */
#include "walleditor/winrightbtnmenu.h"

#include <QToolButton>
#include <QVBoxLayout>

WinRightBtnMenu::WinRightBtnMenu(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("WinRightBtnMenu"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    // The order here is the contract with receivers of menuItemAction: moving a caption changes
    // the number it reports.
    const QStringList captions{tr("关闭窗口"), tr("置顶"), tr("置底"), tr("窗口属性"), tr("取消")};
    for (const QString &caption : captions) {
        auto *button = new QToolButton(this);
        button->setText(caption);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(28);
        connect(button, &QToolButton::clicked, this, &WinRightBtnMenu::btnClickedSlot);
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

WinRightBtnMenu::~WinRightBtnMenu() = default;

void WinRightBtnMenu::popup(const QPoint &globalPos)
{
    // Sized to its buttons before it is placed and shown.
    adjustSize();
    move(globalPos);
    show();
}

void WinRightBtnMenu::btnClickedSlot()
{
    const int index = m_buttons.indexOf(qobject_cast<QToolButton *>(sender()));
    if (index < 0)
        return;
    // Hidden before the signal, so a directly connected receiver runs with the menu already
    // closed.
    hide();
    emit menuItemAction(index);
}
