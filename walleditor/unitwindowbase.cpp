#include "walleditor/unitwindowbase.h"

#include <cstdlib>

#include <QContextMenuEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include "app/appicons.h"
#include "app/utf8text.h"
#include "overlays/encodesetfontdlg.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvminputsender.h"
#include "walleditor/kvmpreviewwidget.h"
#include "walleditor/unitwindowgeometry.h"
#include "walleditor/winrightbtnmenu.h"

namespace {

const QColor kWindowFill(0, 110, 255, 80);
const char kOfflinePicture[] = "./Resources/data/assets/img/yuv/offline.yuv";
const char kAudioOnIcon[] = ":/Resources/img/icon/audio_1.png";
const char kAudioOffIcon[] = ":/Resources/img/icon/audio_2.png";
// One notch is 120; a signed byte goes to 127.
constexpr int kMaxWheel = 127;

QIcon buttonIcon(const char *path)
{
    return QIcon(QPixmap(QString::fromLatin1(path))
                     .scaled(UnitWindowBase::kButtonSide, UnitWindowBase::kButtonSide, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation));
}

QPushButton *titleButton(QWidget *parent, const char *objectName, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(buttonIcon(icon));
    button->setIconSize(QSize(UnitWindowBase::kButtonSide, UnitWindowBase::kButtonSide));
    button->setFixedSize(UnitWindowBase::kButtonSide, UnitWindowBase::kButtonSide);
    button->setAttribute(Qt::WA_AcceptTouchEvents);
    button->setFlat(true);
    // The style sheet's minimum height and padding are for dialog buttons.
    button->setStyleSheet(QStringLiteral("QPushButton { min-height: 0; padding: 0; border: none; }"));
    return button;
}

QLabel *makeTitleLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("wintitle"));
    label->setFixedHeight(UnitWindowBase::kTitleHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QLabel *overlayLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setMouseTracking(true);
    label->hide();
    return label;
}

int clampWheel(int delta)
{
    return qBound(-kMaxWheel, delta, kMaxWheel);
}

bool sameId(const SourceInfo &a, const SourceInfo &b)
{
    return fieldText(a.id) == fieldText(b.id);
}

int streamOf(const SourceInfo &info)
{
    return info.type == UnitWindowBase::kEncoderSourceType ? 2 : 1;
}

} // namespace

UnitWindowBase::UnitWindowBase(int winId, const QString &srcName, QWidget *parent, bool withOutputLabel,
                               const QString &outputName)
    : QFrame(parent), m_parent(parent), m_winId(winId), m_srcName(srcName), m_outputName(outputName)
{
    initAppIcons();
    setAutoFillBackground(false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Keys reach the window once it is clicked, so KVM can forward them.
    setFocusPolicy(Qt::ClickFocus);

    m_videoWidget = new WinVideoWidget(this);
    m_videoWidget->setFrameSize(kPreviewWidth, kPreviewHeight);
    // Thinned while more streams play than the window preview limit allows.
    m_videoWidget->setDisplayMode(1);
    m_videoWidget->resetSignalState();

    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(kTitleHeight);
    m_titleWidget->setMouseTracking(true);
    // A dark strip keeps the white title readable over any picture.
    QPalette titlePalette = m_titleWidget->palette();
    titlePalette.setBrush(QPalette::Window, QColor(0, 0, 0, 90));
    m_titleWidget->setPalette(titlePalette);
    m_titleWidget->setAutoFillBackground(true);

    m_titleLabel = makeTitleLabel(m_titleWidget);
    m_titleLabel->setText(QString::number(m_winId) + QLatin1Char('-') + srcName);
    if (withOutputLabel) {
        m_outputLabel = makeTitleLabel(m_titleWidget);
        m_outputLabel->setText(outputName);
    }
    m_fontBtn = titleButton(m_titleWidget, "windowFontBtn", ":/Resources/img/icon/font.png");
    m_fontBtn->hide();
    m_audioBtn = titleButton(m_titleWidget, "windowAudioBtn", kAudioOnIcon);
    m_audioBtn->hide();
    m_closeBtn = titleButton(m_titleWidget, "windowCloseBtn", ":/Resources/img/icon/close.png");

    m_titleLayout = new QHBoxLayout(m_titleWidget);
    m_titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_titleLayout->setSpacing(10);
    m_titleLayout->setContentsMargins(5, 0, 10, 0);
    m_titleLayout->addWidget(m_titleLabel);
    m_titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (m_outputLabel)
        m_titleLayout->addWidget(m_outputLabel);
    m_titleLayout->addWidget(m_fontBtn);
    m_titleLayout->addWidget(m_audioBtn);
    m_titleLayout->addWidget(m_closeBtn);

    m_attrLabel = overlayLabel(this);
    m_attrLabel->setObjectName(QStringLiteral("winAttrInfoLabel"));
    m_attrLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_attrLabel->setFont(QFont());
    QPalette attrPalette = m_attrLabel->palette();
    attrPalette.setColor(QPalette::WindowText, Qt::white);
    m_attrLabel->setPalette(attrPalette);

    m_selectLabel = overlayLabel(this);
    m_selectLabel->setObjectName(QStringLiteral("WinSelectLabel"));
    m_selectLabel->setStyleSheet(QStringLiteral("#WinSelectLabel { border: 2px solid rgb(0, 255, 0); }"));

    m_noSignalLabel = overlayLabel(this);
    m_noSignalLabel->setText(tr("No signal"));
    m_noSignalLabel->setAlignment(Qt::AlignCenter);
    QPalette noSignalPalette = m_noSignalLabel->palette();
    noSignalPalette.setColor(QPalette::WindowText, Qt::white);
    m_noSignalLabel->setPalette(noSignalPalette);

    m_offlineTimer = new QTimer(this);
    m_clickTimer = new QTimer(this);
    m_kvmTimer = new QTimer(this);
    m_videoManager = VideoClientManager::getInstance();

    connect(m_closeBtn, &QPushButton::clicked, this, &UnitWindowBase::signalClose);
    connect(m_fontBtn, &QPushButton::clicked, this, &UnitWindowBase::onEncoderFontSet);
    connect(m_audioBtn, &QPushButton::clicked, this, &UnitWindowBase::onAudioBtnClicked);
    connect(m_offlineTimer, &QTimer::timeout, this, &UnitWindowBase::onTimerOut);
    connect(m_clickTimer, &QTimer::timeout, this, &UnitWindowBase::onTimer1Out);
    connect(m_kvmTimer, &QTimer::timeout, this, &UnitWindowBase::onKvmTimerOut);
    connect(m_videoManager, &VideoClientManager::signalGotDecodeImage, this, &UnitWindowBase::fillImage);
    connect(m_videoWidget, &WinVideoWidget::nosignal, this, &UnitWindowBase::showNoSignal);
    clearLastTwoPoints();
}

UnitWindowBase::~UnitWindowBase()
{
    m_offlineTimer->stop();
    m_kvmTimer->stop();
    disconnect(m_videoManager, nullptr, this, nullptr);
    disconnect(m_videoWidget, nullptr, this, nullptr);
    if (m_bPreview)
        unsubscribePreview();
}

// --- the view's operations ---------------------------------------------------

void UnitWindowBase::storeSource(const SourceInfo &info)
{
    m_srcDevId = info.dev_id;
    m_srcIp = fieldText(info.ip);
    m_srcName = fieldText(info.name);
}

void UnitWindowBase::showPreviewFor(const SourceInfo &info, bool delayed)
{
    const quint64 serial = ++m_showSerial;
    if (!m_bPreview)
        return;
    if (info.type == kWallSourceType) {
        m_videoWidget->hide();
        return;
    }
    if (!delayed) {
        m_videoWidget->show();
        return;
    }
    QTimer::singleShot(kDelayedShowMs, this, [this, serial] {
        if (serial == m_showSerial && m_bPreview)
            m_videoWidget->show();
    });
}

void UnitWindowBase::setSourceInfo(SourceInfo info, bool delayShow)
{
    storeSource(info);
    updateWinAttr();
    m_srcInfo = info;
    if (m_bPreview)
        m_videoWidget->hide();
    showPreviewFor(info, delayShow);
}

void UnitWindowBase::changeSourceInfo(SourceInfo info)
{
    if (sameId(info, m_srcInfo)) {
        m_srcInfo = info;
        return;
    }
    storeSource(info);
    m_srcInfo = info;
    m_titleLabel->setText(QString::number(m_winId) + QLatin1Char('-') + m_srcName);
    showPreviewFor(info, false);
    update();
}

void UnitWindowBase::subscribePreview()
{
    m_videoManager->subscribe(m_videoWidget, fieldText(m_playSrcInfo.ip), fieldText(m_playSrcInfo.id),
                              m_playSrcInfo.type, previewStreamUrl(m_playSrcInfo), m_playStream,
                              m_playSrcInfo.b_server);
    m_subscribed = true;
}

void UnitWindowBase::unsubscribePreview()
{
    if (!m_subscribed)
        return;
    m_videoManager->unsubscribe(m_videoWidget, fieldText(m_playSrcInfo.ip), fieldText(m_playSrcInfo.id),
                                m_playSrcInfo.type, m_playStream, m_playSrcInfo.b_server);
    m_subscribed = false;
}

void UnitWindowBase::setPlaySource(SourceInfo info)
{
    // A second call replaces the subscription instead of adding one.
    unsubscribePreview();
    m_playSrcInfo = info;
    m_playStream = streamOf(info);
    if (m_bPreview)
        subscribePreview();
}

void UnitWindowBase::changePlaySource(SourceInfo info)
{
    if (sameId(info, m_playSrcInfo)) {
        m_playSrcInfo = info;
        return;
    }
    if (m_bPreview)
        unsubscribePreview();
    m_playSrcInfo = info;
    m_playStream = streamOf(info);
    m_videoWidget->resetSignalState();
    if (m_bPreview)
        subscribePreview();
}

void UnitWindowBase::setAudioStatus(bool on)
{
    m_bAudioOn = on;
    if (on) {
        m_audioBtn->setIcon(buttonIcon(kAudioOnIcon));
        m_audioBtn->show();
    } else {
        m_audioBtn->hide();
        m_audioBtn->setIcon(buttonIcon(kAudioOffIcon));
    }
}

void UnitWindowBase::updateWinAttr()
{
    m_attrLines[0] = tr("窗口ID:") + QString::number(m_winId);
    m_attrLines[1] = tr("输入源ID:") + QString::number(m_srcDevId);
    m_attrLines[2] = tr("输入源IP:") + m_srcIp;
    m_attrLines[3] = tr("窗口位置：")
                     + QStringLiteral("( %1,%2,%3,%4 )")
                           .arg(m_virRect.left())
                           .arg(m_virRect.top())
                           .arg(m_virRect.width())
                           .arg(m_virRect.height());
    QString text;
    for (const QString &line : m_attrLines)
        text += line + QLatin1Char('\n');
    m_attrLabel->setText(text);
}

QString UnitWindowBase::attrText() const
{
    return m_attrLabel->text();
}

QString UnitWindowBase::titleText() const
{
    return m_titleLabel->text();
}

void UnitWindowBase::fillStream(const char *data, int len)
{
    if (m_videoWidget && data && len > 0)
        m_videoWidget->setYuvData(data, len);
}

// --- slots -------------------------------------------------------------------

void UnitWindowBase::onWinAttrShow()
{
    m_bAttrShow = !m_bAttrShow;
    m_attrLabel->setVisible(m_bAttrShow);
    update();
}

void UnitWindowBase::showNoSignal(bool show)
{
    // Only over a preview that is meant to show.
    m_noSignalLabel->setVisible(show && m_bPreview && m_srcInfo.type != kWallSourceType);
}

void UnitWindowBase::onEncoderFontSet()
{
    EncodeSetFontDlg dialog(m_srcIp, nullptr);
    dialog.exec();
}

void UnitWindowBase::onAudioBtnClicked()
{
    const bool on = !m_bAudioOn;
    setAudioStatus(on);
    emit signalAudioClicked(m_bAudioOn);
}

void UnitWindowBase::onLowerAction()
{
    lower();
    afterLayerChange(false);
}

void UnitWindowBase::onRaiseAction()
{
    raise();
    afterLayerChange(true);
}

void UnitWindowBase::afterLayerChange(bool raise)
{
    Q_UNUSED(raise)
}

void UnitWindowBase::fillImage(const QString &host, const QImage &image)
{
    Q_UNUSED(image)
    if (host == m_srcIp)
        m_offlineTimer->stop();
}

void UnitWindowBase::onTimerOut()
{
    m_offlineTimer->stop();
    const QString path = QString::fromLatin1(kOfflinePicture);
    if (!m_offlinePixmap.load(path))
        qWarning() << "load pixmap error: " << path;
    update();
}

void UnitWindowBase::onTimer1Out()
{
    qDebug() << "onTimer1Out --------->m_nClickedTimes:" << m_nClickedTimes;
    m_clickTimer->stop();
    const int taps = m_nClickedTimes;
    m_nClickedTimes = 0;
    if (taps == 2)
        emit signalDoubleClicked();
}

void UnitWindowBase::onKvmTimerOut()
{
    m_kvmTimer->stop();
    m_nClickedTimes = 0;
}

void UnitWindowBase::onMenuActionClicked(int indexItem)
{
    switch (indexItem) {
    case 0:
        emit signalClose();
        break;
    case 1:
        onRaiseAction();
        break;
    case 2:
        onLowerAction();
        break;
    case 3:
        onWinAttrShow();
        break;
    default:
        break;
    }
}

// --- KVM ---------------------------------------------------------------------

bool UnitWindowBase::isKvmMode() const
{
    return m_parent && m_parent->property(kKvmModeProperty).toInt() != 0;
}

bool UnitWindowBase::isKvmCapable() const
{
    return m_srcInfo.type == kEncoderSourceType && m_srcInfo.width > 0 && m_srcInfo.height > 0 && width() > 0
           && height() > 0;
}

QPoint UnitWindowBase::mapToSource(const QPoint &windowPos) const
{
    QPoint mapped;
    if (!KvmInputSender::mapToPicture(windowPos, size(), QSize(m_srcInfo.width, m_srcInfo.height), &mapped))
        return QPoint();
    return mapped;
}

void UnitWindowBase::sendKvmMouse(const QPoint &sourcePos, int buttons, int wheel)
{
    KvmInputSender sender;
    sender.setTarget(fieldText(m_srcInfo.ip));
    sender.setPictureSize(m_srcInfo.width, m_srcInfo.height);
    sender.setOffset(m_kvmOffsetX, m_kvmOffsetY);
    sender.setPositionMode(m_kvmMode);
    sender.sendPointer(sourcePos, buttons, wheel);
}

void UnitWindowBase::sendKvmKey(int code, bool pressed)
{
    KvmInputSender sender;
    sender.setTarget(fieldText(m_srcInfo.ip));
    sender.sendKey(code, pressed);
}

// --- input -------------------------------------------------------------------

bool UnitWindowBase::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_bTouch = true;
        return processTouchBegin(static_cast<QTouchEvent *>(event));
    case QEvent::TouchUpdate:
        processTouchUpdate(static_cast<QTouchEvent *>(event));
        break;
    case QEvent::TouchEnd: {
        m_bTouch = false;
        // A move that ends outside may have the view destroy the window.
        QPointer<UnitWindowBase> self(this);
        processTouchEnd(static_cast<QTouchEvent *>(event));
        if (!self)
            return true;
        break;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

void UnitWindowBase::mousePressEvent(QMouseEvent *event)
{
    if (isKvmMode()) {
        emit signalWindowSelect();
        raise();
        if (m_bTouch || !isKvmCapable())
            return;
        if (event->button() == Qt::LeftButton)
            m_kvmLeft = 1;
        else if (event->button() == Qt::MiddleButton)
            m_kvmMiddle = 1;
        else if (event->button() == Qt::RightButton)
            m_kvmRight = 1;
        m_pressGlobalPos = mapToSource(event->pos());
        sendKvmMouse(m_pressGlobalPos, kvmButtons(), 0);
        return;
    }
    if (m_bTouch)
        return;
    normalMousePress(event);
}

void UnitWindowBase::normalMousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_toParentPos = mapToParent(event->pos());
    m_pressGlobalPos = event->globalPos();
    m_pressFramePos = pos();
    m_bPressed = true;
    emit signalWindowSelect();
    raise();
}

void UnitWindowBase::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bTouch)
        return;
    if (isKvmMode()) {
        if (!isKvmCapable())
            return;
        m_pressGlobalPos = mapToSource(event->pos());
        sendKvmMouse(m_pressGlobalPos, kvmButtons(), 0);
        return;
    }
    normalMouseMove(event);
}

void UnitWindowBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_bTouch)
        return;
    if (isKvmMode()) {
        if (!isKvmCapable())
            return;
        if (event->button() == Qt::LeftButton)
            m_kvmLeft = 0;
        else if (event->button() == Qt::MiddleButton)
            m_kvmMiddle = 0;
        else if (event->button() == Qt::RightButton)
            m_kvmRight = 0;
        m_pressGlobalPos = mapToSource(event->pos());
        sendKvmMouse(m_pressGlobalPos, kvmButtons(), 0);
        return;
    }
    normalMouseRelease(event);
}

void UnitWindowBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_bTouch)
        emit signalDoubleClicked();
}

void UnitWindowBase::wheelEvent(QWheelEvent *event)
{
    if (!isKvmMode() || !isKvmCapable()) {
        QFrame::wheelEvent(event);
        return;
    }
    sendKvmMouse(m_pressGlobalPos, kvmButtons(), clampWheel(event->angleDelta().y()));
    event->accept();
}

void UnitWindowBase::keyPressEvent(QKeyEvent *event)
{
    if (!isKvmMode() || !isKvmCapable()) {
        event->accept();
        return;
    }
    sendKvmKey(KvmPreviewWidget::getKeyCode(event), true);
    QFrame::keyPressEvent(event);
}

void UnitWindowBase::keyReleaseEvent(QKeyEvent *event)
{
    if (!isKvmMode() || !isKvmCapable()) {
        event->accept();
        return;
    }
    sendKvmKey(KvmPreviewWidget::getKeyCode(event), false);
    QFrame::keyReleaseEvent(event);
}

void UnitWindowBase::enterEvent(QEvent *event)
{
    Q_UNUSED(event)
}

void UnitWindowBase::leaveEvent(QEvent *event)
{
    if (isKvmMode() && isKvmCapable()) {
        m_kvmLeft = m_kvmMiddle = m_kvmRight = 0;
        sendKvmMouse(m_pressGlobalPos, 0, 0);
    }
    QFrame::leaveEvent(event);
}

void UnitWindowBase::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // In KVM mode the right button belongs to the encoder's computer.
    if (m_bTouch || isKvmMode())
        return;
    if (!m_menu) {
        m_menu = new WinRightBtnMenu(this);
        connect(m_menu, &WinRightBtnMenu::menuItemAction, this, &UnitWindowBase::onMenuActionClicked);
    }
    m_menu->popup(event->globalPos());
}

// --- touch -------------------------------------------------------------------

bool UnitWindowBase::processTouchBegin(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.isEmpty())
        return false;
    if (isKvmMode()) {
        emit signalWindowSelect();
        raise();
        if (points.size() == 1 && isKvmCapable())
            processKvmTouchBegin(points.first().pos().toPoint());
        return true;
    }
    return processNormalTouchBegin(event);
}

void UnitWindowBase::processKvmTouchBegin(const QPoint &point)
{
    m_kvmLeft = 1;
    m_kvmMiddle = m_kvmRight = 0;
    const QPoint s = mapToSource(point);
    m_pressGlobalPos = s;
    ++m_nClickedTimes;
    if (m_nClickedTimes == 1) {
        m_kvmFirstTap = s;
        m_kvmTimer->start(kTapMs);
        sendKvmMouse(s, kvmButtons(), 0);
    } else if (m_nClickedTimes == 2) {
        m_kvmTimer->stop();
        m_nClickedTimes = 0;
        m_kvmLeft = 1;
        m_kvmMiddle = m_kvmRight = 0;
        // The encoder's computer sees the double click at the first tap.
        sendKvmMouse(m_kvmFirstTap, KvmMsg::kButtonLeft, 0);
        sendKvmMouse(m_kvmFirstTap, 0, 0);
        sendKvmMouse(m_kvmFirstTap, 0, 0);
    }
}

void UnitWindowBase::countTap()
{
    const int taps = m_nClickedTimes;
    m_nClickedTimes = taps + 1;
    if (taps == 0)
        m_clickTimer->start(kTapMs);
    else if (taps == 1)
        m_clickTimer->start(kSecondTapMs);
}

void UnitWindowBase::processTouchUpdate(QTouchEvent *event)
{
    if (isKvmMode())
        return;
    processNormalTouchUpdate(event);
}

void UnitWindowBase::processTouchEnd(QTouchEvent *event)
{
    if (isKvmMode()) {
        const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
        if (!isKvmCapable() || points.isEmpty())
            return;
        m_kvmLeft = m_kvmMiddle = m_kvmRight = 0;
        m_pressGlobalPos = mapToSource(points.first().pos().toPoint());
        sendKvmMouse(m_pressGlobalPos, 0, 0);
        return;
    }
    processNormalTouchEnd(event);
}

void UnitWindowBase::clearLastTwoPoints()
{
    for (int &v : m_lastTwoPoints)
        v = kNoPoint;
}

void UnitWindowBase::processTwoPointUpdate(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() < 2)
        return;
    m_clickTimer->stop();
    m_nClickedTimes = 0;
    const QPoint p1 = points.first().pos().toPoint();
    const QPoint p2 = points.last().pos().toPoint();
    if (hasLastTwoPoints()) {
        m_touchState = 2;
        const int lastDx = std::abs(m_lastTwoPoints[0] - m_lastTwoPoints[2]);
        const int lastDy = std::abs(m_lastTwoPoints[1] - m_lastTwoPoints[3]);
        // Fingers that lay on one line give no factor on that axis: the step
        // is skipped rather than divided by zero.
        if (lastDx != 0 && lastDy != 0) {
            const float sx = float(std::abs(p1.x() - p2.x())) / float(lastDx);
            const float sy = float(std::abs(p1.y() - p2.y())) / float(lastDy);
            scaleWindow(sx, sy);
        }
    }
    m_lastTwoPoints[0] = p1.x();
    m_lastTwoPoints[1] = p1.y();
    m_lastTwoPoints[2] = p2.x();
    m_lastTwoPoints[3] = p2.y();
    update();
}

void UnitWindowBase::scaleWindow(float sx, float sy)
{
    if (!parentWidget())
        return;
    const QRect current(mapToParent(QPoint(0, 0)), size());
    const QSize view = parentWidget()->size();
    const QRect scaled = UnitWindowGeometry::scaledRect(current, sx, sy, view);
    qDebug() << "tihs rect" << current << "scaled rect1" << scaled;
    QRect wallRect;
    QRect viewRect;
    if (!UnitWindowGeometry::realRectByScale(scaled, view, QSize(m_virWidth, m_virHeight),
                                             QSize(m_cellWidth, m_cellHeight), scaleLogLabel(), &wallRect,
                                             &viewRect))
        return;
    setGeometry(viewRect);
    updateWinAttr();
}

// --- drops -------------------------------------------------------------------

void UnitWindowBase::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrops())
        event->acceptProposedAction();
}

void UnitWindowBase::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void UnitWindowBase::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;
    if (mime->hasText())
        qDebug() << "drop text:" << mime->text().left(256);
    if (!mime->hasFormat(QLatin1String(ItemModelDragCodec::kMimeType)))
        return;
    QVector<ItemModelDragRecord> records;
    QString error;
    if (!ItemModelDragCodec::decode(mime->data(QLatin1String(ItemModelDragCodec::kMimeType)), &records, &error)) {
        qWarning() << "drop refused:" << error;
        return;
    }
    for (const ItemModelDragRecord &record : qAsConst(records))
        qDebug() << "row: " << record.row << "col" << record.column << " data:" << record.data;
    if (records.isEmpty())
        return;
    const QString name = records.last().data.value(Qt::DisplayRole).toString();
    qDebug() << "drop source:" << name;
    if (!name.isEmpty())
        emit signalSwitchSource(name);
}

// --- painting and layout -----------------------------------------------------

void UnitWindowBase::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), kWindowFill);
}

void UnitWindowBase::placeChildren()
{
    const int w = width();
    const int h = height();
    m_videoWidget->setGeometry(0, 0, w, h);
    m_titleWidget->setGeometry(0, 0, w, kTitleHeight);
    m_attrLabel->setGeometry(5, 35, w - 5, h - 35);
    m_selectLabel->setGeometry(0, 0, w, h);
    m_noSignalLabel->setGeometry(0, kTitleHeight, w, h);
}

void UnitWindowBase::resizeEvent(QResizeEvent *event)
{
    placeChildren();
    QFrame::resizeEvent(event);
}
