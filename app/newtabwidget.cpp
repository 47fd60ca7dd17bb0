/*
 * Pairs each tab index with a page in m_pages. The tab bar reports a change, and tabChanged()
 * hides the old page and shows the new one. Searches go to the page of the bar's current index.
 */
#include "app/newtabwidget.h"

#include <QDebug>
#include <QVBoxLayout>

#include "app/mybasewidget.h"
#include "app/newtab.h"

NewTabWidget::NewTabWidget(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this)), m_tab(new NewTab(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tab);
    connect(m_tab, &NewTab::tabChanged, this, &NewTabWidget::tabChanged);
}

NewTabWidget::~NewTabWidget() = default;

int NewTabWidget::addTab(const QString &text, MyBaseWidget *page)
{
    // The page enters the map before the tab, so the first tab's page is shown
    // by the tab change its creation causes.
    const int index = m_tab->count();
    if (page) {
        page->setParent(this);
        m_layout->addWidget(page, 1);
        // Hidden first, so that a page added behind the current tab stays out of sight until its
        // tab is chosen.
        page->setVisible(false);
    }
    m_pages.insert(index, page);
    m_tab->addTab(text);
    return index;
}

void NewTabWidget::tabChanged(int prev_index, int now_index)
{
    // value() gives a null pointer for an index not in the map, such as the -1 reported before the
    // first tab, and the QPointer is null once a page has been destroyed.
    if (MyBaseWidget *prev = m_pages.value(prev_index))
        prev->hide();
    if (MyBaseWidget *now = m_pages.value(now_index))
        now->show();
}

void NewTabWidget::onSearch(const QString &text)
{
    qDebug() << "NewTabWidget::onSearch " << text;
    if (MyBaseWidget *page = m_pages.value(m_tab->currentIndex()))
        page->searchText(text);
}
