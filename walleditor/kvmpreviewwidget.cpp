#include "walleditor/kvmpreviewwidget.h"

#include <QKeyEvent>

#include "walleditor/kvmkeycode.h"

int KvmPreviewWidget::getKeyCode(QKeyEvent *event)
{
    return event ? kvmKeyCode(*event) : 0;
}
