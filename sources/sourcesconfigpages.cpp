/*
 * Builds three pages of the configuration dialog and hands each back with the callbacks its tab
 * needs. The input page starts its search threads in the first callback and stops them in the
 * second, the place page reloads in the first, and the camera page needs neither. Source changes
 * on the input and camera pages are passed on to the dialog.
 */
#include "sources/sourcesconfigpages.h"

#include "client/configdlg.h"
#include "sources/ipcmanagerwidget.h"
#include "sources/placemanagerwidget.h"
#include "sources/sourcemanagerwidget.h"

ConfigPageFactory::Page SourcesConfigPages::createInputPage(ConfigDlg *dialog, QWidget *parent)
{
    auto *page = new SourceManagerWidget(parent);
    QObject::connect(page, &SourceManagerWidget::signalSourceNodeChange, dialog, &ConfigDlg::onSourceNodeChange);
    QObject::connect(page, &SourceManagerWidget::signalSourceChange, dialog, &ConfigDlg::onSourceChange);
    // Only the current page holds the search threads.
    return {page,
            [page] {
                page->createSearchThread();
                page->createUdpSearchThread();
            },
            [page] {
                page->destroySearchThread();
                page->destroyUdpSearchThread();
            }};
}

ConfigPageFactory::Page SourcesConfigPages::createPlacePage(ConfigDlg *, QWidget *parent)
{
    auto *page = new PlaceManagerWidget(parent);
    return {page, [page] { page->reloadPage(); }, {}};
}

ConfigPageFactory::Page SourcesConfigPages::createCameraPage(ConfigDlg *dialog, QWidget *parent)
{
    auto *page = new IPCManagerWidget(parent);
    QObject::connect(page, &IPCManagerWidget::signalSourceChange, dialog, &ConfigDlg::onSourceChange);
    return {page, {}, {}};
}

void SourcesConfigPages::install()
{
    // Built at the first call and kept until the program ends, so the registered pointer stays
    // valid.
    static SourcesConfigPages pages;
    ConfigPageFactory::setInstance(&pages);
}
