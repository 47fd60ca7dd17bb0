#include "panel/page/pagewidget.h"

#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "app/homebutton.h"
#include "app/myqbutton.h"
#include "app/notifier.h"
#include "app/panelpaint.h"
#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "net/udpclient.h"
#include "panel/elements/cmdelementcreators.h"
#include "panel/elements/displayelements.h"
#include "panel/elements/elementcontrols.h"
#include "panel/page/externalcommand.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmkeynames.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pagescreen.h"

// walls of the page
#include "db/matrixtable.h"
#include "db/walltable.h"
#include "matrix/matrix.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/elements/wallidlist.h"

#include <QCursor>
#include <QMenu>
#include <QMutexLocker>

#include "panel/elements/previewframe.h"
#include "panel/elements/sourceelementcreators.h"
#include "sources/siganllistwidget.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropframe.h"
#include "sources/sourcemodebutton.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "walleditor/kvmpreviewframe.h"
#include "app/totopbutton.h"
#include "video/pushstreammanager.h"
#include "walleditor/screen.h"
#include "walleditor/setwindowframe.h"

// scene, overlay and grid-layout pop-ups
#include "overlays/newwallosdframe.h"
#include "overlays/walllayoutframe.h"
#include "overlays/walltablelogoframe.h"
#include "panel/elements/editorelementcreators.h"
#include "panel/elements/poplayoutframe.h"
#include "scenes/newplanframe.h"
#include "scenes/newsceneframe.h"
#include "scenes/scenepreviewframe.h"
#include "sync/synctcpjsondataprocmanager.h"

// navigation, audio and feature buttons
#include "app/featurebutton.h"
#include "app/filehelpers.h"
#include "panel/elements/commandapprovals.h"
#include "panel/elements/openprocessbutton.h"
#include "panel/elements/openurlbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/panelbuttoncreators.h"
#include "panel/elements/panelbuttonrules.h"
#include "panel/elements/programlauncher.h"
#include "panel/page/pagefilereader.h"
#include "scenes/callprelayoutbutton.h"
#include "scenes/prelayoutmodebutton.h"
#include "wallnodes/wallaudiomodebutton.h"
#include <QDir>

// pop-up pages
#include "panel/page/poppagerules.h"
#include "panel/page/poppagewidget.h"
#include "panel/page/poppagewidgetframe.h"
// --- cameras, KVM and key combinations ---
#include "panel/elements/cameraelementcreators.h"
#include "panel/elements/camerarules.h"
#include "panel/elements/mousekeybutton.h"
#include "panel/elements/ptzbutton.h"
#include "sources/onvifclient.h"
#include "sources/ptzcontrolinfo.h"
// --- end of cameras, KVM and key combinations ---

// video files on the selected window
#include "app/filepageturnbutton.h"
#include "app/mystatusbutton.h"
#include "app/untrustedjson.h"
#include "panel/elements/videofileelementcreators.h"
#include "panel/elements/videofilerules.h"

namespace {

constexpr int kSourceTypeEncoder = 1;
constexpr QSize kDragWidgetSize(160, 90);

std::function<void(int)> &exitFunction()
{
    static std::function<void(int)> fn;
    return fn;
}

QString boundedText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

} // namespace

PageCreatorTable &PageWidget::creators()
{
    static PageCreatorTable table = [] {
        PageCreatorTable t;
        CmdElementCreators::addTo(t);
        WallElementCreators::install(t);
        SourceElementCreators::install(t);
        EditorElementCreators::install(t);
        PanelButtonCreators::install(t);
        DisplayElements::install(t);
        CameraElementCreators::install(t);
        VideoFileElementCreators::install(t);
        return t;
    }();
    return table;
}

void PageWidget::setExitFunction(std::function<void(int)> exit)
{
    exitFunction() = std::move(exit);
}

PageWidget::PageWidget(int placeId, int isMainPage, const QString &pageFilePath, QWidget *parent)
    : QWidget(parent), m_placeId(placeId), m_isMainPage(isMainPage), m_pageFilePath(pageFilePath)
{
    setWindowState(Qt::WindowMaximized);
    const QRect area = PageScreen::instance()->availableGeometry();
    m_screenWidth = area.width();
    m_screenHeight = area.height();
    m_pageWidth = m_screenWidth;
    m_pageHeight = m_screenHeight;
    connect(PageScreen::instance(), &PageScreen::signalAvailableGeometryChanged, this,
            &PageWidget::onAvailableGeometryChanged);
    setObjectName(QStringLiteral("PageWidget"));
    m_keyReader = PageKeyReader(m_pageWidth, m_pageHeight, m_screenWidth, m_screenHeight, m_pageDir);
    m_keyReader.setDefaultFontSize(int(GlobalData::getInstance()->m_defaultFontSize));

    loadPage();
    loadWalls();
    loadMatrices();

    emit signalGetSourceModeData(UIData::getInstance()->m_sourceMode);

    m_dragWidget = new WinVideoWidget(this);
    m_dragWidget->setObjectName(QStringLiteral("dragwidget"));
    m_dragWidget->setFixedSize(kDragWidgetSize);
    m_dragWidget->hide();
    m_scenePreviewTimer = new QTimer(this);
    connect(m_scenePreviewTimer, &QTimer::timeout, this, &PageWidget::onShowScenePreviewTimeout);
    m_udpClient = new UDPClient(this);

    connect(GlobalData::getInstance(), &GlobalData::signalOrientationChanged, this,
            &PageWidget::onOrientationChanged);
    connectOutsideControl();

    // What other control clients change of the scenes.
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    connect(sync, &SyncTcpJsonDataProcManager::signalSaveSceneProcess, this, &PageWidget::slotSaveSceneProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalDeleteSceneProcess, this, &PageWidget::slotDeleteSceneProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalClearScenesProcess, this, &PageWidget::slotClearScenesProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalSyncSceneFinishProcess, this,
            &PageWidget::slotSyncSceneFinishProcess);
    connectVideoFiles();
}

PageWidget::~PageWidget()
{
    // A pop-up page has neither and says its own farewell.
    if (!m_isPopup) {
        disconnect(m_udpClient, nullptr, this, nullptr);
        delete m_udpClient;
        m_udpClient = nullptr;
        qWarning().noquote() << "PageWidget::~PageWidget()" << m_pageFilePath;
        m_scenePreviewTimer->stop();
    }
    // The pop-up frames go with the page (its children), after the page's
    // members: from here on none of them may reach the page.
    for (PopPageWidgetFrame *frame : qAsConst(m_popFrameList)) {
        if (!frame)
            continue;
        disconnect(frame, nullptr, this, nullptr);
        disconnect(frame->page(), nullptr, this, nullptr);
    }
    // The pop-ups go before the elements: none of them may call back into a
    // page whose elements are half gone.
    if (ScenePreviewFrame *preview = m_scenePreviewFrame) {
        disconnect(preview, nullptr, this, nullptr);
        preview->deleteLater();
    }
    for (QWidget *frame : {static_cast<QWidget *>(m_newSceneFrame.data()), static_cast<QWidget *>(m_newPlanFrame.data())}) {
        if (frame) {
            disconnect(frame, nullptr, this, nullptr);
            frame->deleteLater();
        }
    }
    // The elements' widgets go with the page (its children); what their
    // creators connected elsewhere is undone first, so no signal reaches an
    // element of a page being torn down.
    const QVector<PageElementInfo> entries = m_elementList;
    m_elementList.clear();
    for (const PageElementInfo &entry : entries) {
        if (const PageCreatorTable::Disconnect disconnect = creators().disconnect(entry.type))
            disconnect(*this, entry);
    }
}

void PageWidget::loadPage()
{
    const QFileInfo info(m_pageFilePath);
    m_pageFileName = info.fileName();
    const PageFile file = PageFileReader::read(m_pageFilePath, m_screenWidth, m_screenHeight);
    if (info.isFile())
        m_pageDir = info.absolutePath();
    if (!file.loaded) {
        showUnreadablePage();
        return;
    }
    m_pageWidth = file.pageWidth;
    m_pageHeight = file.pageHeight;
    m_bkColor = file.bkColor;
    m_bkImagePath = file.bkImagePath;
    if (!m_bkImagePath.isEmpty())
        m_bkPixmap.load(m_bkImagePath);
    else if (file.defaultBackground)
        m_bkPixmap.load(PageFileReader::defaultBackgroundPath());
    m_keyReader.setPageSize(m_pageWidth, m_pageHeight);
    m_keyReader.setPageDir(m_pageDir);
    m_keyReader.setCachingPictures(true);
    const PanelPaint::PictureBatch pictures;
    for (const QJsonObject &element : file.elements) {
        QString type;
        PageKeyReader::readText(element, QStringLiteral("type"), &type);
        createElement(type, element);
    }
    m_keyReader.setCachingPictures(false);
}

void PageWidget::showUnreadablePage()
{
    // In the screen's own pixels: no design size was read.
    const QSize screen = m_screenWidth > 0 && m_screenHeight > 0 ? QSize(m_screenWidth, m_screenHeight)
                                                                 : QSize(1920, 1040);
    m_bkColor = QStringLiteral("#22364a");
    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("pageFileError"));
    message->setText(tr("页面文件无法读取：%1").arg(QDir::toNativeSeparators(m_pageFilePath)));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    message->setPalette(palette);
    QFont font = message->font();
    font.setPointSize(20);
    message->setFont(font);
    message->setGeometry(60, 0, qMax(0, screen.width() - 120), qMax(0, screen.height() - 160));

    auto *home = new HomeButton(this);
    home->setObjectName(QStringLiteral("homebutton"));
    home->setBgStyle(QStringLiteral("#2f4f6f"), QStringLiteral("#0d47a1"), QString(), QString());
    home->setTextStyle(tr("返回"), 28, 0, QStringLiteral("#ffffff"), QStringLiteral("#ffd54f"));
    home->setGeometry(60, qMax(0, screen.height() - 120), 240, 80);
    connect(home, &MyQButton::clicked, this, &PageWidget::slotOnHomeButtonClick, Qt::QueuedConnection);
}

void PageWidget::createElement(const QString &typeName, const QJsonObject &element)
{
    const int code = getElementType(typeName);
    if (code == int(ElementType::Matrix)) {
        readCommonKeys(element);
        return;
    }
    if (!elementTypeHasBuilder(code))
        return;
    if (const PageCreatorTable::Creator create = creators().creator(code))
        create(*this, element);
}

CommonKeys PageWidget::readCommonKeys(const QJsonObject &element) const
{
    return m_keyReader.readCommonKeys(element);
}

void PageWidget::placeElement(QWidget *widget, ElementType type, const CommonKeys &keys, const QString &ref,
                              const QString &fixedObjectName)
{
    widget->setObjectName(fixedObjectName.isEmpty() ? keys.name : fixedObjectName);
    widget->setGeometry(keys.rect());
    PageElementInfo info;
    info.widget = widget;
    info.type = int(type);
    info.pageName = objectName();
    info.ref = ref;
    info.name = keys.name;
    info.designRect = keys.designRect;
    info.hasDesignRect = true;
    registerElement(info);
}

void PageWidget::applyButtonStyle(MyQButton *button, const CommonKeys &keys)
{
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    button->setTextStyle(keys.text, keys.fontSize, keys.bold, keys.normalColor, keys.pressColor);
}

void PageWidget::applyStatusButtonStyle(MyStatusButton *button, const CommonKeys &keys, const QString &offText)
{
    const int fontSize = int(GlobalData::getInstance()->m_defaultFontSize);
    button->setBgStyle(keys.normalBkColor, keys.pressBkColor, keys.normalImagePath, keys.pressImagePath);
    button->setOnTextStyle(keys.text, fontSize, 0, keys.normalColor);
    button->setOffTextStyle(offText, fontSize, 0, keys.normalBkColor);
    button->setExtraParams(1, 0, 1, QString(), QString());
    button->setStatus(0);
}

void PageWidget::registerElement(const PageElementInfo &info)
{
    m_elementList.append(info);
}

QWidget *PageWidget::getWidgetByType(int type) const
{
    for (const PageElementInfo &entry : m_elementList) {
        if (entry.type == type)
            return entry.widget;
    }
    return nullptr;
}

void PageWidget::rescaleElements(int toW, int toH)
{
    const PageCreatorTable &table = creators();
    for (const PageElementInfo &entry : qAsConst(m_elementList)) {
        if (!entry.widget)
            continue;
        // From the design units, not from the last geometry: scaling a
        // truncated value again loses a pixel at every turn.
        const QRect geometry = entry.hasDesignRect
                                   ? PageKeyReader::scaleRect(entry.designRect, m_pageWidth, toW, m_pageHeight, toH)
                                   : PageKeyReader::scaleRect(entry.widget->geometry(), m_screenWidth, toW,
                                                              m_screenHeight, toH);
        if (const PageCreatorTable::Relayout relayout = table.relayout(entry.type))
            relayout(*this, entry, geometry);
        else
            entry.widget->setGeometry(geometry);
    }
}

void PageWidget::onAvailableGeometryChanged(const QRect &rect)
{
    // The new area is the new target, whether the screen turned (width and
    // height swap) or only its free area changed.
    if (rect.isEmpty() || rect.size() == QSize(m_screenWidth, m_screenHeight))
        return;
    rescaleElements(rect.width(), rect.height());
    resize(rect.size());
    m_screenWidth = rect.width();
    m_screenHeight = rect.height();
    m_keyReader.setScreenSize(m_screenWidth, m_screenHeight);
    qDebug() << "PageWidget::onAvailableGeometryChanged" << rect << m_screenWidth << m_screenHeight;
}

void PageWidget::slotGetPreLayoutData(int, int, int mode)
{
    m_preLayoutMode = mode;
    emit signalGetModeData(mode);
}

void PageWidget::slotExit()
{
    if (exitFunction())
        exitFunction()(0);
    else
        QCoreApplication::exit(0);
}

void PageWidget::onOrientationChanged(int)
{
}

void PageWidget::sendJsonToNode(const QString &ip, int port, const QJsonObject &json)
{
    if (ip.isEmpty() || port <= 0 || port > 65535)
        return;
    const QByteArray data = QJsonDocument(json).toJson(QJsonDocument::Compact);
    sendDataToNode(ip, port, data.constData(), data.size());
}

void PageWidget::sendDataToNode(const QString &ip, int port, const char *data, int length)
{
    if (!data || length < 0 || port <= 0 || port > 65535)
        return;
    const QHostAddress address(ip);
    if (address.isNull())
        return;
    QUdpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    socket.writeDatagram(data, length, address, quint16(port));
}

void PageWidget::sendKeyCombination(const SourceInfo &source, const QStringList &keyNames)
{
    if (source.type != kSourceTypeEncoder || keyNames.isEmpty())
        return;
    QVector<int> codes;
    for (const QString &name : keyNames) {
        const int code = getKeyCodeByName(name.toUtf8().constData());
        if (code >= 0)
            codes.append(code);
    }
    if (codes.isEmpty())
        return;
    const QString ip = boundedText(source.ip, sizeof source.ip);
    const QByteArray packets = KvmInputPacket::keyCombination(ip, GlobalData::getInstance()->m_localCommIp, codes);
    sendDataToNode(ip, KvmMsg::kPort, packets.constData(), packets.size());
}

void PageWidget::paintEvent(QPaintEvent *event)
{
    if (!m_bkPixmap.isNull() || !m_bkColor.isEmpty()) {
        QPainter painter(this);
        if (!m_bkPixmap.isNull())
            painter.drawPixmap(rect(), m_bkPixmap);
        else
            painter.fillRect(rect(), QColor(m_bkColor));
    }
    QWidget::paintEvent(event);
}

void PageWidget::resizeEvent(QResizeEvent *event)
{
    qDebug() << "PageWidget::resizeEvent old:" << event->oldSize();
    qDebug() << "PageWidget::resizeEvent new:" << event->size() << " geomery: " << geometry()
             << " frameGeometry:" << frameGeometry();
    QWidget::resizeEvent(event);
}

void PageWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void PageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void PageWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

// ---- Outside control of the page's elements ---------------------------------

ElementControlTable &PageWidget::controls()
{
    static ElementControlTable table = [] {
        ElementControlTable t;
        ElementControls::install(t);
        return t;
    }();
    return table;
}

void PageWidget::connectOutsideControl()
{
    ThirdDataManager *third = ThirdDataManager::getInstance();
    connect(third, &ThirdDataManager::signalThirdSetWidgetProcess, this, &PageWidget::onThirdSetWidgetProcess);
    connect(third, &ThirdDataManager::signalThirdChangeVideoProcess, this, &PageWidget::onThirdChangeVideoProcess);
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    connect(sync, &SyncTcpJsonDataProcManager::signalThirdIntDataChangeProcess, this,
            &PageWidget::slotThirdIntDataChangeProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalThirdStringDataChangeProcess, this,
            &PageWidget::slotThirdStringDataChangeProcess);
}

void PageWidget::onThirdSetWidgetProcess(QJsonObject &obj)
{
    const ExternalCommand c = ExternalCommand::read(obj);
    if (!c.addresses(m_pageFileName))
        return;
    const int index = c.findElement(m_elementList);
    if (index < 0)
        return;
    const PageElementInfo &entry = m_elementList.at(index);
    QWidget *widget = entry.widget;
    const ElementControlTable &table = controls();
    if (c.cmd == QLatin1String("ele_select") || c.cmd == QLatin1String("ele_unselect")) {
        if (const ElementControlTable::Select select = table.select(entry.type))
            select(widget, c.cmd == QLatin1String("ele_select"));
        return;
    }
    if (c.cmd == QLatin1String("ele_hide") || c.cmd == QLatin1String("ele_show")) {
        widget->setVisible(c.cmd == QLatin1String("ele_show"));
        return;
    }
    using Op = ElementControlTable::TextOp;
    const struct
    {
        const char *cmd;
        Op op;
        bool needsText;
    } kTextCommands[] = {{"text_append", Op::Append, true},
                         {"text_set", Op::Set, true},
                         {"text_delete", Op::Delete, true},
                         {"text_clear", Op::Clear, false}};
    for (const auto &t : kTextCommands) {
        if (c.cmd != QLatin1String(t.cmd))
            continue;
        if (t.needsText && !c.hasText)
            return;
        if (const ElementControlTable::Text text = table.text(entry.type))
            text(widget, t.op, t.needsText ? c.text : QString());
        return;
    }
}

void PageWidget::onThirdChangeVideoProcess(QJsonObject &obj)
{
    const ExternalCommand c = ExternalCommand::read(obj);
    if (c.cmd != QLatin1String("video_change_source") || !c.addresses(m_pageFileName))
        return;
    const int index = c.findElement(m_elementList);
    if (index < 0)
        return;
    const PageElementInfo &entry = m_elementList.at(index);
    if (const ElementControlTable::ChangeVideo change = controls().changeVideo(entry.type))
        change(entry.widget, c.url, c.hasTitle ? &c.title : nullptr);
}

void PageWidget::slotThirdIntDataChangeProcess(const QString &page, int groupId, const QString &element, int value)
{
    if (page != m_pageFileName)
        return;
    const ElementControlTable &table = controls();
    // A copy: a hook may change what the page holds.
    const QVector<PageElementInfo> entries = m_elementList;
    for (const PageElementInfo &entry : entries) {
        if (!entry.widget)
            continue;
        if (const ElementControlTable::PeerValue apply = table.peerValue(entry.type))
            apply(entry, groupId, element, value);
    }
}

void PageWidget::slotThirdStringDataChangeProcess(const QString &page, int groupId, const QString &element,
                                                  const QString &text)
{
    if (page != m_pageFileName)
        return;
    const ElementControlTable &table = controls();
    const QVector<PageElementInfo> entries = m_elementList;
    for (const PageElementInfo &entry : entries) {
        if (!entry.widget)
            continue;
        if (const ElementControlTable::PeerText apply = table.peerText(entry.type))
            apply(entry, groupId, element, text);
    }
}

// ---- end of outside control ---------------------------------------------------

// --- walls of the page ---

namespace {

constexpr int kSplicingWall = 1;
constexpr int kMatrix = 0;

MyWallStackedWidget *wallElement(const PageWidget &page)
{
    return qobject_cast<MyWallStackedWidget *>(page.getWidgetByType(int(ElementType::VirWall)));
}

WallIdList wallIdsOf(const PageWidget &page, const MyWallStackedWidget &stack)
{
    page.readCommonKeys(stack.element());
    QString ids;
    PageKeyReader::readText(stack.element(), QStringLiteral("wall_ids"), &ids);
    return WallIdList(stack.classifyIndex(), ids);
}

} // namespace

MyWallStackedWidget *PageWidget::currentWallView() const
{
    return m_curWallView;
}

SetWindowFrame *PageWidget::setWindowFrame() const
{
    return m_setWindowFrame;
}

void PageWidget::loadWalls()
{
    QVector<SQLiteDB::WallInfo> walls;
    SQLiteDB::WallTable().getList(m_placeId, walls, UIData::getInstance()->m_currentUserId);
    MyWallStackedWidget *stack = wallElement(*this);
    if (!stack)
        return;
    const WallIdList ids = wallIdsOf(*this, *stack);
    if (!ids.takesKind(kSplicingWall))
        return;
    for (const SQLiteDB::WallInfo &wall : qAsConst(walls)) {
        if (!ids.takes(kSplicingWall, wall.id))
            continue;
        auto *screen = new Screen;
        screen->setWallInfo(wall);
        stack->addWallPage(screen, QString());
        if (stack->pageList().size() == 1)
            makeCurrentWall(kSplicingWall, wall.id);
    }
}

void PageWidget::loadMatrices()
{
    QVector<SQLiteDB::MatrixInfo> matrices;
    SQLiteDB::MatrixTable().getList(m_placeId, matrices, UIData::getInstance()->m_currentUserId);
    MyWallStackedWidget *stack = wallElement(*this);
    if (!stack)
        return;
    const WallIdList ids = wallIdsOf(*this, *stack);
    if (!ids.takesKind(kMatrix))
        return;
    const CommonKeys keys = readCommonKeys(stack->element());
    for (SQLiteDB::MatrixInfo &info : matrices) {
        if (!ids.takes(kMatrix, info.id))
            continue;
        auto *matrix = new Matrix;
        matrix->m_textColor = keys.normalColor;
        matrix->setMatrixInfo(info);
        stack->addWallPage(matrix, QString());
        if (stack->pageList().size() == 1)
            makeCurrentWall(kMatrix, info.id);
    }
}

void PageWidget::makeCurrentWall(int wallType, int wallId)
{
    m_curWallId = wallId;
    m_curWallType = wallType;
    PushStreamManager::getInstance()->setCurrentWall(wallType, wallId, QString());
    emit signalWallChange(wallType, wallId);
}

void PageWidget::slotOnWallChange(int wallType, int wallID)
{
    makeCurrentWall(wallType, wallID);
}

void PageWidget::slotGetCurrentNode(QString ip, int type)
{
    auto *stack = qobject_cast<MyWallStackedWidget *>(sender());
    if (!stack)
        return;
    m_curNodeIp = ip;
    m_curNodeType = type;
    m_curWallView = stack;
    slotOnVideoGetInfo();
}

void PageWidget::slotAudioData(int, int, int status, int mute, int volume, QString)
{
    qDebug().noquote() << "PageWidget::slotAudioData status: " << status << " mute: " << mute
                       << " volume: " << volume;
    // The elements take the values silently: a report never goes back to
    // the wall as a command.
    emit signalGetAudioSwitchData(status);
    emit signalGetAudioMuteData(mute);
    emit signalGetAudioVolumeData(volume);
    if (m_curWallView && sender() == m_curWallView.data())
        updateAudioLabels();
}

void PageWidget::slotAudioModeData(int, int, int mode)
{
    emit signalGetAudioModeData(mode);
    for (const PageElementInfo &entry : qAsConst(m_elementList)) {
        auto *button = qobject_cast<FeatureButton *>(entry.widget);
        if (entry.type != int(ElementType::FeatureButton) || !button)
            continue;
        if (button->m_featureType == 128)
            button->onSelect(mode == 0);
        else if (button->m_featureType == 129)
            button->onSelect(mode == 1);
    }
}

namespace {

// Lights the feature buttons of the two types of one mode feed: `onType`
// while the mode is nonzero, `offType` while it is 0.
void lightModeButtons(const QVector<PageElementInfo> &elements, int onType, int offType, int mode)
{
    for (const PageElementInfo &entry : elements) {
        auto *button = qobject_cast<FeatureButton *>(entry.widget);
        if (entry.type != int(ElementType::FeatureButton) || !button)
            continue;
        if (button->m_featureType == onType)
            button->onSelect(mode != 0);
        else if (button->m_featureType == offType)
            button->onSelect(mode == 0);
    }
}

} // namespace

void PageWidget::slotFreeOpenModeData(int, int, int mode)
{
    lightModeButtons(m_elementList, 130, 131, mode);
}

void PageWidget::slotOpenOverlayModeData(int, int, int mode)
{
    lightModeButtons(m_elementList, 132, 133, mode);
}

void PageWidget::slotOpenWindowKvmModeData(int, int, int mode)
{
    lightModeButtons(m_elementList, 134, 135, mode);
}

void PageWidget::slotOnCleanButtonClick()
{
    emit signalCleanScreen();
}

void PageWidget::slotOnCleanAllButtonClick()
{
    emit signalCleanAllScreen();
}

void PageWidget::slotOnAllFullButtonClick()
{
    if (m_preLayoutMode != 0) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("当前处于预布局模式，请先退出先"), Notifier::Ok);
        return;
    }
    emit signalOpenFullScreen();
}

void PageWidget::slotOnToTopButtonClick()
{
    auto *button = qobject_cast<ToTopButton *>(sender());
    if (!button)
        return;
    emit signalToTop(button->m_toTop != 0 ? 1 : 0);
}

void PageWidget::slotOnToTop()
{
    emit signalToTop(1);
}

void PageWidget::slotOnToBottom()
{
    emit signalToTop(0);
}

void PageWidget::slotOnSetWindow()
{
    if (m_curWallType == kMatrix) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("矩阵不支持"), Notifier::Ok);
        return;
    }
    if (m_curWallId < 0 || m_curWallType < 0 || !m_curWallView)
        return;
    const MyWallStackedWidget::WindowRect window = m_curWallView->getCurrentWindowRect();
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (boundedText(source.id, sizeof source.id).isEmpty() && window.id == -1) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请选择信号源或者窗口"), Notifier::Ok);
        return;
    }
    // The flag alone keeps a nested event loop (a box shown while the frame
    // is made) from opening a second frame; a lock held here would dead-lock
    // the re-entered handler on the same thread.
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (!m_setWindowFrame) {
        auto *frame = new SetWindowFrame(this);
        m_setWindowFrame = frame;
        connect(frame, &SetWindowFrame::signalExit, this, &PageWidget::slotOnSetWindowDlgClose);
        connect(frame, &SetWindowFrame::signalAddWindow, this, &PageWidget::slotOnAddWindow);
        frame->setWindowId(window.id);
        frame->m_winLeft = window.left;
        frame->m_winTop = window.top;
        frame->m_winWidth = window.width;
        frame->m_winHeight = window.height;
        frame->resize(m_screenWidth, m_screenHeight);
        frame->move(0, 0);
        frame->show();
    }
    m_popFrameBusy = false;
}

void PageWidget::slotOnSetWindowDlgClose()
{
    if (m_popFrameClosing)
        return;
    m_popFrameClosing = true;
    if (SetWindowFrame *frame = m_setWindowFrame) {
        disconnect(frame, &SetWindowFrame::signalExit, this, &PageWidget::slotOnSetWindowDlgClose);
        disconnect(frame, &SetWindowFrame::signalAddWindow, this, &PageWidget::slotOnAddWindow);
        frame->deleteLater();
        m_setWindowFrame = nullptr;
    }
    m_popFrameClosing = false;
}

void PageWidget::slotOnAddWindow(int type, int left, int top, int width, int height)
{
    emit signalAddWindow(type, left, top, width, height);
}

// --- end of the walls of the page ---

// --- sources of the page ---

KvmPreviewFrame *PageWidget::sourcePreviewFrame() const
{
    return m_kvmPreviewFrame;
}

SourceCropFrame *PageWidget::sourceCropFrame() const
{
    return m_sourceCropFrame;
}

void PageWidget::slotSourceModeSelect()
{
    auto *sender = qobject_cast<SourceModeButton *>(QObject::sender());
    if (!sender)
        return;
    UIData::getInstance()->setSourceMode(sender->sourceMode());
    for (const PageElementInfo &entry : qAsConst(m_elementList)) {
        if (entry.type != int(ElementType::SourceModeButton))
            continue;
        if (auto *button = qobject_cast<MyQButton *>(entry.widget))
            button->onSelect(button == sender);
    }
}

QPoint PageWidget::sourceCursorPos() const
{
    return m_sourceCursorPos ? m_sourceCursorPos() : QCursor::pos();
}

void PageWidget::placeDragWidget()
{
    const QPoint p = mapFromGlobal(sourceCursorPos());
    const QSize size = m_dragWidget->size();
    m_dragWidget->setGeometry(p.x() - size.width() / 2, p.y() - size.height() / 2, size.width(), size.height());
}

void PageWidget::slotOnSignalDragStart(char *buffer, int size, QSize drageSize)
{
    Q_UNUSED(drageSize)
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    if (!m_sourceDragging && current.id[0] != '\0') {
        m_sourceDragging = true;
        m_dragSource = current;
        m_dragStream = PreviewItemWidget::streamNumber(current.type);
        m_dragSubscribed = UIData::getInstance()->getPreviewVal(0) != 0;
        if (m_dragSubscribed)
            VideoClientManager::getInstance()->subscribe(
                m_dragWidget, QString::fromUtf8(current.ip), QString::fromUtf8(current.id), current.type,
                QString::fromUtf8(current.media_url), m_dragStream, current.b_server);
        placeDragWidget();
        // The dragged tile's still picture until the stream's first one.
        m_dragWidget->setYuvData(buffer, size);
        if (auto *frame = qobject_cast<PreviewFrame *>(getWidgetByType(int(ElementType::PreviewFrame))))
            if (PreviewItemWidget *tile = frame->listWidget()->tileOf(frame->listWidget()->currentItem()))
                if (tile->videoWidget()->currentFrame().isValid())
                    m_dragWidget->showVideoFrame(tile->videoWidget()->currentFrame());
        m_dragWidget->show();
        m_dragWidget->raise();
    } else if (m_sourceDragging) {
        placeDragWidget();
    }
}

void PageWidget::slotOnSignalDragEnd(char *buffer, int size)
{
    // A press and release without a move is a click, not a drop.
    if (!m_sourceDragging)
        return;
    m_sourceDragging = false;
    if (m_dragSubscribed)
        VideoClientManager::getInstance()->unsubscribe(m_dragWidget, QString::fromUtf8(m_dragSource.ip),
                                                       QString::fromUtf8(m_dragSource.id), m_dragSource.type,
                                                       m_dragStream, m_dragSource.b_server);
    m_dragSubscribed = false;
    const QRect rect(mapToGlobal(m_dragWidget->geometry().topLeft()), m_dragWidget->size());
    m_dragWidget->hide();
    emit signalSignalDragEnd(rect, buffer, size);
}

void PageWidget::slotOnShowSourcePreview(SourceInfo source)
{
    qWarning("slotOnShowSourcePreview------->");
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (!m_kvmPreviewFrame && source.type == PreviewItemWidget::kEncoderType && source.ip[0] != '\0') {
        auto *frame = new KvmPreviewFrame(this);
        m_kvmPreviewFrame = frame;
        connect(frame, &KvmPreviewFrame::signalHide, this, &PageWidget::slotOnSourcePreviewClose);
        frame->setFixedSize(m_screenWidth, m_screenHeight);
        frame->move(0, 0);
        frame->setSourceInfo(source);
        frame->startPreview();
        frame->show();
        frame->raise();
    }
    m_popFrameBusy = false;
}

void PageWidget::slotOnSourcePreviewClose()
{
    if (m_popFrameClosing)
        return;
    m_popFrameClosing = true;
    if (KvmPreviewFrame *frame = m_kvmPreviewFrame) {
        disconnect(frame, &KvmPreviewFrame::signalHide, this, &PageWidget::slotOnSourcePreviewClose);
        VideoClientManager::getInstance()->setPause(false);
        frame->deleteLater();
        m_kvmPreviewFrame = nullptr;
    }
    m_popFrameClosing = false;
}

void PageWidget::slotOnSourceRightMenu()
{
    QMenu menu(this);
    menu.setProperty("class", QStringLiteral("blackMenu"));
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    QAction *crop = menu.addAction(tr("裁剪"));
    connect(crop, &QAction::triggered, this, &PageWidget::slotOnSourceCrop);
    menu.exec(sourceCursorPos());
}

void PageWidget::slotOnSourceCrop()
{
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    qDebug() << "PageWidget::slotOnSourceCrop" << current.media_url;
    if (current.id[0] == '\0' || current.type != PreviewItemWidget::kEncoderType)
        return;
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    QMutexLocker lock(&m_popFrameMutex);
    if (!m_sourceCropFrame) {
        auto *frame = new SourceCropFrame(this);
        m_sourceCropFrame = frame;
        connect(frame, &SourceCropFrame::signalExit, this, &PageWidget::slotOnSourceCropDlgClose);
        frame->controller()->setSource(current);
        frame->controller()->setInputSize(current.width, current.height);
        frame->queryInputSize();
        frame->setFixedSize(m_screenWidth, m_screenHeight);
        frame->move(0, 0);
        frame->show();
        frame->raise();
    }
    m_popFrameBusy = false;
}

void PageWidget::slotOnSourceCropDlgClose()
{
    if (m_popFrameClosing)
        return;
    m_popFrameClosing = true;
    QMutexLocker lock(&m_popFrameMutex);
    if (SourceCropFrame *frame = m_sourceCropFrame) {
        disconnect(frame, &SourceCropFrame::signalExit, this, &PageWidget::slotOnSourceCropDlgClose);
        frame->deleteLater();
        m_sourceCropFrame = nullptr;
    }
    m_popFrameClosing = false;
}

// --- end of the sources of the page ---
// --- scene, overlay and grid-layout pop-ups of the page ---
//
// Every opening and closing is guarded by m_popFrameBusy alone: a box shown
// while a pop-up is made runs a nested event loop, and a lock held here
// would dead-lock the re-entered handler on the same thread.

namespace {

void showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), text, Notifier::Ok);
}

void fitToPage(QWidget *frame, int width, int height)
{
    frame->resize(width, height);
    frame->move(0, 0);
}

} // namespace

NewSceneFrame *PageWidget::newSceneFrame() const
{
    return m_newSceneFrame;
}

NewPlanFrame *PageWidget::newPlanFrame() const
{
    return m_newPlanFrame;
}

ScenePreviewFrame *PageWidget::scenePreviewFrame() const
{
    return m_scenePreviewFrame;
}

NewWallOsdFrame *PageWidget::wallOsdFrame() const
{
    return m_wallOsdFrame;
}

WallLayoutFrame *PageWidget::wallLayoutFrame() const
{
    return m_wallLayoutFrame;
}

WallTableLogoFrame *PageWidget::wallTableLogoFrame() const
{
    return m_wallTableLogoFrame;
}

PopLayoutFrame *PageWidget::popLayoutFrame() const
{
    return m_popLayoutFrame;
}

bool PageWidget::nodeTypeCarriesOverlays(int nodeType)
{
    return nodeType == 4 || nodeType == 53 || nodeType == 57;
}

bool PageWidget::refusedInPreLayoutMode()
{
    if (m_preLayoutMode == 0)
        return false;
    showTip(tr("当前处于预布局模式，请先退出先"));
    return true;
}

void PageWidget::slotOnSceneSaveButtonClick()
{
    if (!hasCurrentWall() || refusedInPreLayoutMode() || m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (!m_newSceneFrame) {
        auto *frame = new NewSceneFrame(this);
        m_newSceneFrame = frame;
        connect(frame, &NewSceneFrame::updateWallScene, this, &PageWidget::slotOnUpdateScene);
        connect(frame, &NewSceneFrame::signalApplyWallScene, this, &PageWidget::slotOnApplyScene);
        connect(frame, &NewSceneFrame::signalSaveWallScene, this, &PageWidget::slotOnSaveScene);
        connect(frame, &NewSceneFrame::signalCallWallScene, this, &PageWidget::slotOnCallScene);
        connect(frame, &NewSceneFrame::signalDeleteWallScene, this, &PageWidget::slotOnDeleteScene);
        connect(frame, &NewSceneFrame::signalExit, this, &PageWidget::slotOnNewSceneDlgClose);
        fitToPage(frame, m_screenWidth, m_screenHeight);
    }
    m_newSceneFrame->setWall(m_curWallType, m_curWallId);
    m_newSceneFrame->show();
    m_popFrameBusy = false;
}

void PageWidget::slotOnPlanSaveButtonClick()
{
    if (!hasCurrentWall() || refusedInPreLayoutMode() || m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (!m_newPlanFrame) {
        auto *frame = new NewPlanFrame(this);
        m_newPlanFrame = frame;
        connect(frame, &NewPlanFrame::updateWallPlan, this, &PageWidget::slotOnUpdatePlan);
        connect(frame, &NewPlanFrame::signalApplyWallPlan, this, &PageWidget::slotOnApplyPlan);
        connect(frame, &NewPlanFrame::signalExit, this, &PageWidget::slotOnNewPlanDlgClose);
        fitToPage(frame, m_screenWidth, m_screenHeight);
    }
    m_newPlanFrame->loadWallPlans(m_curWallType, m_curWallId);
    m_newPlanFrame->show();
    m_popFrameBusy = false;
}

void PageWidget::slotOnPlanStopButtonClick()
{
    if (hasCurrentWall())
        emit signalStopPollScenes(m_curWallType, m_curWallId);
}

void PageWidget::slotOnStopPollScenes(int wall_type, int wall_id)
{
    emit signalStopPollScenes(wall_type, wall_id);
}

void PageWidget::openScenePreview(int wallType, int wallId, int sceneId)
{
    auto *preview = new ScenePreviewFrame(this);
    m_scenePreviewFrame = preview;
    fitToPage(preview, m_screenWidth, m_screenHeight);
    preview->showScene(wallType, wallId, sceneId);
    preview->show();
    // Queued: the preview is deleted only after the signal that asked for
    // the close has returned.
    connect(preview, &ScenePreviewFrame::callScene, this, &PageWidget::slotOnCallScene, Qt::QueuedConnection);
    connect(preview, &ScenePreviewFrame::signalHide, this, &PageWidget::slotOnScenePreviewClose,
            Qt::QueuedConnection);
}

void PageWidget::slotOnShowScenePreview(int wall_id, int scene_id)
{
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (UIData::getInstance()->m_sceneCallMode != 1) {
        if (!refusedInPreLayoutMode())
            emit signalCallScene(m_curWallType, wall_id, scene_id);
    } else if (!m_scenePreviewFrame) {
        openScenePreview(m_curWallType, wall_id, scene_id);
    }
    m_popFrameBusy = false;
}

void PageWidget::slotOnCallScene(int wall_type, int wall_id, int sceneId)
{
    if (refusedInPreLayoutMode())
        return;
    emit signalCallScene(wall_type, wall_id, sceneId);
}

void PageWidget::slotOnScenePreviewClose()
{
    m_popFrameBusy = true;
    if (ScenePreviewFrame *preview = m_scenePreviewFrame) {
        qWarning() << "slotOnScenePreviewClose" << m_popFrameClosing;
        preview->hide();
        disconnect(preview, &ScenePreviewFrame::callScene, this, &PageWidget::slotOnCallScene);
        disconnect(preview, &ScenePreviewFrame::signalHide, this, &PageWidget::slotOnScenePreviewClose);
        preview->deleteLater();
        m_scenePreviewFrame = nullptr;
    }
    m_popFrameBusy = false;
    qWarning() << "slotOnScenePreviewClose end" << m_popFrameClosing;
}

void PageWidget::onShowScenePreviewTimeout()
{
    m_scenePreviewTimer->stop();
    if (m_popFrameBusy || m_scenePreviewFrame)
        return;
    m_popFrameBusy = true;
    openScenePreview(m_curWallType, m_curWallId, m_pendingSceneId);
    m_popFrameBusy = false;
}

void PageWidget::slotOnApplyScene(int wall_type, int wall_id, int sceneId)
{
    emit signalApplyScene(wall_type, wall_id, sceneId);
}

void PageWidget::slotOnSaveScene(int wall_type, int wall_id, int sceneId)
{
    emit signalSaveScene(wall_type, wall_id, sceneId);
}

void PageWidget::slotOnDeleteScene(int wall_type, int wall_id, int sceneId)
{
    emit signalDeleteScene(wall_type, wall_id, sceneId);
}

void PageWidget::slotOnUpdateScene()
{
    emit signalUpdateScene();
}

void PageWidget::slotOnNewSceneDlgClose()
{
    hidePopup(m_newSceneFrame.data());
}

void PageWidget::slotOnApplyPlan(int wall_type, int wall_id, int planId)
{
    emit signalApplyPlan(wall_type, wall_id, planId);
}

void PageWidget::slotOnUpdatePlan()
{
    emit signalUpdatePlan();
}

void PageWidget::slotOnCallPlan(int)
{
    emit signalCallPlan();
}

void PageWidget::slotOnNewPlanDlgClose()
{
    hidePopup(m_newPlanFrame.data());
}

void PageWidget::slotSaveSceneProcess(QJsonObject &, int wall_type, int wall_id, QString)
{
    if (wall_type == m_curWallType && wall_id == m_curWallId)
        emit signalUpdateScene();
}

void PageWidget::slotDeleteSceneProcess(QJsonObject &cmd, int wall_type, int wall_id, QString ip)
{
    slotSaveSceneProcess(cmd, wall_type, wall_id, ip);
}

void PageWidget::slotSyncSceneFinishProcess(QJsonObject &cmd, int wall_type, int wall_id, QString ip)
{
    slotSaveSceneProcess(cmd, wall_type, wall_id, ip);
}

void PageWidget::slotClearScenesProcess(QJsonObject &, int, int, QString)
{
}

template <typename Frame>
void PageWidget::hidePopup(Frame *frame)
{
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (frame)
        frame->hide();
    m_popFrameBusy = false;
}

template <typename Frame>
void PageWidget::openOverlayEditor(QPointer<Frame> &frame, void (PageWidget::*close)(), const QString &ip)
{
    m_popFrameBusy = true;
    if (!frame) {
        frame = new Frame(this);
        connect(frame.data(), &WallOverlayFrame::signalExit, this, close);
        fitToPage(frame.data(), m_screenWidth, m_screenHeight);
    }
    frame->setData(m_curWallType, m_curWallId, ip);
    frame->show();
    m_popFrameBusy = false;
}

void PageWidget::slotOnOSDButtonClick()
{
    if (m_curWallType != kSplicingWall) {
        showTip(tr("矩阵不支持字幕"));
        return;
    }
    if (!nodeTypeCarriesOverlays(m_curNodeType)) {
        showTip(tr("该节点类型不支持字幕"));
        return;
    }
    if (m_curWallId < 0 || m_popFrameBusy)
        return;
    openOverlayEditor(m_wallOsdFrame, &PageWidget::slotOnNewWallOsdDlgClose, QString());
}

void PageWidget::slotOnTableLogoButtonClick()
{
    if (m_curWallType != kSplicingWall) {
        showTip(tr("矩阵不支持标注"));
        return;
    }
    if (!nodeTypeCarriesOverlays(m_curNodeType)) {
        showTip(tr("该节点类型不支持标注"));
        return;
    }
    if (m_curWallId < 0 || m_popFrameBusy)
        return;
    openOverlayEditor(m_wallTableLogoFrame, &PageWidget::slotOnWallTableLogoDlgClose, QString());
}

void PageWidget::slotOnBackgroundImageButtonClick()
{
    if (!nodeTypeCarriesOverlays(m_curNodeType)) {
        showTip(tr("该节点类型不支持底图"));
        return;
    }
    if (!hasCurrentWall() || m_popFrameBusy)
        return;
    const bool made = !m_wallLayoutFrame;
    openOverlayEditor(m_wallLayoutFrame, &PageWidget::slotOnWallBackgroundDlgClose, m_curNodeIp);
    if (made) {
        // Signal to signal: the editor's requests leave the page unchanged.
        connect(m_wallLayoutFrame.data(), &WallLayoutFrame::signalSetBackground, this,
                &PageWidget::signalSetBackground);
        connect(m_wallLayoutFrame.data(), &WallLayoutFrame::signalClearBackground, this,
                &PageWidget::signalClearBackground);
    }
}

void PageWidget::slotOnNewWallOsdDlgClose()
{
    hidePopup(m_wallOsdFrame.data());
}

void PageWidget::slotOnWallTableLogoDlgClose()
{
    hidePopup(m_wallTableLogoFrame.data());
}

void PageWidget::slotOnWallBackgroundDlgClose()
{
    hidePopup(m_wallLayoutFrame.data());
}

void PageWidget::slotOnAllGridSettingButtonClick()
{
    if (!hasCurrentWall() || m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    if (!m_popLayoutFrame) {
        auto *frame = new PopLayoutFrame(this);
        m_popLayoutFrame = frame;
        connect(frame, &PopLayoutFrame::signalGridModeSetting, this, &PageWidget::slotOnSetWallGrid);
        connect(frame, &PopLayoutFrame::signalExit, this, &PageWidget::slotOnAllGridSettingDlgClose);
        frame->setPage(this);
        frame->setFixedSize(m_screenWidth, m_screenHeight);
        frame->move(0, 0);
    }
    m_popLayoutFrame->show();
    m_popFrameBusy = false;
}

void PageWidget::slotOnAllGridSettingDlgClose()
{
    hidePopup(m_popLayoutFrame.data());
}

void PageWidget::slotOnSetWallGrid(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &marks)
{
    emit signalSetWallGrid(data, rects, marks);
}

// --- end of the scene, overlay and grid-layout pop-ups ---

// --- navigation, audio and feature buttons ---

namespace {

QHash<int, PageWidget::FeatureAction> &featureActions()
{
    static QHash<int, PageWidget::FeatureAction> actions;
    return actions;
}

} // namespace

void PageWidget::setFeatureAction(int featureType, FeatureAction action)
{
    if (action)
        featureActions().insert(featureType, std::move(action));
    else
        featureActions().remove(featureType);
}

void PageWidget::selectAmong(int type, QObject *selected, const std::function<bool(QWidget *)> &member)
{
    for (const PageElementInfo &entry : qAsConst(m_elementList)) {
        auto *button = qobject_cast<MyQButton *>(entry.widget);
        if (entry.type == type && button && member(button))
            button->onSelect(button == selected);
    }
}

void PageWidget::slotOnHomeButtonClick()
{
    hide();
    emit signalShowMainWindow();
}

void PageWidget::slotOnOpenUrlButtonClick()
{
    auto *button = qobject_cast<OpenUrlButton *>(sender());
    if (!button)
        return;
    for (const QString &address : qAsConst(button->m_urlList)) {
        if (!PanelButtonRules::isWebAddress(address)) {
            qWarning().noquote() << "PageWidget: not a web address, not opened:" << address;
            continue;
        }
        ProgramLauncher::instance()->openUrl(QUrl(address.trimmed(), QUrl::TolerantMode));
    }
}

void PageWidget::slotOnOpenProcessButtonClick()
{
    auto *button = qobject_cast<OpenProcessButton *>(sender());
    if (!button)
        return;
    CommandApprovals approvals;
    for (const QString &command : qAsConst(button->m_processList)) {
        QString program;
        QStringList arguments;
        if (!PanelButtonRules::splitCommand(command, &program, &arguments))
            continue;
        if (!approvals.isAllowed(command)) {
            // A page file alone must not start a program: the operator sees
            // the whole command and allows it once for this machine.
            Notifier *notifier = GlobalData::getInstance()->notifier();
            const int answer =
                notifier ? notifier->messageBox(tr("提示"), tr("此页面要启动以下程序，是否允许？\n%1").arg(command),
                                                Notifier::Yes | Notifier::No, Notifier::No)
                         : int(Notifier::No);
            if (answer != Notifier::Yes)
                continue;
            approvals.allow(command);
        }
        ProgramLauncher::instance()->startDetached(program, arguments);
    }
}

void PageWidget::slotOnPageButtonClick()
{
    auto *button = qobject_cast<PageButton *>(sender());
    if (!button)
        return;
    if (button->funcType() == 0) {
        if (button->gotoPage() == m_pageFileName && !m_pageFileName.isEmpty())
            return;
        // The stack hides this page once it found the target.
        emit signalSwitchPage(button->gotoPage());
        return;
    }
    const QString folder = GlobalData::getInstance()->getProjectConfigPath();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // Page files come with projects from peers: a pop-up is a plain file
    // name inside the configuration folder.
    const QString path = PopPageRules::pageFilePath(QDir(folder).absolutePath(), button->gotoPage());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    int w = 0;
    int h = 0;
    PageFileReader::readPageSize(path, &w, &h);
    if (w == 0 || h == 0)
        return;
    openPopPage(path, PopPageRules::displaySize(w, h, m_screenWidth, m_screenHeight));
}

void PageWidget::slotOnAudioStatusChange(int status)
{
    qDebug().noquote() << "slotOnAudioStatusChange: " << status;
    emit signalAudioChange(0, status != 0 ? 1 : 0);
    if (m_curWallView)
        updateAudioLabels();
}

void PageWidget::slotOnAudioSwitch(bool checked)
{
    qDebug().noquote() << "slotOnAudioSwitch: " << checked;
    emit signalAudioChange(0, checked ? 1 : 0);
}

void PageWidget::slotOnAudioMute(int status)
{
    qDebug().noquote() << "slotOnAudioMute: " << status;
    // The button's on state is sound on.
    emit signalAudioChange(2, status == 0 ? 1 : 0);
}

void PageWidget::slotOnAudioVolumeChange(int volume, int)
{
    qDebug().noquote() << "slotOnAudioVolumeChange: " << volume;
    emit signalAudioChange(1, volume);
}

void PageWidget::slotAudioModeSelect()
{
    auto *button = qobject_cast<WallAudioModeButton *>(sender());
    if (!button)
        return;
    emit signalAudioModeChange(PanelButtonRules::audioMode(button->buttonMode));
    selectAmong(int(ElementType::AudioModeButton), button, [](QWidget *) { return true; });
}

void PageWidget::slotAudioVideoModeClick()
{
    emit signalAudioModeChange(0);
}

void PageWidget::slotVideoModeClick()
{
    emit signalAudioModeChange(1);
}

void PageWidget::updateAudioLabels()
{
    if (!m_curWallView)
        return;
    const SQLiteDB::AudioStateInfo state = m_curWallView->getCurrentAudioState();
    const QString name = boundedText(state.source_name, sizeof state.source_name);
    const QString text = name.isEmpty() || name == QLatin1String("N/A")
                             ? boundedText(state.source_url, sizeof state.source_url)
                             : name;
    emit signalGetAudioStatusData(state.status, text);
}

void PageWidget::slotOnPreLayoutModeButtonClick()
{
    auto *button = qobject_cast<PreLayoutModeButton *>(sender());
    if (!button)
        return;
    m_preLayoutMode = button->mode();
    emit signalPreLayoutSelect(m_preLayoutMode);
    selectAmong(int(ElementType::PreLayoutModeButton), button, [](QWidget *) { return true; });
}

void PageWidget::slotOnCallPreLayoutButtonClick()
{
    if (!hasCurrentWall())
        return;
    // The wall views keep their preset layouts for the layout editor and
    // answer a call with nothing: the operator is told so rather than left
    // with a button that does nothing.
    emit signalCallPreLayout();
    GlobalData::getInstance()->showInformation(tr("提示"), tr("此屏组不支持调用预布局"), Notifier::Ok);
}

void PageWidget::slotOnFeatureButtonClick()
{
    auto *button = qobject_cast<FeatureButton *>(sender());
    if (!button)
        return;
    const int group = button->groupId();
    if (group > 0) {
        selectAmong(int(ElementType::FeatureButton), button,
                    [group](QWidget *w) { return static_cast<MyQButton *>(w)->groupId() == group; });
    }
    runFeature(button->m_featureType);
}

void PageWidget::runFeature(int featureType)
{
    switch (featureType) {
    case 1: slotOnHomeButtonClick(); return;
    case 2: slotOnSetWindow(); return;
    case 3: emit signalToTop(1); return;
    case 4: emit signalToTop(0); return;
    case 7:
        if (hasCurrentWall())
            emit signalStopPollScenes(m_curWallType, m_curWallId);
        return;
    case 11: emit signalCleanScreen(); return;
    case 12: emit signalCleanAllScreen(); return;
    case 13: slotOnAllFullButtonClick(); return;
    case 14:
        // The grid chooser is shared with the all-grid-setting button.
        if (!hasCurrentWall() || m_popFrameBusy)
            return;
        break;
    case 128: emit signalAudioModeChange(0); return;
    case 129: emit signalAudioModeChange(1); return;
    case 130: emit signalFreeOpenModeChange(1); return;
    case 131: emit signalFreeOpenModeChange(0); return;
    case 132: emit signalOpenOverlayModeChange(1); return;
    case 133: emit signalOpenOverlayModeChange(0); return;
    case 134: emit signalOpenWindowKvmModeChange(1); return;
    case 135: emit signalOpenWindowKvmModeChange(0); return;
    case 136: slotExit(); return;
    case 5: case 6: case 8: case 9: case 10: case 15: case 16: case 17: break;
    default: return;
    }
    // The editors, the KVM previews, the page turns and the grid chooser
    // belong to their own element kinds, which set the action.
    const FeatureAction action = featureActions().value(featureType);
    if (action)
        action(*this);
    else
        qDebug().noquote() << "PageWidget: no action for feature" << featureType;
}

void PageWidget::slotFreeOpenModeClick()
{
    emit signalFreeOpenModeChange(1);
}

void PageWidget::slotAdsorbModeClick()
{
    emit signalFreeOpenModeChange(0);
}

void PageWidget::slotOpenOverlayModeClick()
{
    emit signalOpenOverlayModeChange(1);
}

void PageWidget::slotOpenRelaceModeClick()
{
    emit signalOpenOverlayModeChange(0);
}

// --- end of navigation, audio and feature buttons ---

// --- pop-up pages ---

PageWidget::PageWidget(PopupBase, QWidget *parent) : QWidget(parent), m_isPopup(true)
{
    setObjectName(QStringLiteral("PopPageWidget"));
    m_keyReader.setDefaultFontSize(int(GlobalData::getInstance()->m_defaultFontSize));
}

QVector<PopPageWidgetFrame *> PageWidget::popFrames() const
{
    QVector<PopPageWidgetFrame *> frames;
    for (const QPointer<PopPageWidgetFrame> &frame : m_popFrameList) {
        if (frame)
            frames.append(frame);
    }
    return frames;
}

void PageWidget::handOverTo(PopPageWidgetFrame *frame, bool audio)
{
    frame->setWallInfo(m_curWallId, m_curWallType, m_curNodeIp, m_curNodeType);
    SourceInfo source;
    if (selectedWindowSource(&source))
        frame->setSourceInfo(source);
    if (audio && m_curWallView)
        frame->setAudioState(m_curWallView->getCurrentAudioState());
}

void PageWidget::openPopPage(const QString &path, const QSize &displaySize)
{
    if (m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    for (PopPageWidgetFrame *frame : popFrames()) {
        if (frame->pagePath() != path)
            continue;
        handOverTo(frame, true);
        frame->show();
        frame->raise();
        m_popFrameBusy = false;
        return;
    }
    auto *frame = new PopPageWidgetFrame(this);
    frame->setFixedSize(m_screenWidth, m_screenHeight);
    frame->move(0, 0);
    handOverTo(frame, false);
    frame->setPage(path, displaySize.width(), displaySize.height());
    // The audio state after the page is built: handed over before, it
    // reached no element on the first opening.
    if (m_curWallView)
        frame->setAudioState(m_curWallView->getCurrentAudioState());
    m_popFrameList.append(frame);
    connectPopPage(frame);
    frame->show();
    frame->raise();
    m_popFrameBusy = false;
}

void PageWidget::connectPopPage(PopPageWidgetFrame *frame)
{
    PopPageWidget *pop = frame->page();
    const Qt::ConnectionType direct = Qt::DirectConnection;
    connect(pop, &PageWidget::signalShowMainWindow, this, &PageWidget::signalShowMainWindow, direct);
    connect(pop, &PageWidget::signalSwitchPage, this, &PageWidget::signalSwitchPage, direct);
    connect(pop, &PageWidget::signalPageTurn, this, &PageWidget::signalPageTurn, direct);
    connect(pop, &PageWidget::signalCleanScreen, this, &PageWidget::signalCleanScreen, direct);
    connect(pop, &PageWidget::signalToTop, this, &PageWidget::signalToTop, direct);
    connect(pop, &PageWidget::signalCleanAllScreen, this, &PageWidget::signalCleanAllScreen, direct);
    // Through the page's own handler: a pop-up must not bypass the refusal
    // in preset-layout mode.
    connect(pop, &PageWidget::signalOpenFullScreen, this, &PageWidget::slotOnAllFullButtonClick, direct);
    connect(pop, &PageWidget::signalSetMatrixDiv, this, &PageWidget::signalSetMatrixDiv, direct);
    connect(pop, &PageWidget::signalSetMatrixNext, this, &PageWidget::signalSetMatrixNext, direct);
    connect(pop, &PageWidget::signalAudioModeChange, this, &PageWidget::signalAudioModeChange, direct);
    connect(pop, &PageWidget::signalAudioChange, this, &PageWidget::signalAudioChange, direct);
    connect(pop, &PageWidget::signalCallPreLayout, this, &PageWidget::signalCallPreLayout, direct);
    connect(pop, &PageWidget::signalPreLayoutSelect, this, &PageWidget::signalPreLayoutSelect, direct);
    connect(pop, &PopPageWidget::signalAllGridSettingButtonClick, this, &PageWidget::slotOnAllGridSettingButtonClick,
            direct);
    connect(pop, &PopPageWidget::signalOSDButtonClick, this, &PageWidget::slotOnOSDButtonClick, direct);
    connect(pop, &PopPageWidget::signalBackgroundImageButtonClick, this,
            &PageWidget::slotOnBackgroundImageButtonClick, direct);
    connect(pop, &PopPageWidget::signalSceneSaveButtonClick, this, &PageWidget::slotOnSceneSaveButtonClick, direct);
    connect(pop, &PopPageWidget::signalPlanSaveButtonClick, this, &PageWidget::slotOnPlanSaveButtonClick, direct);
    connect(pop, &PopPageWidget::signalPlanStopButtonClick, this, &PageWidget::slotOnPlanStopButtonClick, direct);
    // A scene picked, a grid chosen and a search typed on the pop-up act
    // through the page, with all its checks.
    connect(pop, &PopPageWidget::signalCallWallScene, this, &PageWidget::slotOnShowScenePreview, direct);
    connect(pop, &PageWidget::signalSetWallGrid, this, &PageWidget::slotOnSetWallGrid, direct);
    connect(pop, &PageWidget::signalSourceSearch, this, &PageWidget::signalSourceSearch, direct);
    connect(pop, &PopPageWidget::signalKvmControl, this, &PageWidget::slotOnPopKvmControl, direct);
    connect(frame, &PopPageWidgetFrame::signalExit, this, &PageWidget::slotOnPopPageWidgetFrameClose);
}

void PageWidget::slotOnPopKvmControl(int ctrlClassify)
{
    if (ctrlClassify == 0)
        slotOnKvmButtonClick();
    else
        slotOnKvmButtonClick2();
}

void PageWidget::slotOnPopPageWidgetFrameClose()
{
    auto *frame = qobject_cast<PopPageWidgetFrame *>(sender());
    if (!frame || m_popFrameBusy)
        return;
    m_popFrameBusy = true;
    frame->hide();
    m_popFrameBusy = false;
}

// --- end of pop-up pages ---
// --- cameras, KVM and key combinations ---

namespace {

PageWidget::PtzPoster &ptzPoster()
{
    static PageWidget::PtzPoster poster;
    return poster;
}

void postPtzRequest(const QByteArray &record)
{
    const ReqMsg request{OnvifClient::Ptz, record};
    if (ptzPoster())
        ptzPoster()(request);
    else
        OnvifClient::getInstance()->postReqMsg(request);
}

} // namespace

void PageWidget::setPtzPoster(PtzPoster poster)
{
    ptzPoster() = std::move(poster);
}

bool PageWidget::selectedWindowSource(SourceInfo *source) const
{
    std::memset(source, 0, sizeof *source);
    if (m_currentSourceLookup)
        return m_currentSourceLookup(source);
    MyWallStackedWidget *wall = currentWallView();
    if (!wall)
        return false;
    *source = wall->getCurrentSourceInfo();
    return true;
}

void PageWidget::showCameraMessage(int refusal)
{
    const char *text = CameraRules::message(CameraRules::Refusal(refusal));
    if (text)
        GlobalData::getInstance()->showInformation(tr("提示"), tr(text), Notifier::Ok);
}

bool PageWidget::pressPtz(PtzButton *button, const SourceInfo &source, bool hasWall)
{
    // A press that is refused leaves nothing for its release to stop.
    QString previousId;
    QString previousUrl;
    button->takeCamera(&previousId, &previousUrl);
    const QString id = boundedText(source.id, sizeof source.id);
    const QString url = boundedText(source.media_url, sizeof source.media_url);
    const CameraRules::Refusal refusal = CameraRules::ptzRefusal(button->m_ctrlClassify, hasWall, id, url);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return false;
    }
    button->rememberCamera(id, url);
    postPtzRequest(PtzControlInfo::encodePress(id, url, button->m_control, button->m_speed, button->m_preset));
    return true;
}

int PageWidget::releasePtz(PtzButton *button)
{
    // The stop goes to the camera of the press, whatever is selected now;
    // a press that was refused sent nothing to stop.
    QString id;
    QString url;
    if (!button->takeCamera(&id, &url))
        return -1;
    const int code = PtzControlInfo::releaseCode(button->m_control);
    if (code < 0)
        return -1;
    postPtzRequest(PtzControlInfo::encodeRelease(id, url, code));
    return code;
}

void PageWidget::onPtzButtonPress()
{
    auto *button = qobject_cast<PtzButton *>(sender());
    if (!button)
        return;
    SourceInfo source;
    bool hasWall = true;
    if (button->m_ctrlClassify == 0)
        hasWall = selectedWindowSource(&source);
    else
        source = UIData::getInstance()->m_selectedSource;
    if (pressPtz(button, source, hasWall) && button->m_ctrlClassify == 0)
        qDebug().noquote() << "PageWidget::onPtzButtonPress " << button->m_control
                           << float(qBound(0, button->m_speed, 10)) / 10.0f << (button->m_preset & 0xff);
}

void PageWidget::onPtzButtonRelease()
{
    auto *button = qobject_cast<PtzButton *>(sender());
    if (!button)
        return;
    const int code = releasePtz(button);
    if (code >= 0)
        qDebug().noquote() << "PageWidget::onPtzButtonRelease " << code << 0.0f << 0;
}

void PageWidget::openKvmPreview(const SourceInfo &source)
{
    auto *frame = new KvmPreviewFrame(this);
    m_kvmPreviewFrame = frame;
    connect(frame, &KvmPreviewFrame::signalHide, this, &PageWidget::slotOnSourcePreviewClose);
    frame->setFixedSize(m_screenWidth, m_screenHeight);
    frame->move(0, 0);
    frame->setStreamType(1);
    frame->setSourceInfo(source);
    // The preview's own stream starts after the pause: every other picture
    // of the program stops until the preview is closed.
    VideoClientManager::getInstance()->setPause(true);
    frame->startPreview();
    frame->show();
    frame->raise();
}

void PageWidget::slotOnKvmButtonClick()
{
    if (m_popFrameBusy)
        return;
    SourceInfo source;
    const bool hasWall = selectedWindowSource(&source);
    const CameraRules::Refusal refusal =
        CameraRules::windowKvmRefusal(hasWall, boundedText(source.id, sizeof source.id), source.type);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return;
    }
    m_popFrameBusy = true;
    if (!m_kvmPreviewFrame && source.ip[0] != '\0')
        openKvmPreview(source);
    m_popFrameBusy = false;
}

void PageWidget::slotOnKvmButtonClick2()
{
    if (m_popFrameBusy)
        return;
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    const CameraRules::Refusal refusal = CameraRules::clickedKvmRefusal(source.type);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return;
    }
    m_popFrameBusy = true;
    if (!m_kvmPreviewFrame && CameraRules::opensClickedKvm(boundedText(source.media_url, sizeof source.media_url),
                                                           boundedText(source.ip, sizeof source.ip)))
        openKvmPreview(source);
    m_popFrameBusy = false;
}

void PageWidget::slotOnMouseKeyButtonClick()
{
    auto *button = qobject_cast<MouseKeyButton *>(sender());
    if (!button)
        return;
    const QStringList keys = button->m_keyList;
    SourceInfo source;
    if (!selectedWindowSource(&source)) {
        showCameraMessage(CameraRules::NoWall);
        return;
    }
    sendKeyCombination(source, keys);
}

void PageWidget::slotOnWindowKvmModeButtonClick()
{
    emit signalOpenWindowKvmModeChange(1);
}

void PageWidget::slotOnNoWindowKvmModeButtonClick()
{
    emit signalOpenWindowKvmModeChange(0);
}

// --- end of cameras, KVM and key combinations ---

// --- video files on the selected window ---

void PageWidget::connectVideoFiles()
{
    PushStreamManager *streams = PushStreamManager::getInstance();
    connect(streams, &PushStreamManager::signalGetStreamInfo, this, &PageWidget::onGetStreamInfo);
    connect(streams, &PushStreamManager::signalClearStreamInfo, this, &PageWidget::onClearStreamInfo);
    connect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::signalVideoStatusProcess, this,
            &PageWidget::slotVideoStatusProcess);
    connect(m_udpClient, &UDPClient::recvData, this, &PageWidget::onReturnData);
}

void PageWidget::announceVideoStatus()
{
    // The other clients showing the same window ask the server anew.
    QJsonObject command = VideoFileRules::announcement();
    SyncTcpJsonDataProcManager::getInstance()->sendWallCmd(command, -1, -1, QString());
}

void PageWidget::slotOnFilePageTurnButtonClick()
{
    auto *button = qobject_cast<FilePageTurnButton *>(sender());
    const int direction = button ? button->m_turnDirection : 0;
    SourceInfo source;
    if (!selectedWindowSource(&source)) {
        showTip(tr("大屏不存在"));
        return;
    }
    filePageTurn(source, direction, 0);
}

void PageWidget::applyFeatureToCurrentSource(int next)
{
    SourceInfo source;
    if (!selectedWindowSource(&source)) {
        showTip(tr("大屏不存在"));
        return;
    }
    filePageTurn(source, next, 0);
}

void PageWidget::filePageTurn(SourceInfo source, int direction, int origin)
{
    const VideoFileRules::Step step = VideoFileRules::pageTurn(source, direction, origin);
    switch (step.kind) {
    case VideoFileRules::Step::ArrowKey: {
        const QString local = GlobalData::getInstance()->m_localCommIp;
        for (bool pressed : {true, false}) {
            const QByteArray packet = KvmInputPacket::keyboard(step.host, local, step.keyCode, pressed);
            sendDataToNode(step.host, KvmMsg::kPort, packet.constData(), packet.size());
        }
        return;
    }
    case VideoFileRules::Step::Json:
        sendJsonToNode(step.host, step.port, step.command);
        return;
    case VideoFileRules::Step::Nothing:
        if (step.message)
            showTip(tr(step.message));
        return;
    }
}

void PageWidget::slotOnVideoStatusChange(int status)
{
    // The button turned before this runs; when nothing is sent it goes back,
    // so it never shows a state the file is not in.
    auto *button = qobject_cast<MyStatusButton *>(sender());
    auto restore = [button, status] {
        if (button)
            button->setStatus(status ? 0 : 1);
    };
    SourceInfo source;
    if (!selectedWindowSource(&source)) {
        restore();
        showTip(tr("大屏不存在"));
        return;
    }
    const VideoFileRules::Step step = VideoFileRules::playPause(source, status);
    if (step.kind != VideoFileRules::Step::Json) {
        restore();
        if (step.message)
            showTip(tr(step.message));
        return;
    }
    sendJsonToNode(step.host, step.port, step.command);
    emit signalGetVideoStatus(status ? 1 : 0);
    announceVideoStatus();
}

void PageWidget::slotOnVideoProgressChange(int val, int)
{
    SourceInfo source;
    if (!selectedWindowSource(&source))
        return;
    const VideoFileRules::Step step = VideoFileRules::seek(source, val);
    if (step.kind != VideoFileRules::Step::Json)
        return;
    sendJsonToNode(step.host, step.port, step.command);
    announceVideoStatus();
}

void PageWidget::slotOnVideoGetInfo()
{
    SourceInfo source;
    if (!selectedWindowSource(&source))
        return;
    const QString url = VideoFileRules::pushedUrl(source);
    if (!url.isEmpty())
        PushStreamManager::getInstance()->requestStreamInfo(url);
}

void PageWidget::onGetStreamInfo(QString url, int status, int total, int current)
{
    if (total >= 1 && url.startsWith(QLatin1String("stcpm"))) {
        emit signalGetVideoSwitchData(status);
        emit signalGetVideoData(url, status, total, current);
        return;
    }
    onClearStreamInfo();
}

void PageWidget::onClearStreamInfo()
{
    emit signalGetVideoSwitchData(0);
    emit signalGetVideoData(QString(), 0, 0, 0);
}

void PageWidget::slotVideoStatusProcess(QJsonObject &)
{
    slotOnVideoGetInfo();
}

void PageWidget::onReturnData(QString ip, QByteArray ba)
{
    Q_UNUSED(ip)
    if (parseUntrustedJson(ba).isObject())
        qDebug().noquote() << "PageWidget::onReturnData " << QString::fromUtf8(ba.left(512));
}

// --- end of video files ---
