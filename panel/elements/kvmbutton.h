#pragma once

#include "app/myqbutton.h"

// A page button that opens the page-sized KVM preview of the encoder behind
// the selected window. Its "ctrl_classify" value is kept for the pop-up page,
// which passes it on; the page's own handler does not read it.
class KvmButton : public MyQButton
{
    Q_OBJECT
public:
    explicit KvmButton(QWidget *parent = nullptr);

    int m_ctrlClassify = 0;

public slots:
    void onClicked();
};
