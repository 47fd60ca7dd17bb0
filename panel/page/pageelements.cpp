/*
 * Keeps the list of a page's widgets with their design geometry and recomputes that geometry when
 * the target size changes. place() names and positions a widget, then hands its entry to
 * PageWidget::registerElement() instead of appending it directly; add() is what extends the list.
 * rescale() looks up a relayout hook by type code in the shared creator table and falls back on
 * setGeometry(). The style helpers stand apart from the list and pass CommonKeys values on to the
 * buttons.
 */
#include "panel/page/pageelements.h"

#include <QWidget>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/mystatusbutton.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pagekeyreader.h"
#include "panel/page/pagewidget.h"

PageElements::PageElements(PageWidget &page) : m_page(page)
{
}

void PageElements::add(const PageElementInfo &info)
{
    m_list.append(info);
}

QWidget *PageElements::firstOfType(int type) const
{
    for (const PageElementInfo &entry : m_list) {
        if (entry.type == type)
            return entry.widget;
    }
    return nullptr;
}

QVector<PageElementInfo> PageElements::takeAll()
{
    // The copy shares its data until clear() detaches m_list, so the caller can walk the entries
    // while the registry is already empty.
    const QVector<PageElementInfo> entries = m_list;
    m_list.clear();
    return entries;
}

void PageElements::place(QWidget *widget, ElementType type, const CommonKeys &keys, const QString &ref,
                         const QString &fixedObjectName)
{
    widget->setObjectName(fixedObjectName.isEmpty() ? keys.name : fixedObjectName);
    widget->setGeometry(keys.rect());
    PageElementInfo info;
    info.widget = widget;
    info.type = int(type);
    info.pageName = m_page.objectName();
    info.ref = ref;
    // The entry keeps keys.name even when fixedObjectName became the widget's object name, so the
    // two can differ.
    info.name = keys.name;
    info.designRect = keys.designRect;
    info.hasDesignRect = true;
    m_page.registerElement(info);
}

void PageElements::rescale(const QSize &design, const QSize &current, const QSize &target)
{
    const PageCreatorTable &table = PageWidget::creators();
    const int toW = target.width();
    const int toH = target.height();
    for (const PageElementInfo &entry : qAsConst(m_list)) {
        if (!entry.widget)
            continue;
        // From the design units, not from the last geometry: scaling a
        // truncated value again loses a pixel at every turn.
        const QRect geometry =
            entry.hasDesignRect
                ? PageKeyReader::scaleRect(entry.designRect, design.width(), toW, design.height(), toH)
                : PageKeyReader::scaleRect(entry.widget->geometry(), current.width(), toW, current.height(), toH);
        // A hook replaces setGeometry() altogether: it has to apply the geometry itself, or the
        // widget keeps its old place.
        if (const PageCreatorTable::Relayout relayout = table.relayout(entry.type))
            relayout(m_page, entry, geometry);
        else
            entry.widget->setGeometry(geometry);
    }
}

void PageElements::applyButtonStyle(MyQButton *button, const CommonKeys &keys)
{
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    button->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
}

void PageElements::applyStatusButtonStyle(MyStatusButton *button, const CommonKeys &keys, const QString &offText)
{
    // The application's default size is used for both texts; keys.fontSize is not read here.
    const int fontSize = int(GlobalData::getInstance()->m_defaultFontSize);
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    button->setOnTextStyle(keys.text, fontSize, 0, keys.normalColor);
    button->setOffTextStyle(offText, fontSize, 0, keys.normalBkColor);
    button->setExtraParams(1, 0, 1, QString(), QString());
    button->setStatus(0);
}
