#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "panel/pageinfo.h"

class PageWidget;

namespace Ui {
class StackPage;
}

// The window of a place's control-panel pages: one page host per page file
// of the place, all stacked over the screen area, exactly one shown. Pages
// switch on page links, on external page changes, and pages of other places
// are built when a link first names them.
class StackPage : public QWidget
{
    Q_OBJECT
public:
    explicit StackPage(QWidget *parent = nullptr);
    ~StackPage() override;

    // Builds the pages of the place (entries of place 0 and -1 belong to
    // every place) in list order and shows the main page. A second call
    // replaces the pages of the first.
    void loadPages(int placeId, QVector<PageInfo> pages);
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

signals:
    void signalShowMainWindow();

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
