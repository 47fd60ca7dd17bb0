#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/mybasewidget.h"

class NewTab;
class QVBoxLayout;

// A tab bar over searchable pages: the current tab's page is shown, and a
// search goes to it.
class NewTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NewTabWidget(QWidget *parent = nullptr);
    ~NewTabWidget() override;

    // Adds a tab with its page (taken over as a child) and returns its index.
    int addTab(const QString &text, MyBaseWidget *page);
    NewTab *tabBar() const { return m_tab; }
    MyBaseWidget *page(int index) const { return m_pages.value(index); }

public slots:
    void tabChanged(int prev_index, int now_index);
    void onSearch(const QString &text);

private:
    QVBoxLayout *m_layout = nullptr;
    NewTab *m_tab = nullptr;
    QMap<int, QPointer<MyBaseWidget>> m_pages;
};
