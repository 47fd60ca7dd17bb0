/*
 * Builds a control page from its page file and then acts as the switchboard between the widgets on
 * it and the helpers that do the work. The file constructor makes the helpers, measures the
 * screen, reads the file, creates the element widgets and fills the walls, in that order, because
 * the later steps use what the earlier ones set up. From then on most slots hand their arguments
 * to one helper or turn them into a signal. Seven of the nine helpers are given the same
 * PageState, through which they share what the page is doing. The destructor takes the page apart
 * in stages, so that nothing calls into a part that is already gone.
 */
#include "panel/page/pagewidget.h"

#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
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
#include "app/panelpaint.h"
#include "db/uidata.h"
#include "net/udpclient.h"
#include "panel/elements/cameraelementcreators.h"
#include "panel/elements/cmdelementcreators.h"
#include "panel/elements/displayelements.h"
#include "panel/elements/editorelementcreators.h"
#include "panel/elements/elementcontrols.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/panelbuttoncreators.h"
#include "panel/elements/sourceelementcreators.h"
#include "panel/elements/videofileelementcreators.h"
#include "panel/elements/wallelementcreators.h"
#include "scenes/prelayoutmodebutton.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "video/pushstreammanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmkeynames.h"
#include "panel/page/pagecameras.h"
#include "panel/page/pageeditorframes.h"
#include "panel/page/pageelements.h"
#include "panel/page/pagefeaturebuttons.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pageoutsidecontrol.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagesources.h"
#include "panel/page/pagevideofiles.h"
#include "panel/page/pagewalls.h"
#include "panel/page/poppageframes.h"

namespace {

constexpr int kSourceTypeEncoder = 1;
constexpr QSize kDragWidgetSize(160, 90);

// The holder is a local static, so it exists from its first use, whatever the order of static
// initialisation. It is returned by reference so that setExitFunction can assign to it, and it
// stays empty until then, which slotExit tests for.
std::function<void(int)> &exitFunction()
{
    static std::function<void(int)> fn;
    return fn;
}

// For fixed-size character fields that may be filled to the last byte without a closing zero:
// strnlen stops at `size`, so nothing behind the field is read. With a size of 16, a field holding
// "abc" and a zero gives 3 characters, while one without a zero gives its full 16 bytes to the
// decoder.
QString boundedText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

} // namespace

// The lambda fills the table once, on the first call, and all pages then share it. Since the
// reference is not const, a creator added or replaced later applies to the whole program and not
// to one page.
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

// The function is held for the whole process, not for one page. Setting null empties the holder,
// and slotExit then falls back to ending the application.
void PageWidget::setExitFunction(std::function<void(int)> exit)
{
    exitFunction() = std::move(exit);
}

// The order is binding: PageFeatureButtons takes references to the walls and the pop-up pages, and
// PageCameras one to the sources, so those must exist before them. The members are declared in the
// same order, so their reverse destruction removes the users before what they refer to, and
// m_state, declared earlier still, outlives them all.
void PageWidget::createParts()
{
    m_elements = std::make_unique<PageElements>(*this);
    m_outsideControl = std::make_unique<PageOutsideControl>(*this);
    m_walls = std::make_unique<PageWalls>(*this, m_state);
    m_sources = std::make_unique<PageSources>(*this, m_state);
    m_editors = std::make_unique<PageEditorFrames>(*this, m_state);
    m_popPages = std::make_unique<PopPageFrames>(*this, m_state);
    m_features = std::make_unique<PageFeatureButtons>(*this, m_state, *m_walls, *m_popPages);
    m_cameras = std::make_unique<PageCameras>(*this, m_state, *m_sources);
    m_videoFiles = std::make_unique<PageVideoFiles>(*this, m_state);
}

PageWidget::PageWidget(int placeId, int isMainPage, const QString &pageFilePath, QWidget *parent)
    : QWidget(parent), m_placeId(placeId), m_isMainPage(isMainPage), m_pageFilePath(pageFilePath)
{
    // The parts must exist before anything is loaded: the creators that loadPage runs place their
    // widgets through m_elements, and loadWalls and loadMatrices go straight to m_walls.
    createParts();
    setWindowState(Qt::WindowMaximized);
    const QRect area = PageScreen::instance()->availableGeometry();
    m_screenWidth = area.width();
    m_screenHeight = area.height();
    // Until a page file gives a design size, the design size equals the screen area, so nothing is
    // scaled. It stays that way for a page whose file cannot be read.
    m_pageWidth = m_screenWidth;
    m_pageHeight = m_screenHeight;
    connect(PageScreen::instance(), &PageScreen::signalAvailableGeometryChanged, this,
            &PageWidget::onAvailableGeometryChanged);
    setObjectName(QStringLiteral("PageWidget"));
    // m_pageDir still holds its "./" default at this point. loadPage gives the reader the real
    // folder and design size before the first element is read.
    m_keyReader = PageKeyReader(m_pageWidth, m_pageHeight, m_screenWidth, m_screenHeight, m_pageDir);
    m_keyReader.setDefaultFontSize(int(GlobalData::getInstance()->m_defaultFontSize));

    // The file comes before the walls, because loadWalls and loadMatrices fill a wall element that
    // exists only once the page file has been built.
    loadPage();
    loadWalls();
    loadMatrices();

    // Emitted after loadPage, so that an element connected to this signal by its creator gets the
    // stored source mode as its starting state.
    emit signalGetSourceModeData(UIData::getInstance()->m_sourceMode);

    // The accessors of the drag widget, the preview timer and the UDP client return null up to
    // here, so code run by loadPage or loadWalls must not count on them. Being created after the
    // page's own elements, the drag widget also stacks above them once it is shown.
    m_dragWidget = new WinVideoWidget(this);
    m_dragWidget->setObjectName(QStringLiteral("dragwidget"));
    m_dragWidget->setFixedSize(kDragWidgetSize);
    m_dragWidget->hide();
    m_scenePreviewTimer = new QTimer(this);
    connect(m_scenePreviewTimer, &QTimer::timeout, this, &PageWidget::onShowScenePreviewTimeout);
    m_udpClient = new UDPClient(this);

    connect(GlobalData::getInstance(), &GlobalData::signalOrientationChanged, this,
            &PageWidget::onOrientationChanged);
    // Connected only after the elements and walls are in place, so that no command from outside
    // meets a half-built page.
    m_outsideControl->connectSources();

    // What other control clients change of the scenes.
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    // The saved, deleted and sync-finished signals all end in PageEditorFrames::scenesChanged.
    // With the page as receiver, Qt drops these connections itself when the page is destroyed.
    connect(sync, &SyncTcpJsonDataProcManager::signalSaveSceneProcess, this, &PageWidget::slotSaveSceneProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalDeleteSceneProcess, this, &PageWidget::slotDeleteSceneProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalClearScenesProcess, this, &PageWidget::slotClearScenesProcess);
    connect(sync, &SyncTcpJsonDataProcManager::signalSyncSceneFinishProcess, this,
            &PageWidget::slotSyncSceneFinishProcess);
    m_videoFiles->connectSources();
}

// Sets up only the parts, the object name and the default font size. The drag widget, the preview
// timer and the UDP client stay null, which is why the destructor checks m_isPopup before it
// touches them. The screen and design sizes stay 0 until the pop-up page supplies its own.
PageWidget::PageWidget(PopupBase, QWidget *parent) : QWidget(parent), m_isPopup(true)
{
    createParts();
    setObjectName(QStringLiteral("PopPageWidget"));
    m_keyReader.setDefaultFontSize(int(GlobalData::getInstance()->m_defaultFontSize));
}

// The stages run while this is still a complete PageWidget with all its parts. Left to QWidget's
// own destructor, the children would be deleted only after the members, and a signal from a dying
// child could then reach a slot whose helper no longer exists. The loop at the end therefore
// deletes them early, looking up the first remaining child afresh each time instead of walking a
// stored list that could hold dead pointers.
PageWidget::~PageWidget()
{
    // A pop-up page has neither and says its own farewell.
    if (!m_isPopup) {
        // Disconnected before the delete, so that nothing the client emits while closing reaches
        // the page's slots. The pointer is then cleared because udpClient() can still be called
        // during the rest of the teardown.
        disconnect(m_udpClient, nullptr, this, nullptr);
        delete m_udpClient;
        m_udpClient = nullptr;
        qWarning().noquote() << "PageWidget::~PageWidget()" << m_pageFilePath;
        m_scenePreviewTimer->stop();
    }
    // The pop-up frames go with the page (its children), after the page's
    // members: from here on none of them may reach the page.
    m_popPages->release();
    // The pop-ups go before the elements: none of them may call back into a
    // page whose elements are half gone.
    m_editors->release();
    // The elements' widgets go with the page (its children); what their
    // creators connected elsewhere is undone first, so no signal reaches an
    // element of a page being torn down.
    const QVector<PageElementInfo> entries = m_elements->takeAll();
    // The child widgets have not been deleted yet, so a creator's disconnect function still gets a
    // page whose widgets are there to work on. Types that registered no such function are skipped.
    for (const PageElementInfo &entry : entries) {
        if (const PageCreatorTable::Disconnect disconnect = creators().disconnect(entry.type))
            disconnect(*this, entry);
    }
    // The child widgets go while the page is whole: one being torn down may
    // still signal the page, whose slots hand on to its parts. One at a
    // time: a child may take a sibling with it.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

// Takes the background and the design size from the file and then builds the elements in file
// order. The page size and folder must be given to m_keyReader before the loop, since the creators
// scale geometry and resolve picture paths through it.
void PageWidget::loadPage()
{
    const QFileInfo info(m_pageFilePath);
    m_pageFileName = info.fileName();
    const PageFile file = PageFileReader::read(m_pageFilePath, m_screenWidth, m_screenHeight);
    // Set before the check for a failed read, so the folder is also right for a file that exists
    // but cannot be parsed. A path that is not a file leaves "./" in place.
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
    // The default background stands in only when the file names no picture. A named picture that
    // fails to load leaves a null pixmap, and paintEvent then falls back to the background colour.
    if (!m_bkImagePath.isEmpty())
        m_bkPixmap.load(m_bkImagePath);
    else if (file.defaultBackground)
        m_bkPixmap.load(PageFileReader::defaultBackgroundPath());
    m_keyReader.setPageSize(m_pageWidth, m_pageHeight);
    m_keyReader.setPageDir(m_pageDir);
    // Caching is switched on for the element loop alone and off again right after it, so the
    // reader does not go on caching for reads made later in the page's life.
    m_keyReader.setCachingPictures(true);
    // Not read anywhere; it matters by its lifetime, which covers the creation of all elements and
    // ends when loadPage returns.
    const PanelPaint::PictureBatch pictures;
    for (const QJsonObject &element : file.elements) {
        // Declared inside the loop so that no element can inherit the type text of the one before
        // it.
        QString type;
        PageKeyReader::readText(element, QStringLiteral("type"), &type);
        // loadPage runs from the constructor, where a virtual call resolves to PageWidget's own
        // version. An override in a derived class would not be reached from here.
        createElement(type, element);
    }
    m_keyReader.setCachingPictures(false);
}

void PageWidget::showUnreadablePage()
{
    // In the screen's own pixels: no design size was read.
    const QSize screen = m_screenWidth > 0 && m_screenHeight > 0 ? QSize(m_screenWidth, m_screenHeight)
                                                                 : QSize(1920, 1040);
    // No picture has been loaded when the read failed, so this colour is what paintEvent fills the
    // page with.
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
    // Leaves 60 pixels at each side and 160 at the bottom for the button. On 1920 x 1040 the label
    // is 1800 x 880, and the button below starts at 1040 - 120 = 920 and ends at 1000. qMax keeps
    // sizes and position from going negative on a very small screen.
    message->setGeometry(60, 0, qMax(0, screen.width() - 120), qMax(0, screen.height() - 160));

    auto *home = new HomeButton(this);
    home->setObjectName(QStringLiteral("homebutton"));
    home->setBgStyle(QStringLiteral("#2f4f6f"), QStringLiteral("#0d47a1"), QString(), QString());
    home->setTextStyle(tr("返回"), 28, 0, QStringLiteral("#ffffff"), QStringLiteral("#ffd54f"));
    home->setGeometry(60, qMax(0, screen.height() - 120), 240, 80);
    // Queued so that the slot runs from the event loop, after the button has finished handling its
    // click. A receiver of signalShowMainWindow that disposes of the page then does not destroy
    // the button in the middle of its own signal.
    connect(home, &MyQButton::clicked, this, &PageWidget::slotOnHomeButtonClick, Qt::QueuedConnection);
}

// A type passes two gates: its code must be one that has a builder, and the table must hold a
// creator for it. An element that fails either is passed over silently, and the rest of the page
// is still built.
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

// --- the element registry (PageElements) ---

void PageWidget::placeElement(QWidget *widget, ElementType type, const CommonKeys &keys, const QString &ref,
                              const QString &fixedObjectName)
{
    m_elements->place(widget, type, keys, ref, fixedObjectName);
}

void PageWidget::applyButtonStyle(MyQButton *button, const CommonKeys &keys)
{
    PageElements::applyButtonStyle(button, keys);
}

void PageWidget::applyStatusButtonStyle(MyStatusButton *button, const CommonKeys &keys, const QString &offText)
{
    PageElements::applyStatusButtonStyle(button, keys, offText);
}

void PageWidget::registerElement(const PageElementInfo &info) { m_elements->add(info); }
const QVector<PageElementInfo> &PageWidget::elementList() const { return m_elements->list(); }
QWidget *PageWidget::getWidgetByType(int type) const { return m_elements->firstOfType(type); }

// targetSize() reads m_screenWidth and m_screenHeight, so these must still hold the old size when
// this runs; the new size comes in as the arguments.
void PageWidget::rescaleElements(int toW, int toH)
{
    m_elements->rescale(designSize(), targetSize(), QSize(toW, toH));
}

// --- end of the element registry ---

void PageWidget::onAvailableGeometryChanged(const QRect &rect)
{
    // The new area is the new target, whether the screen turned (width and
    // height swap) or only its free area changed.
    if (rect.isEmpty() || rect.size() == QSize(m_screenWidth, m_screenHeight))
        return;
    // Must come before the members are updated, or the old and the new size passed to the registry
    // would be the same. When a 1920 x 1040 area turns, the old target is 1920 x 1040 and the new
    // one 1040 x 1920.
    rescaleElements(rect.width(), rect.height());
    resize(rect.size());
    m_screenWidth = rect.width();
    m_screenHeight = rect.height();
    // The reader is told of the new size separately, so that keys read from now on are scaled to
    // the new area like the elements just moved.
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
    // Without a replacement function the application's event loop is asked to end.
    // QCoreApplication::exit returns to its caller, so code after this slot still runs.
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
    // The compact form has no line breaks or indentation, which keeps the single datagram small.
    const QByteArray data = QJsonDocument(json).toJson(QJsonDocument::Compact);
    sendDataToNode(ip, port, data.constData(), data.size());
}

void PageWidget::sendDataToNode(const QString &ip, int port, const char *data, int length)
{
    if (!data || length < 0 || port <= 0 || port > 65535)
        return;
    // This constructor parses literal addresses only and does no name lookup. A host name gives a
    // null address, and nothing is sent.
    const QHostAddress address(ip);
    if (address.isNull())
        return;
    QUdpSocket socket;
    // Must come before writeDatagram: a socket not yet bound is bound by the system on its first
    // send, which would then choose the outgoing address itself.
    GlobalData::getInstance()->bindSocket(&socket);
    // The range check above makes this cast lossless; without it 65536 would wrap to port 0.
    socket.writeDatagram(data, length, address, quint16(port));
}

void PageWidget::sendKeyCombination(const SourceInfo &source, const QStringList &keyNames)
{
    if (source.type != kSourceTypeEncoder || keyNames.isEmpty())
        return;
    QVector<int> codes;
    for (const QString &name : keyNames) {
        // The temporary byte array lives until the end of the full expression, so the pointer into
        // it is valid for this call but must not be kept.
        const int code = getKeyCodeByName(name.toUtf8().constData());
        // Zero counts as a valid code; only a negative result marks a name the key table does not
        // have.
        if (code >= 0)
            codes.append(code);
    }
    if (codes.isEmpty())
        return;
    const QString ip = boundedText(source.ip, sizeof source.ip);
    // Presses and releases share one byte array and so one datagram. Sent separately over UDP, a
    // release could be lost or overtake its press and leave a key held down.
    const QByteArray packets = KvmInputPacket::keyCombination(ip, GlobalData::getInstance()->m_localCommIp, codes);
    sendDataToNode(ip, KvmMsg::kPort, packets.constData(), packets.size());
}

// The picture wins over the colour and is stretched to the whole page without keeping its aspect
// ratio. With neither set, nothing is painted here.
void PageWidget::paintEvent(QPaintEvent *event)
{
    if (!m_bkPixmap.isNull() || !m_bkColor.isEmpty()) {
        // The painter belongs to this block, so it has ended before the base class handler runs; a
        // widget can have only one active painter at a time.
        QPainter painter(this);
        if (!m_bkPixmap.isNull())
            painter.drawPixmap(rect(), m_bkPixmap);
        else
            painter.fillRect(rect(), QColor(m_bkColor));
    }
    QWidget::paintEvent(event);
}

// Only logs. The elements do not follow the widget's own size: they are moved by
// onAvailableGeometryChanged, which rescales them and then resizes the page.
void PageWidget::resizeEvent(QResizeEvent *event)
{
    qDebug() << "PageWidget::resizeEvent old:" << event->oldSize();
    qDebug() << "PageWidget::resizeEvent new:" << event->size() << " geomery: " << geometry()
             << " frameGeometry:" << frameGeometry();
    QWidget::resizeEvent(event);
}

// The base handler ignores the event, so a press on the bare page goes on to the parent widget if
// there is one. The release and move handlers below work alike.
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
    // Built once on the first call, like the creator table, and shared by all pages.
    static ElementControlTable table = [] {
        ElementControlTable t;
        ElementControls::install(t);
        return t;
    }();
    return table;
}

void PageWidget::onThirdSetWidgetProcess(QJsonObject &obj) { m_outsideControl->setWidget(obj); }
void PageWidget::onThirdChangeVideoProcess(QJsonObject &obj) { m_outsideControl->changeVideo(obj); }

void PageWidget::slotThirdIntDataChangeProcess(const QString &page, int groupId, const QString &element, int value)
{
    m_outsideControl->applyPeerValue(page, groupId, element, value);
}

void PageWidget::slotThirdStringDataChangeProcess(const QString &page, int groupId, const QString &element,
                                                  const QString &text)
{
    m_outsideControl->applyPeerText(page, groupId, element, text);
}

// ---- end of outside control ---------------------------------------------------

// --- walls of the page (PageWalls) ---

MyWallStackedWidget *PageWidget::currentWallView() const
{
    // Held by a QPointer, so this turns null by itself when the wall widget is deleted. Callers
    // must check it on each use.
    return m_curWallView;
}

SetWindowFrame *PageWidget::setWindowFrame() const { return m_walls->setWindowFrame(); }
void PageWidget::loadWalls() { m_walls->loadWalls(); }
void PageWidget::loadMatrices() { m_walls->loadMatrices(); }

// The members and the push stream manager are updated before the signal, so a receiver that asks
// either of them already gets the new wall. There is no comparison with the old wall: naming the
// same one again announces it again.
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
    // The slot works only when a wall element's signal triggers it. Called directly or by another
    // kind of sender, it leaves the current node and wall view unchanged.
    auto *stack = qobject_cast<MyWallStackedWidget *>(sender());
    if (!stack)
        return;
    m_curNodeIp = ip;
    m_curNodeType = type;
    m_curWallView = stack;
    // Asked last, when the node and the wall view already describe the newly reported wall.
    slotOnVideoGetInfo();
}

// The wall type, wall id and address in the report are dropped; the view that sent it is passed on
// instead to tell which wall is meant.
void PageWidget::slotAudioData(int, int, int status, int mute, int volume, QString)
{
    m_walls->takeAudioData(sender(), status, mute, volume);
}

// These four slots take the mode a wall reports and have the matching buttons lit. The click slots
// for the open modes further down only emit a request and light nothing themselves.
void PageWidget::slotAudioModeData(int, int, int mode) { m_walls->lightAudioModeButtons(mode); }
void PageWidget::slotFreeOpenModeData(int, int, int mode) { m_walls->lightFreeOpenModeButtons(mode); }
void PageWidget::slotOpenOverlayModeData(int, int, int mode) { m_walls->lightOpenOverlayModeButtons(mode); }
void PageWidget::slotOpenWindowKvmModeData(int, int, int mode) { m_walls->lightOpenWindowKvmModeButtons(mode); }
void PageWidget::slotOnCleanButtonClick() { emit signalCleanScreen(); }
void PageWidget::slotOnCleanAllButtonClick() { emit signalCleanAllScreen(); }
void PageWidget::slotOnAllFullButtonClick() { m_walls->openFullScreen(); }
// sender() is meaningful only while a slot runs for a signal, so it is read here and handed on as
// an argument, as in the other slots that need the clicked widget. Such slots find no sender when
// called as plain functions.
void PageWidget::slotOnToTopButtonClick() { m_walls->toTopClicked(sender()); }
// One signal serves both directions: 1 for the top, 0 for the bottom.
void PageWidget::slotOnToTop() { emit signalToTop(1); }
void PageWidget::slotOnToBottom() { emit signalToTop(0); }
void PageWidget::slotOnSetWindow() { m_walls->openSetWindow(); }
void PageWidget::slotOnSetWindowDlgClose() { m_walls->closeSetWindow(); }

void PageWidget::slotOnAddWindow(int type, int left, int top, int width, int height)
{
    emit signalAddWindow(type, left, top, width, height);
}

// --- end of the walls of the page ---

// --- sources of the page (PageSources) ---

void PageWidget::setCursorSource(std::function<QPoint()> source) { m_sources->setCursorSource(std::move(source)); }
KvmPreviewFrame *PageWidget::sourcePreviewFrame() const { return m_sources->previewFrame(); }
SourceCropFrame *PageWidget::sourceCropFrame() const { return m_sources->cropFrame(); }
bool PageWidget::isSourceDragging() const { return m_sources->isDragging(); }
void PageWidget::slotSourceModeSelect() { m_sources->selectSourceMode(sender()); }

void PageWidget::slotOnSignalDragStart(char *buffer, int size, QSize drageSize)
{
    Q_UNUSED(drageSize)
    m_sources->dragStart(buffer, size);
}

void PageWidget::slotOnSignalDragEnd(char *buffer, int size) { m_sources->dragEnd(buffer, size); }
void PageWidget::slotOnShowSourcePreview(SourceInfo source) { m_sources->showPreview(source); }
void PageWidget::slotOnSourcePreviewClose() { m_sources->closePreview(); }
void PageWidget::slotOnSourceRightMenu() { m_sources->showMenu(); }
void PageWidget::slotOnSourceCrop() { m_sources->openCrop(); }
void PageWidget::slotOnSourceCropDlgClose() { m_sources->closeCrop(); }

// --- end of the sources of the page ---

// --- scene, overlay and grid-layout pop-ups of the page (PageEditorFrames) ---

NewSceneFrame *PageWidget::newSceneFrame() const { return m_editors->newSceneFrame(); }
NewPlanFrame *PageWidget::newPlanFrame() const { return m_editors->newPlanFrame(); }
ScenePreviewFrame *PageWidget::scenePreviewFrame() const { return m_editors->scenePreviewFrame(); }
NewWallOsdFrame *PageWidget::wallOsdFrame() const { return m_editors->wallOsdFrame(); }
WallLayoutFrame *PageWidget::wallLayoutFrame() const { return m_editors->wallLayoutFrame(); }
WallTableLogoFrame *PageWidget::wallTableLogoFrame() const { return m_editors->wallTableLogoFrame(); }
PopLayoutFrame *PageWidget::popLayoutFrame() const { return m_editors->popLayoutFrame(); }
bool PageWidget::nodeTypeCarriesOverlays(int nodeType) { return PageEditorFrames::nodeTypeCarriesOverlays(nodeType); }

void PageWidget::slotOnSceneSaveButtonClick() { m_editors->openSceneEditor(); }
void PageWidget::slotOnPlanSaveButtonClick() { m_editors->openPlanEditor(); }
void PageWidget::slotOnPlanStopButtonClick() { m_editors->stopPollScenes(); }
void PageWidget::slotOnStopPollScenes(int wall_type, int wall_id) { emit signalStopPollScenes(wall_type, wall_id); }
void PageWidget::slotOnShowScenePreview(int wall_id, int scene_id) { m_editors->showScenePreview(wall_id, scene_id); }

void PageWidget::slotOnCallScene(int wall_type, int wall_id, int sceneId)
{
    m_editors->callScene(wall_type, wall_id, sceneId);
}

void PageWidget::slotOnScenePreviewClose() { m_editors->closeScenePreview(); }
void PageWidget::onShowScenePreviewTimeout() { m_editors->scenePreviewTimeout(); }

// Apply, save and delete leave the page directly as signals, unlike slotOnCallScene, which goes
// through the editors part.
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

void PageWidget::slotOnUpdateScene() { emit signalUpdateScene(); }
void PageWidget::slotOnNewSceneDlgClose() { m_editors->hideSceneEditor(); }

void PageWidget::slotOnApplyPlan(int wall_type, int wall_id, int planId)
{
    emit signalApplyPlan(wall_type, wall_id, planId);
}

void PageWidget::slotOnUpdatePlan() { emit signalUpdatePlan(); }
// The plan number is dropped, because signalCallPlan carries no argument.
void PageWidget::slotOnCallPlan(int) { emit signalCallPlan(); }
void PageWidget::slotOnNewPlanDlgClose() { m_editors->hidePlanEditor(); }

// The deleted and sync-finished slots call this one, so three kinds of scene change by a peer take
// the same path. Only the wall is passed on, and the command itself is not read. Its non-const
// reference needs a direct connection, since Qt cannot queue such an argument.
void PageWidget::slotSaveSceneProcess(QJsonObject &, int wall_type, int wall_id, QString)
{
    m_editors->scenesChanged(wall_type, wall_id);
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

void PageWidget::slotOnOSDButtonClick() { m_editors->openOsdEditor(); }
void PageWidget::slotOnTableLogoButtonClick() { m_editors->openTableLogoEditor(); }
void PageWidget::slotOnBackgroundImageButtonClick() { m_editors->openBackgroundEditor(); }
void PageWidget::slotOnNewWallOsdDlgClose() { m_editors->hideOsdEditor(); }
void PageWidget::slotOnWallTableLogoDlgClose() { m_editors->hideTableLogoEditor(); }
void PageWidget::slotOnWallBackgroundDlgClose() { m_editors->hideBackgroundEditor(); }
void PageWidget::slotOnAllGridSettingButtonClick() { m_editors->openGridChooser(); }
void PageWidget::slotOnAllGridSettingDlgClose() { m_editors->hideGridChooser(); }

// The vectors go out as the caller's own objects, not copies, so a receiver can change them. This
// too works only over direct connections.
void PageWidget::slotOnSetWallGrid(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &marks)
{
    emit signalSetWallGrid(data, rects, marks);
}

// --- end of the scene, overlay and grid-layout pop-ups ---

// --- navigation, audio and feature buttons (PageFeatureButtons) ---

void PageWidget::setFeatureAction(int featureType, FeatureAction action)
{
    // The action is stored per feature type for all pages, which is why it receives the page as
    // its argument when it runs.
    PageFeatureButtons::setAction(featureType, std::move(action));
}

void PageWidget::slotOnHomeButtonClick()
{
    // Hidden first, so that the page is already off the screen when the main window is asked to
    // show.
    hide();
    emit signalShowMainWindow();
}

void PageWidget::slotOnOpenUrlButtonClick() { m_features->openUrls(sender()); }
void PageWidget::slotOnOpenProcessButtonClick() { m_features->startPrograms(sender()); }
void PageWidget::slotOnPageButtonClick() { m_features->followPageLink(sender()); }
void PageWidget::slotOnAudioStatusChange(int status) { m_features->changeAudioStatus(status); }

void PageWidget::slotOnAudioSwitch(bool checked)
{
    qDebug().noquote() << "slotOnAudioSwitch: " << checked;
    // The first argument of signalAudioChange says what changed: 0 the switch, 1 the volume, 2 the
    // mute state. The second is the new value.
    emit signalAudioChange(0, checked ? 1 : 0);
}

// The value is inverted on its way out: status 1 is sent as (2, 0), not muted, and status 0 as (2,
// 1), muted.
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

void PageWidget::slotAudioModeSelect() { m_features->selectAudioMode(sender()); }
void PageWidget::slotAudioVideoModeClick() { emit signalAudioModeChange(0); }
void PageWidget::slotVideoModeClick() { emit signalAudioModeChange(1); }

void PageWidget::slotOnPreLayoutModeButtonClick()
{
    auto *button = qobject_cast<PreLayoutModeButton *>(sender());
    if (!button)
        return;
    // Stored before the signal, so a receiver that asks preLayoutMode() already gets the new mode.
    m_preLayoutMode = button->mode();
    emit signalPreLayoutSelect(m_preLayoutMode);
    // The filter accepts every widget, so no pre-layout mode button of the page is left out of the
    // group.
    m_features->selectAmong(int(ElementType::PreLayoutModeButton), button, [](QWidget *) { return true; });
}

void PageWidget::slotOnCallPreLayoutButtonClick() { m_features->callPreLayout(); }
void PageWidget::slotOnFeatureButtonClick() { m_features->featureClicked(sender()); }
// The mode buttons work in pairs on one signal: the first of a pair sends 1 and the second 0. The
// overlay pair follows the same pattern, as does the window KVM pair further down.
void PageWidget::slotFreeOpenModeClick() { emit signalFreeOpenModeChange(1); }
void PageWidget::slotAdsorbModeClick() { emit signalFreeOpenModeChange(0); }
void PageWidget::slotOpenOverlayModeClick() { emit signalOpenOverlayModeChange(1); }
void PageWidget::slotOpenRelaceModeClick() { emit signalOpenOverlayModeChange(0); }

// --- end of navigation, audio and feature buttons ---

// --- pop-up pages (PopPageFrames) ---

QVector<PopPageWidgetFrame *> PageWidget::popFrames() const { return m_popPages->frames(); }
void PageWidget::slotOnPopPageWidgetFrameClose() { m_popPages->close(sender()); }

// --- end of pop-up pages ---

// --- cameras, KVM and key combinations (PageCameras) ---

void PageWidget::setPtzPoster(PtzPoster poster) { PageCameras::setPtzPoster(std::move(poster)); }

bool PageWidget::pressPtz(PtzButton *button, const SourceInfo &source, bool hasWall)
{
    return m_cameras->pressPtz(button, source, hasWall);
}

// Static, unlike pressPtz: a release needs only the button and nothing from the page.
int PageWidget::releasePtz(PtzButton *button) { return PageCameras::releasePtz(button); }
void PageWidget::onPtzButtonPress() { m_cameras->ptzPressed(sender()); }
void PageWidget::onPtzButtonRelease() { m_cameras->ptzReleased(sender()); }
void PageWidget::slotOnKvmButtonClick() { m_cameras->openWindowKvm(); }
void PageWidget::slotOnKvmButtonClick2() { m_cameras->openClickedKvm(); }
void PageWidget::slotOnMouseKeyButtonClick() { m_cameras->sendMouseKeys(sender()); }
void PageWidget::slotOnWindowKvmModeButtonClick() { emit signalOpenWindowKvmModeChange(1); }
void PageWidget::slotOnNoWindowKvmModeButtonClick() { emit signalOpenWindowKvmModeChange(0); }

// --- end of cameras, KVM and key combinations ---

// --- video files on the selected window (PageVideoFiles) ---

void PageWidget::slotOnFilePageTurnButtonClick() { m_videoFiles->pageTurnClicked(sender()); }
void PageWidget::applyFeatureToCurrentSource(int next) { m_videoFiles->applyFeatureToCurrentSource(next); }

void PageWidget::filePageTurn(SourceInfo source, int direction, int origin)
{
    m_videoFiles->filePageTurn(source, direction, origin);
}

void PageWidget::slotOnVideoStatusChange(int status) { m_videoFiles->changeStatus(sender(), status); }
void PageWidget::slotOnVideoProgressChange(int val, int) { m_videoFiles->seek(val); }
// Also run by slotGetCurrentNode and slotVideoStatusProcess, so a newly reported node and an
// incoming status message both lead to a fresh request.
void PageWidget::slotOnVideoGetInfo() { m_videoFiles->requestInfo(); }

void PageWidget::onGetStreamInfo(QString url, int status, int total, int current)
{
    m_videoFiles->takeStreamInfo(url, status, total, current);
}

void PageWidget::onClearStreamInfo() { m_videoFiles->clearStreamInfo(); }
// The message serves only as a prompt: its content is not read, and the state is asked for anew.
void PageWidget::slotVideoStatusProcess(QJsonObject &) { slotOnVideoGetInfo(); }
// The first argument is dropped, so the video part gets the reply bytes without being told where
// they came from.
void PageWidget::onReturnData(QString, QByteArray ba) { m_videoFiles->takeReturnData(ba); }

// --- end of video files ---
