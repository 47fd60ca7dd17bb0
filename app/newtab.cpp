/*
 * Keeps a row of labels in step with a current index. The first added tab, a click and
 * setCurrentIndex() all go through selectTab(), which updates each label and reports a real
 * change.
 */
#include "app/newtab.h"

#include <QHBoxLayout>

#include "app/tablabel.h"

NewTab::NewTab(QWidget *parent) : QFrame(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

NewTab::~NewTab() = default;

int NewTab::addTab(const QString &text)
{
    auto *tab = new TabLabel(text, this);
    // Inserting at the old tab count puts the label before the trailing stretch, which keeps the
    // tabs packed to the left.
    m_layout->insertWidget(m_tabs.size(), tab);
    m_tabs.append(tab);
    connect(tab, &TabLabel::_clicked, this, &NewTab::onTabClicked);
    if (m_tabs.size() == 1)
        selectTab(tab);
    return m_tabs.size() - 1;
}

TabLabel *NewTab::tabAt(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void NewTab::setCurrentIndex(int index)
{
    if (TabLabel *tab = tabAt(index))
        selectTab(tab);
}

void NewTab::onTabClicked()
{
    // sender() is only set while a signal is being delivered, so this depends on the connection
    // made in addTab().
    selectTab(sender());
}

void NewTab::selectTab(QObject *tab)
{
    int now = -1;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool isIt = m_tabs.at(i) == tab;
        m_tabs.at(i)->setSelected(isIt);
        if (isIt)
            now = i;
    }
    // The index is updated before the signal, so slots already read the new currentIndex().
    // Selecting the current tab again emits nothing.
    const int prev = m_currentIndex;
    m_currentIndex = now;
    if (now >= 0 && now != prev)
        emit tabChanged(prev, now);
}
