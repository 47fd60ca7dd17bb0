#pragma once

#include "app/myqbutton.h"

// A page button that turns the page's source tab to the page it names.
class PageTurnWidgetButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PageTurnWidgetButton(QWidget *parent = nullptr);
    ~PageTurnWidgetButton() override;

    int m_index = 0;

signals:
    void signalPageTurn(int index);

public slots:
    void onClicked();
};
