/*
 * Keeps a stack of page widgets for one place and decides which of them is visible. loadPages()
 * stores the whole entry list and builds the matching pages; showPage() then leaves one of them
 * up. Later a page's link arrives in slotSwitchPage(), which can build a further page from the
 * stored entries, while an outside request arrives in onThirdChangePageProcess(), which chooses
 * among built pages only. Built pages sit in m_pageList until clearPages() deletes them.
 */
#include "panel/stackpage.h"

#include <QDebug>
#include <QFileInfo>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "ui_stackpage.h"

namespace {

// pageFile is a fixed-size char array; qstrnlen stops at its end when the text fills it without a
// terminating zero.
QString fileNameOf(const PageInfo &entry)
{
    return QFileInfo(QString::fromUtf8(entry.pageFile, int(qstrnlen(entry.pageFile, sizeof entry.pageFile))))
        .fileName();
}

QString pathOf(const PageInfo &entry)
{
    return QString::fromUtf8(entry.pageFile, int(qstrnlen(entry.pageFile, sizeof entry.pageFile)));
}

} // namespace

void StackPage::installAsPageHost()
{
    PageHost::setFactory([]() -> PageHost * { return new StackPage(nullptr); });
}

StackPage::StackPage(QWidget *parent) : PageHost(parent), ui(new Ui::StackPage)
{
    ui->setupUi(this);
    setWindowTitle(GlobalData::getInstance()->m_appName);
    if (UIData::getInstance()->m_appWindowMode == 0)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint);
    connect(GlobalData::getInstance(), &GlobalData::signalOrientationChanged, this, &StackPage::onOrientationChanged);
    connect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::signalUpdateDataBaseProcess,
            this, &StackPage::slotUpdateDataBaseProcess);
    connect(ThirdDataManager::getInstance(), &ThirdDataManager::signalThirdChangePageProcess, this,
            &StackPage::onThirdChangePageProcess);
}

StackPage::~StackPage()
{
    // Cut by hand first: QObject's own destructor would drop these connections only after this
    // class's members are gone.
    disconnect(SyncTcpJsonDataProcManager::getInstance(), nullptr, this, nullptr);
    disconnect(ThirdDataManager::getInstance(), nullptr, this, nullptr);
    clearPages();
    delete ui;
}

void StackPage::setScreenArea(const QRect &area)
{
    PageScreen::instance()->setAvailableGeometry(area);
}

QRect StackPage::screenArea()
{
    return PageScreen::instance()->availableGeometry();
}

void StackPage::clearPages()
{
    // Deleted at once rather than later: a page that outlived its stack
    // would still answer the services it is connected to.
    const QVector<PageWidget *> pages = m_pageList;
    // Emptied before the deletes, so code that runs while a page is destroyed finds no dangling
    // pointers in the list.
    m_pageList.clear();
    for (PageWidget *page : pages) {
        disconnect(page, nullptr, this, nullptr);
        delete page;
    }
}

PageWidget *StackPage::buildPage(int placeId, const PageInfo &entry)
{
    auto *page = new PageWidget(placeId, entry.mainPage, pathOf(entry), this);
    const QRect area = screenArea();
    page->setGeometry(0, 0, area.width(), area.height());
    // This also marks the page visible, so loadPages() has to end with showPage() to leave a
    // single page up.
    page->showMaximized();
    connect(page, &PageWidget::signalShowMainWindow, this, &StackPage::signalShowMainWindow);
    connect(page, &PageWidget::signalSwitchPage, this, &StackPage::slotSwitchPage);
    m_pageList.append(page);
    return page;
}

void StackPage::loadPages(int placeId, QVector<PageInfo> pages)
{
    clearPages();
    m_placeId = placeId;
    // Kept whole, entries of other places included, because slotSwitchPage() builds pages from it
    // later.
    m_pageInfoList = pages;
    setGeometry(screenArea());
    int mainIndex = -1;
    for (const PageInfo &entry : qAsConst(m_pageInfoList)) {
        // With placeId 5, entries of place -1, 0 and 5 are built and one of place 7 is skipped.
        if (entry.placeId != -1 && entry.placeId != 0 && entry.placeId != placeId)
            continue;
        buildPage(placeId, entry);
        // The index counts built pages, not entries: if the first entry is skipped and the third
        // is the main one, mainIndex is 1. The first main page wins.
        if (mainIndex < 0 && entry.mainPage != 0)
            mainIndex = m_pageList.size() - 1;
    }
    if (mainIndex >= 0)
        showPage(mainIndex);
    else if (!m_pageList.isEmpty())
        showPage(0);
}

void StackPage::showPage(int index)
{
    // An index out of range hides every page and shows none.
    for (int i = 0; i < m_pageList.size(); ++i) {
        if (i != index)
            m_pageList.at(i)->hide();
    }
    if (index >= 0 && index < m_pageList.size())
        m_pageList.at(index)->show();
}

void StackPage::slotSwitchPage(QString pagefile)
{
    if (pagefile.isEmpty()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("跳转页不能为空!"), Notifier::Ok);
        return;
    }
    // Null when the slot is called directly instead of through a page's signal; then no page is
    // hidden below.
    auto *asking = qobject_cast<PageWidget *>(sender());
    PageWidget *target = nullptr;
    for (PageWidget *page : qAsConst(m_pageList)) {
        if (page->pageFileName() == pagefile) {
            target = page;
            break;
        }
    }
    if (!target) {
        for (const PageInfo &entry : qAsConst(m_pageInfoList)) {
            if (fileNameOf(entry) == pagefile) {
                // Built under the entry's own place, not m_placeId. It joins m_pageList, so the
                // next jump to the same file finds it there.
                target = buildPage(entry.placeId, entry);
                break;
            }
        }
    }
    // The asking page stays up when the target is nowhere: hiding it first
    // would leave the operator in front of an empty window.
    if (!target)
        return;
    if (asking && asking != target)
        asking->hide();
    target->show();
    qDebug().noquote() << "slotSwitchPage file.fileName(): " << target->pageFileName() << " pagefile: " << pagefile;
}

void StackPage::onThirdChangePageProcess(QJsonObject &obj)
{
    QString name = obj.value(QStringLiteral("page")).toString();
    if (name.isEmpty())
        return;
    // A request for "home" and one for "home.json" both look for "home.json".
    if (!name.endsWith(QLatin1String(".json")))
        name += QLatin1String(".json");
    // Looked up before any page is touched, so an unknown name leaves the current page up.
    bool found = false;
    for (PageWidget *page : qAsConst(m_pageList))
        found = found || page->pageFileName() == name;
    if (!found)
        return;
    for (PageWidget *page : qAsConst(m_pageList))
        page->setVisible(page->pageFileName() == name);
}

void StackPage::slotUpdateDataBaseProcess(QJsonObject &)
{
}

void StackPage::onOrientationChanged(int)
{
}
