#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include "client/placepaging.h"
#include "client/pageinfo.h"

class DevsMantain;
class PageHost;
class QListWidget;

namespace Ui {
class MainWindow;
}

// One place as a tile of the main window.
struct PlaceItem
{
    int id = 0;
    // UTF-8, always terminated.
    char name[256] = {};
};

// The client's main window after the login: the places the operator may use,
// one picture tile each, a page of tiles at a time. A tile opens the
// project's control-panel pages for its place full screen in place of this
// window. The window keeps the device status polling running, paused while
// the configuration dialog is open.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Loads the pages and tiles and starts the device status polling.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void loadProjectUiConfig();
    void loadPlaces();
    void initPlaceList();

    // The folder of the project UI file (the project configuration folder
    // of the interface language unless set).
    QString pageFolder() const { return m_pageFolder; }
    void setPageFolder(const QString &folder) { m_pageFolder = folder; }
    // The most tiles a page shows (at least 1); applies at the next initPlaceList.
    void setMaxPlacesPerPage(int n) { m_maxPerPage = n < 1 ? 1 : n; }

    const QVector<PageInfo> &pageList() const { return m_pageList; }
    const QVector<PlaceItem> &placeList() const { return m_placeList; }
    const PlacePaging &paging() const { return m_paging; }
    QListWidget *placeListWidget() const;
    // The window of the open place's pages; null while the tiles show.
    PageHost *stackPage() const { return m_stackPage; }
    bool isPolling() const { return m_polling; }

    // The number in `len` bytes at `index` of the block, read big-endian;
    // -1 when the bytes are not there or do not fit 8 bytes.
    static qint64 thirdPartyNumber(const QByteArray &ba, int index, int len);

public slots:
    void slotOnItemClicked();
    void slotBackToMainWindow();
    void onConfigBtnClicked();
    void onExitBtnClicked();
    void onMinClicked();
    void onPrevClicked();
    void onNextClicked();
    void onShowPlaceList();
    void onParseThirdPartyData(QByteArray &ba, int index, int len);
    void onUpdateDataBaseProcess(QJsonObject &data) { Q_UNUSED(data) }

protected:
    void changeEvent(QEvent *event) override;

private:
    void showPage();
    void pausePolling();
    void resumePolling();

    Ui::MainWindow *ui;
    QString m_pageFolder;
    QVector<PageInfo> m_pageList;
    QVector<PlaceItem> m_placeList;
    PlacePaging m_paging;
    int m_maxPerPage = PlacePaging::kDefaultMaxPerPage;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_spacing = PlacePaging::kSpacing;
    bool m_clickGuard = false;
    PageHost *m_stackPage = nullptr;
    DevsMantain *m_devsMantain = nullptr;
    bool m_polling = false;
};
