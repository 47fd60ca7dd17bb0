/*
 * Fills and empties the per-code hooks a page looks up for its elements; passing an empty function
 * removes the entry, so a later lookup yields an empty function the caller can test.
 */
#include "panel/page/pagecreatortable.h"

#include "panel/page/pagewidget.h"

bool PageCreatorTable::setCreator(ElementType type, Creator creator)
{
    if (!elementTypeHasBuilder(int(type)))
        return false;
    if (creator)
        m_creators.insert(int(type), std::move(creator));
    else
        m_creators.remove(int(type));
    return true;
}

void PageCreatorTable::setDisconnect(int code, Disconnect disconnect)
{
    if (disconnect)
        m_disconnects.insert(code, std::move(disconnect));
    else
        m_disconnects.remove(code);
}

void PageCreatorTable::setRelayout(int code, Relayout relayout)
{
    if (relayout)
        m_relayouts.insert(code, std::move(relayout));
    else
        m_relayouts.remove(code);
}

void PageCreatorTable::clear()
{
    m_creators.clear();
    m_disconnects.clear();
    m_relayouts.clear();
}

void PageCreatorTable::disconnectBothWays(PageWidget &page, const PageElementInfo &entry)
{
    // The QPointer is null once the widget is destroyed, and Qt has by then dropped the widget's
    // connections itself.
    if (QWidget *widget = entry.widget) {
        QObject::disconnect(&page, nullptr, widget, nullptr);
        QObject::disconnect(widget, nullptr, &page, nullptr);
    }
}
