#pragma once

#include "app/myqbutton.h"

// The control-page button that opens the scene editor; the page connects
// its click.
class SceneSaveButton : public MyQButton
{
    Q_OBJECT
public:
    explicit SceneSaveButton(QWidget *parent = nullptr);
    ~SceneSaveButton() override;

private slots:
    void onClicked();
};
