/*
 * Applies commands and reports that reach a page from outside to the widgets of that page.
 * connectSources ties four signals of two shared managers to slots of the page. The other methods
 * compare the addressed page file name with this page's own and return on a mismatch, then look up
 * a handler for the element's type in the table from PageWidget::controls(). Commands act on the
 * one element that findElement picks, while peer reports are offered to all elements that have a
 * widget and a handler.
 */
#include "panel/page/pageoutsidecontrol.h"

#include <QVector>

#include "net/thirddatamanager.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "panel/page/elementcontroltable.h"
#include "panel/page/externalcommand.h"
#include "panel/page/pageelementinfo.h"
#include "panel/page/pagewidget.h"

PageOutsideControl::PageOutsideControl(PageWidget &page) : m_page(page)
{
}

// The page is the receiver of the connections, so Qt drops them when the page is destroyed. A
// second call would connect again and deliver each signal twice.
void PageOutsideControl::connectSources()
{
    ThirdDataManager *third = ThirdDataManager::getInstance();
    QObject::connect(third, &ThirdDataManager::signalThirdSetWidgetProcess, &m_page,
                     &PageWidget::onThirdSetWidgetProcess);
    QObject::connect(third, &ThirdDataManager::signalThirdChangeVideoProcess, &m_page,
                     &PageWidget::onThirdChangeVideoProcess);
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    QObject::connect(sync, &SyncTcpJsonDataProcManager::signalThirdIntDataChangeProcess, &m_page,
                     &PageWidget::slotThirdIntDataChangeProcess);
    QObject::connect(sync, &SyncTcpJsonDataProcManager::signalThirdStringDataChangeProcess, &m_page,
                     &PageWidget::slotThirdStringDataChangeProcess);
}

void PageOutsideControl::setWidget(QJsonObject &obj)
{
    const ExternalCommand c = ExternalCommand::read(obj);
    if (!c.addresses(m_page.pageFileName()))
        return;
    const QVector<PageElementInfo> &elements = m_page.elementList();
    const int index = c.findElement(elements);
    if (index < 0)
        return;
    const PageElementInfo &entry = elements.at(index);
    QWidget *widget = entry.widget;
    const ElementControlTable &table = PageWidget::controls();
    // Both commands share one handler and differ in the flag it gets: true for ele_select, false
    // for ele_unselect. A type without a handler ignores the command.
    if (c.cmd == QLatin1String("ele_select") || c.cmd == QLatin1String("ele_unselect")) {
        if (const ElementControlTable::Select select = table.select(entry.type))
            select(widget, c.cmd == QLatin1String("ele_select"));
        return;
    }
    if (c.cmd == QLatin1String("ele_hide") || c.cmd == QLatin1String("ele_show")) {
        widget->setVisible(c.cmd == QLatin1String("ele_show"));
        return;
    }
    using Op = ElementControlTable::TextOp;
    const struct
    {
        const char *cmd;
        Op op;
        bool needsText;
    } kTextCommands[] = {{"text_append", Op::Append, true},
                         {"text_set", Op::Set, true},
                         {"text_delete", Op::Delete, true},
                         {"text_clear", Op::Clear, false}};
    for (const auto &t : kTextCommands) {
        if (c.cmd != QLatin1String(t.cmd))
            continue;
        // A missing text drops the command instead of acting with an empty one. text_clear has
        // needsText false, so it passes here and hands over an empty string even if the command
        // carried a text.
        if (t.needsText && !c.hasText)
            return;
        if (const ElementControlTable::Text text = table.text(entry.type))
            text(widget, t.op, t.needsText ? c.text : QString());
        return;
    }
}

void PageOutsideControl::changeVideo(QJsonObject &obj)
{
    const ExternalCommand c = ExternalCommand::read(obj);
    if (c.cmd != QLatin1String("video_change_source") || !c.addresses(m_page.pageFileName()))
        return;
    const QVector<PageElementInfo> &elements = m_page.elementList();
    const int index = c.findElement(elements);
    if (index < 0)
        return;
    const PageElementInfo &entry = elements.at(index);
    // A null title tells the handler that the command had none, which an empty title would not.
    // The pointer leads into the local command and is valid just for this call.
    if (const ElementControlTable::ChangeVideo change = PageWidget::controls().changeVideo(entry.type))
        change(entry.widget, c.url, c.hasTitle ? &c.title : nullptr);
}

void PageOutsideControl::applyPeerValue(const QString &page, int groupId, const QString &element, int value)
{
    if (page != m_page.pageFileName())
        return;
    const ElementControlTable &table = PageWidget::controls();
    // A copy: a hook may change what the page holds.
    const QVector<PageElementInfo> entries = m_page.elementList();
    for (const PageElementInfo &entry : entries) {
        if (!entry.widget)
            continue;
        if (const ElementControlTable::PeerValue apply = table.peerValue(entry.type))
            apply(entry, groupId, element, value);
    }
}

void PageOutsideControl::applyPeerText(const QString &page, int groupId, const QString &element,
                                       const QString &text)
{
    if (page != m_page.pageFileName())
        return;
    const ElementControlTable &table = PageWidget::controls();
    // The copy shares its data with the page's list until one of them changes, so the loop stays
    // on its own entries if a hook alters the page.
    const QVector<PageElementInfo> entries = m_page.elementList();
    for (const PageElementInfo &entry : entries) {
        if (!entry.widget)
            continue;
        if (const ElementControlTable::PeerText apply = table.peerText(entry.type))
            apply(entry, groupId, element, text);
    }
}
