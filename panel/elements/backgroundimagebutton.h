#pragma once

#include "app/myqbutton.h"

// A page button that opens the background-picture editor of the page's current wall and node; the page acts on clicked().
class BackgroundImageButton : public MyQButton
{
    Q_OBJECT
public:
    explicit BackgroundImageButton(QWidget *parent = nullptr);
    ~BackgroundImageButton() override;
};
