#pragma once

#include <QRect>
#include <QVector>
#include <QWidget>

#include "panel/pageinfo.h"

class QLabel;
class QListWidget;
class QPushButton;

// The host of a place's control-panel pages, shown full screen in place of
// the main window. This version lists the page files of the place (the
// pages themselves are not drawn yet) and offers "返回", which asks to go
// back to the main window.
class StackPage : public QWidget
{
    Q_OBJECT
public:
    explicit StackPage(QWidget *parent = nullptr);
    ~StackPage() override;

    // The pages of the place (those of place 0 and -1 belong to every
    // place), in the order given; the host takes the primary screen's
    // available area.
    void loadPages(int placeId, QVector<PageInfo> pages);

    const QVector<PageInfo> &pages() const { return m_pages; }
    int placeId() const { return m_placeId; }
    QListWidget *pageList() const { return m_list; }
    QPushButton *backButton() const { return m_back; }

    // The screen area the host sizes itself to; tests set one (an empty
    // rectangle: the primary screen's available geometry again).
    static void setScreenArea(const QRect &area);
    static QRect screenArea();

signals:
    void signalShowMainWindow();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_back = nullptr;
    QVector<PageInfo> m_pages;
    int m_placeId = 0;
};
