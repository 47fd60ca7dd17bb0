#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>

#include "client/pagehost.h"
#include "client/pageinfo.h"

class PageWidget;

namespace Ui {
class StackPage;
}

// The window of a place's control-panel pages: one page host per page file
// of the place, all stacked over the screen area, exactly one shown. Pages
// switch on page links, on external page changes, and pages of other places
// are built when a link first names them. The client's main window opens it
// as its PageHost.
class StackPage : public PageHost
{
    Q_OBJECT
public:
    explicit StackPage(QWidget *parent = nullptr);
    ~StackPage() override;

    // Makes this window the client's page host (the program's start-up and
    // tests of the main window call it).
    static void installAsPageHost();

    // Builds the pages of the place (entries of place 0 and -1 belong to
    // every place) in list order and shows the main page. A second call
    // replaces the pages of the first.
    void loadPages(int placeId, QVector<PageInfo> pages) override;
    // Shows the page at the index of pageList() and hides every other one.
    void showPage(int index);

    // The entries given to loadPages (pages not built yet are built from
    // them on demand).
    const QVector<PageInfo> &pages() const { return m_pageInfoList; }
    // The built pages, in the order they were built.
    const QVector<PageWidget *> &pageList() const { return m_pageList; }
    int placeId() const { return m_placeId; }

    // The screen area pages fill; tests set one (an empty rectangle: the
    // primary screen's available geometry again).
    static void setScreenArea(const QRect &area);
    static QRect screenArea();

    // signalShowMainWindow is PageHost's.

public slots:
    void slotSwitchPage(QString pagefile);
    void slotUpdateDataBaseProcess(QJsonObject &obj);
    void onThirdChangePageProcess(QJsonObject &obj);
    void onOrientationChanged(int orientation);

private:
    PageWidget *buildPage(int placeId, const PageInfo &entry);
    void clearPages();

    Ui::StackPage *ui;
    QVector<PageInfo> m_pageInfoList;
    QVector<PageWidget *> m_pageList;
    int m_placeId = 0;
};
