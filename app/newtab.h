#pragma once

#include <QFrame>
#include <QList>

class QHBoxLayout;
class TabLabel;

// A row of TabLabels of which at most one is selected.
class NewTab : public QFrame
{
    Q_OBJECT
public:
    explicit NewTab(QWidget *parent = nullptr);
    ~NewTab() override;

    // Appends a tab and returns its index. The first tab becomes current.
    int addTab(const QString &text);
    // As a click on tab `index`.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int count() const { return m_tabs.size(); }
    TabLabel *tabAt(int index) const;

signals:
    void tabChanged(int prev_index, int now_index);

public slots:
    void onTabClicked();

private:
    void selectTab(QObject *tab);

    QHBoxLayout *m_layout = nullptr;
    QList<TabLabel *> m_tabs;
    int m_currentIndex = -1;
};
