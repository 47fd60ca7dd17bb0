#pragma once

#include <QVector>
#include <QWidget>

class QToolButton;

// The menu of a window on a wall view: five buttons (close, raise, lower,
// the window's attributes, cancel), reported by their index 0 to 4. It
// closes itself after a click, like any popup.
class WinRightBtnMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 5;

    explicit WinRightBtnMenu(QWidget *parent = nullptr);
    ~WinRightBtnMenu() override;

    // Shows the menu with its top-left corner at the global position.
    void popup(const QPoint &globalPos);
    QToolButton *button(int index) const { return m_buttons.value(index); }

signals:
    void menuItemAction(int itemInex);

private slots:
    void btnClickedSlot();

private:
    QVector<QToolButton *> m_buttons;
};
