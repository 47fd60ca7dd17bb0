/*
 * Builds one tile per place, opens the pages of the pressed one in a window of their own and keeps
 * device polling going meanwhile. initPlaceList reads the places, sets up m_paging and makes the
 * tiles, each holding its place id; a press hands that id and the pages of type 0 to a PageHost,
 * whose signal brings this window back. Polling is paused around the configuration dialog, and
 * afterwards pages and tiles are built anew, since they may have changed. m_stackPage is null
 * while no place is open.
 */
#include "client/mainwindow.h"

#include <cstring>

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/globaldata.h"
#include "app/imglabel.h"
#include "app/mylistitemwidget.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "client/configdlg.h"
#include "client/logindlg.h"
#include "client/pagehost.h"
#include "client/projectuiconfig.h"
#include "client/shellgeometry.h"
#include "db/placetable.h"
#include "net/devsmantain.h"
#include "scenes/pollmanager.h"
#include "scenes/wallplanmanager.h"

#include "ui_mainwindow.h"

namespace {
// The macro only marks the text for translation; the constant keeps the source text, which
// loadPlaces compares with the stored name and then gives to tr. Its context has to be this class
// name for tr to find it.
const char kDefaultPlace[] = QT_TRANSLATE_NOOP("MainWindow", "场所_1");
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    m_pageFolder = GlobalData::getInstance()->getProjectConfigPath();
    connect(ui->configBtn, &QPushButton::clicked, this, &MainWindow::onConfigBtnClicked);
    connect(ui->minBtn, &QPushButton::clicked, this, &MainWindow::onMinClicked);
    connect(ui->exitBtn, &QPushButton::clicked, this, &MainWindow::onExitBtnClicked);
    connect(ui->prevBtn, &QPushButton::clicked, this, &MainWindow::onPrevClicked);
    connect(ui->nextBtn, &QPushButton::clicked, this, &MainWindow::onNextClicked);

    loadProjectUiConfig();
    initPlaceList();
    // Has to be set before resumePolling, which calls through it.
    m_devsMantain = DevsMantain::getInstance();
    resumePolling();
}

MainWindow::~MainWindow()
{
    delete m_stackPage;
    delete ui;
}

QListWidget *MainWindow::placeListWidget() const
{
    return ui->placeListWidget;
}

void MainWindow::loadProjectUiConfig()
{
    m_pageList = ProjectUiConfig::load(m_pageFolder);
}

void MainWindow::loadPlaces()
{
    QList<SQLiteDB::PlaceInfo> places;
    SQLiteDB::PlaceTable().getUserList(places, UIData::getInstance()->m_currentUserId);
    m_placeList.clear();
    for (const SQLiteDB::PlaceInfo &place : places) {
        PlaceItem item;
        item.id = place.id;
        // strnlen stops at the end of the array, so a name without a terminator is read no
        // further.
        QByteArray name(place.name, int(strnlen(place.name, sizeof place.name)));
        // The shipped default place shows in the interface language.
        if (places.size() == 1 && name == QByteArray(kDefaultPlace))
            name = tr(kDefaultPlace).toUtf8();
        // Cut at a character boundary so that the text stays valid UTF-8.
        QString text = QString::fromUtf8(name);
        // Staying below 256 bytes leaves one for the terminator: 86 characters of 3 bytes make
        // 258, one is chopped and 255 remain.
        while (text.toUtf8().size() >= int(sizeof item.name))
            text.chop(1);
        const QByteArray bytes = text.toUtf8();
        // No terminator is copied: PlaceItem starts zero-filled and at most 255 bytes are written.
        std::memcpy(item.name, bytes.constData(), size_t(bytes.size()));
        m_placeList.append(item);
    }
}

void MainWindow::initPlaceList()
{
    QListWidget *list = ui->placeListWidget;
    m_spacing = PlacePaging::kSpacing;
    while (list->count() > 0)
        delete list->takeItem(0);
    list->setResizeMode(QListView::Adjust);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setSpacing(m_spacing);

    loadPlaces();
    // Has to follow loadPlaces, whose count it takes, and to precede the page count and list size
    // read below.
    m_paging.reset(m_placeList.size(), m_maxPerPage);
    if (m_placeList.isEmpty()) {
        ui->prevBtn->hide();
        ui->nextBtn->hide();
        return;
    }
    const bool onePage = m_paging.pageCount() == 1;
    ui->prevBtn->setVisible(!onePage);
    ui->nextBtn->setVisible(!onePage);

    const QSize tile = PlacePaging::tileSize(GlobalData::getInstance()->m_scale);
    m_tileWidth = tile.width();
    m_tileHeight = tile.height();
    list->setFixedSize(m_paging.listSize(tile));
    const QString imageFolder = GlobalData::getAssetsPath() + QStringLiteral("/img");
    QFont labelFont = QApplication::font();
    labelFont.setPixelSize(20);
    for (int i = 0; i < m_placeList.size(); ++i) {
        const PlaceItem &place = m_placeList.at(i);
        auto *item = new QListWidgetItem;
        auto *tileWidget = new MyListItemWidget;
        tileWidget->m_value1 = place.id;
        connect(tileWidget, &MyListItemWidget::signalItemPressed, this, &MainWindow::slotOnItemClicked);
        auto *layout = new QVBoxLayout(tileWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *picture = new ImgLabel(tileWidget);
        picture->setObjectName(QStringLiteral("placePicture"));
        // Picture and label together are exactly one tile high, as the layout has no margins or
        // spacing.
        picture->setFixedSize(m_tileWidth, m_tileHeight - PlacePaging::kLabelHeight);
        const QString file = PlacePaging::pictureFile(imageFolder, i);
        picture->setBgStyle(QString(), QString(), file, file);
        auto *label = new QLabel(tileWidget);
        label->setObjectName(QStringLiteral("placeLabel"));
        label->setFont(labelFont);
        label->setFixedHeight(PlacePaging::kLabelHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // The label has room for one line: a longer name ends in "…" on it
        // and shows whole as the tile's tool tip.
        const QString name = QString::fromUtf8(place.name);
        const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, m_tileWidth);
        label->setText(shown);
        if (shown != name)
            label->setToolTip(name);
        layout->addWidget(picture);
        layout->addWidget(label);
        qDebug() << name << " id: " << place.id;

        item->setTextAlignment(Qt::AlignCenter);
        // The list lays out by the item's hint, not by the widget set on it.
        item->setSizeHint(QSize(m_tileWidth, m_tileHeight));
        list->addItem(item);
        list->setSizeIncrement(m_tileWidth, m_tileHeight);
        // Has to follow addItem, since the widget is tied to the item's row; the list then owns
        // the widget.
        list->setItemWidget(item, tileWidget);
    }
    showPage();
}

void MainWindow::showPage()
{
    QListWidget *list = ui->placeListWidget;
    // Tiles of other pages are hidden, not removed, so turning a page builds nothing.
    for (int i = 0; i < list->count(); ++i)
        list->setRowHidden(i, !m_paging.isShown(i));
}

void MainWindow::onNextClicked()
{
    if (m_paging.next())
        showPage();
}

void MainWindow::onPrevClicked()
{
    if (m_paging.prev())
        showPage();
}

void MainWindow::onShowPlaceList()
{
    if (m_paging.currentPage() >= 0 && m_paging.currentPage() <= m_paging.pageCount() - 1)
        showPage();
}

void MainWindow::slotOnItemClicked()
{
    auto *tile = qobject_cast<MyListItemWidget *>(sender());
    // The guard drops a press that arrives while an earlier one is still being handled. It is
    // cleared at the end, so a return added in between would leave the tiles dead.
    if (!tile || m_clickGuard)
        return;
    m_clickGuard = true;
    QVector<PageInfo> pages;
    for (const PageInfo &page : qAsConst(m_pageList)) {
        if (page.pageType == 0)
            pages.append(page);
    }
    if (pages.isEmpty()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("相应的找不到页面配置文件"), Notifier::Ok);
    } else if (!m_stackPage && (m_stackPage = PageHost::create())) {
        connect(m_stackPage, &PageHost::signalShowMainWindow, this, &MainWindow::slotBackToMainWindow);
        m_stackPage->loadPages(tile->m_value1, pages);
        m_stackPage->showMaximized();
        GlobalData::getInstance()->m_pageOpen = 1;
        hide();
    }
    m_clickGuard = false;
}

void MainWindow::slotBackToMainWindow()
{
    if (m_stackPage) {
        // This slot runs inside a signal of the page window, so the window must outlive the call:
        // deleteLater frees it once control is back in the event loop. The null pointer lets the
        // next press open a place.
        disconnect(m_stackPage, &PageHost::signalShowMainWindow, this, &MainWindow::slotBackToMainWindow);
        m_stackPage->hide();
        m_stackPage->deleteLater();
        m_stackPage = nullptr;
    }
    show();
    WallPlanManager::getInstance();
    // Runs while m_pageOpen is still 1; the flag is cleared only afterwards.
    PollManager::getInstance()->endAllWallPlan();
    // While the pages were shown they made the scene calls of the plans.
    GlobalData::getInstance()->m_pageOpen = 0;
}

void MainWindow::pausePolling()
{
    m_polling = false;
    // The checks are paused before their lists are emptied; resumePolling goes the other way,
    // lists first, then checks.
    m_devsMantain->pauseOnlineCheck();
    m_devsMantain->pauseEncoderCheck();
    m_devsMantain->clearOutputList();
    m_devsMantain->clearEncoderList();
}

void MainWindow::resumePolling()
{
    m_polling = true;
    m_devsMantain->loadEncoderList(UIData::getInstance()->m_currentUserId);
    m_devsMantain->loadOutputList();
    m_devsMantain->resumeOnlineCheck();
    m_devsMantain->resumeEncoderCheck();
}

void MainWindow::onConfigBtnClicked()
{
    pausePolling();
    GlobalData *global = GlobalData::getInstance();
    // Has no parent to delete it, so that is done by hand at the end.
    ConfigDlg *dialog = new ConfigDlg(nullptr);
    dialog->resize(ShellGeometry::configSizeFromMain(QSize(global->m_screenWidth, global->m_screenHeight)));
    dialog->exec();
    if (!m_polling)
        resumePolling();
    LoginDlg::connectManagerNodes();
    ui->placeListWidget->clear();
    loadProjectUiConfig();
    initPlaceList();
    delete dialog;
}

void MainWindow::onExitBtnClicked()
{
    pausePolling();
    close();
}

void MainWindow::onMinClicked()
{
    showMinimized();
}

qint64 MainWindow::thirdPartyNumber(const QByteArray &ba, int index, int len)
{
    // Subtracting len from the size avoids the overflow that index + len could have. In a block of
    // 4 bytes, index 2 with len 2 passes (2 > 2 is false), while index 3 gives -1.
    if (index < 0 || len <= 0 || len > 8 || index > ba.size() - len)
        return -1;
    quint64 value = 0;
    // The first byte ends up highest: the bytes 01 2C give 1, then 256 + 44 = 300. Without quint8
    // a byte from 80 hex up could be sign-extended and overwrite the higher bits.
    for (int i = 0; i < len; ++i)
        value = (value << 8) | quint8(ba.at(index + i));
    return qint64(value);
}

void MainWindow::onParseThirdPartyData(QByteArray &ba, int index, int len)
{
    // What the number is to do is not settled yet; it is only logged.
    qDebug() << "MainWindow::onParseThirdPartyData" << thirdPartyNumber(ba, index, len);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QMainWindow::changeEvent(event);
}
