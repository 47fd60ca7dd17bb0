#pragma once

#include <QString>
#include <QStringList>

#include "app/myqbutton.h"

// A page button that opens the web addresses it carries.
class OpenUrlButton : public MyQButton
{
    Q_OBJECT
public:
    explicit OpenUrlButton(QWidget *parent = nullptr) : MyQButton(parent) {}

    QStringList m_urlList;
};
