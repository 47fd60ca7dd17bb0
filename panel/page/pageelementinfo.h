#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// One entry of a page's element registry, copied by value.
struct PageElementInfo
{
    // Owned by the page (its parent); observed here, so a lookup after the
    // widget went finds null rather than a dangling pointer.
    QPointer<QWidget> widget;
    // The element-type code; some elements register a second widget under a
    // code of its own (32, 34, 35).
    int type = -1;
    int groupId = 0;
    QString pageName;
    QString ref;
    QString name;
    // The geometry in the page's design units, when the creator placed the
    // widget from the common keys; a change of the target size scales from
    // it. Without one, the current geometry is scaled.
    QRect designRect;
    bool hasDesignRect = false;
};
