#pragma once

#include <QHash>
#include <QJsonObject>
#include <QRect>

#include <functional>

#include "panel/page/elementtype.h"
#include "panel/page/pageelementinfo.h"

class PageWidget;

// What a page does per element type: the creator that builds the element,
// and the optional hooks of the page's life. The element folders fill the
// table, each for its own types; a type without a creator builds nothing.
class PageCreatorTable
{
public:
    // Builds the element's widget on the page, following the creation
    // procedure (common keys, own keys, widget, style, geometry, connections)
    // and registers it with PageWidget::placeElement or registerElement.
    using Creator = std::function<void(PageWidget &page, const QJsonObject &element)>;
    // Undoes what the creator connected to objects other than the page and
    // the widget (those go with them) when the page is torn down.
    using Disconnect = std::function<void(PageWidget &page, const PageElementInfo &entry)>;
    // Applies the geometry a change of the target size gives an entry, for
    // elements that must also recompute their inner sizes.
    using Relayout = std::function<void(PageWidget &page, const PageElementInfo &entry, const QRect &geometry)>;

    // Types without a builder (elementTypeHasBuilder) keep no creator.
    bool setCreator(ElementType type, Creator creator);
    void setDisconnect(int code, Disconnect disconnect);
    // The disconnect of elements whose creator connected only the page and
    // the widget, either way: both sides are cut.
    static void disconnectBothWays(PageWidget &page, const PageElementInfo &entry);
    void setRelayout(int code, Relayout relayout);

    Creator creator(int code) const { return m_creators.value(code); }
    Disconnect disconnect(int code) const { return m_disconnects.value(code); }
    Relayout relayout(int code) const { return m_relayouts.value(code); }

    void clear();

private:
    QHash<int, Creator> m_creators;
    QHash<int, Disconnect> m_disconnects;
    QHash<int, Relayout> m_relayouts;
};
