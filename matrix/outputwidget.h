#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

// The output management tab of the configuration dialog. This version does
// not offer output management yet: the page says so and answers the calls
// its host makes, keeping a record of the search-thread calls in the order
// they came.
class OutputWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OutputWidget(QWidget *parent = nullptr);
    ~OutputWidget() override;

    void createSearchThread();
    void createUdpSearchThread();
    void destroySearchThread();
    void destroyUdpSearchThread();

    // Whether the page holds its two search threads now.
    bool holdsSearchThreads() const { return m_search && m_udpSearch; }
    // "create", "createUdp", "destroy", "destroyUdp", as called (calls that
    // changed nothing included).
    const QStringList &searchCalls() const { return m_calls; }

signals:
    void signalNodeChange();

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_notice = nullptr;
    bool m_search = false;
    bool m_udpSearch = false;
    QStringList m_calls;
};
