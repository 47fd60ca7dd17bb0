#pragma once

#include <QString>
#include <QStringList>

#include "app/myqbutton.h"

// A page button that starts the commands it carries, once the operator
// allowed each one.
class OpenProcessButton : public MyQButton
{
    Q_OBJECT
public:
    explicit OpenProcessButton(QWidget *parent = nullptr) : MyQButton(parent) {}

    QStringList m_processList;
};
