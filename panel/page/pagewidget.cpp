#include "panel/page/pagewidget.h"

#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/uidata.h"
#include "net/udpclient.h"
#include "panel/elements/cmdelementcreators.h"
#include "video/winvideowidget.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmkeynames.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pagescreen.h"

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

    emit signalGetSourceModeData(UIData::getInstance()->m_sourceMode);

    m_dragWidget = new WinVideoWidget(this);
    m_dragWidget->setObjectName(QStringLiteral("dragwidget"));
    m_dragWidget->setFixedSize(kDragWidgetSize);
    m_dragWidget->hide();
    m_scenePreviewTimer = new QTimer(this);
    m_udpClient = new UDPClient(this);

    connect(GlobalData::getInstance(), &GlobalData::signalOrientationChanged, this,
            &PageWidget::onOrientationChanged);
}

PageWidget::~PageWidget()
{
    disconnect(m_udpClient, nullptr, this, nullptr);
    delete m_udpClient;
    m_udpClient = nullptr;
    qWarning().noquote() << "PageWidget::~PageWidget()" << m_pageFilePath;
    m_scenePreviewTimer->stop();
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
    if (!file.loaded)
        return;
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
    for (const QJsonObject &element : file.elements) {
        QString type;
        PageKeyReader::readText(element, QStringLiteral("type"), &type);
        createElement(type, element);
    }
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
