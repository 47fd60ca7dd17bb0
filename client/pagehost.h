#pragma once

#include <functional>

#include <QVector>
#include <QWidget>

#include "client/pageinfo.h"

// The window of a place's control-panel pages as the main window opens it:
// the pages are built above the client, and the program sets at start-up
// what makes the window.
class PageHost : public QWidget
{
    Q_OBJECT
public:
    // Makes a window with no parent.
    using Factory = std::function<PageHost *()>;

    // An empty factory unsets it.
    static void setFactory(Factory factory);
    // A new window from the factory; null, with a log line, while none is set.
    static PageHost *create();

    // Builds the pages of the place (entries of place 0 and -1 belong to
    // every place) in list order and shows the main page.
    virtual void loadPages(int placeId, QVector<PageInfo> pages) = 0;

signals:
    // The operator asked for the main window again.
    void signalShowMainWindow();

protected:
    explicit PageHost(QWidget *parent = nullptr);
};
