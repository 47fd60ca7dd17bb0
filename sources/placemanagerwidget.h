#pragma once

#include <QWidget>

class QLabel;

// The place management tab of the configuration dialog. This version does
// not offer place management yet: the page says so and answers the calls
// its host makes.
class PlaceManagerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceManagerWidget(QWidget *parent = nullptr);
    ~PlaceManagerWidget() override;

    // Empties the place tree and table and fills them again.
    void reloadData();
    int reloadCount() const { return m_reloads; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_notice = nullptr;
    int m_reloads = 0;
};
