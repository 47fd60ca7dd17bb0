#pragma once

#include <QSize>
#include <QString>
#include <QVector>

#include "panel/page/elementtype.h"
#include "panel/page/pageelementinfo.h"

class MyQButton;
class MyStatusButton;
class PageWidget;
class QWidget;
struct CommonKeys;

// The registry of what a page built: each element's widget, kind, name and
// design geometry, in the order built. Placing an element registers it;
// a new target size places every element again from its design units.
class PageElements
{
public:
    explicit PageElements(PageWidget &page);

    const QVector<PageElementInfo> &list() const { return m_list; }
    void add(const PageElementInfo &info);
    // The first registered widget of the type; null when there is none.
    QWidget *firstOfType(int type) const;
    // Empties the registry and hands back what it held.
    QVector<PageElementInfo> takeAll();

    void place(QWidget *widget, ElementType type, const CommonKeys &keys, const QString &ref,
               const QString &fixedObjectName);
    // `design`: the page's design size; `current`: the target size the
    // elements were placed for, which an element without design units is
    // scaled from.
    void rescale(const QSize &design, const QSize &current, const QSize &target);

    static void applyButtonStyle(MyQButton *button, const CommonKeys &keys);
    static void applyStatusButtonStyle(MyStatusButton *button, const CommonKeys &keys, const QString &offText);

private:
    PageWidget &m_page;
    QVector<PageElementInfo> m_list;
};
