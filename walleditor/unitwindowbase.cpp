#include "walleditor/unitwindowbase.h"

#include <cstdlib>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QHash>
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
const char kFontIcon[] = ":/Resources/img/icon/font.png";
const char kCloseIcon[] = ":/Resources/img/icon/close.png";
const QColor kTitleFill(0, 0, 0, 90);
// The title layout: margins 5 and 10, 10 between items.
constexpr int kTitleLeft = 5;
constexpr int kTitleRight = 10;
constexpr int kTitleSpacing = 10;
// One notch is 120; a signed byte goes to 127.
constexpr int kMaxWheel = 127;

// Scaled once: hundreds of windows share the same three pictures.
const QPixmap &buttonPixmap(const char *path)
{
    static QHash<const char *, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QPixmap(QString::fromLatin1(path))
                                    .scaled(UnitWindowBase::kButtonSide, UnitWindowBase::kButtonSide,
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return *it;
}

QIcon buttonIcon(const char *path)
{
    return QIcon(buttonPixmap(path));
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

// Qt finds a widget's accessible interface when it is first shown, trying
// its own factory's long list of class names at every class of the widget's
// hierarchy in turn until one is known: for a wall window that is its own
// class, this base, then QFrame. A view shows hundreds of windows at once, so
// this factory answers at the window's own class with what QFrame's entry
// gives. Anything else, and a window whose QWidget part is being destroyed
// (it is a bare QWidget by then), goes on down Qt's list as before.
QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    auto *window = qobject_cast<UnitWindowBase *>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Border) : nullptr;
}

void installWindowAccessible()
{
    static const bool installed = (QAccessible::installFactory(&windowAccessible), true);
    Q_UNUSED(installed)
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
                               const QString &outputName, ChildWidgets children)
    : QFrame(parent), m_parent(parent), m_winId(winId), m_srcName(srcName), m_outputName(outputName),
      m_children(children), m_withOutputLabel(withOutputLabel),
      m_titleText(QString::number(winId) + QLatin1Char('-') + srcName)
{
    initAppIcons();
    installWindowAccessible();
    setMouseTracking(true);
    // A window without its widgets yet leaves drops to its view, which
    // switches the source of the window under the pointer the same way.
    if (children == ChildWidgets::Eager)
        setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Keys reach the window once it is clicked, so KVM can forward them.
    setFocusPolicy(Qt::ClickFocus);
    m_videoManager = VideoClientManager::getInstance();
    clearLastTwoPoints();
    if (m_children == ChildWidgets::OnDemand)
        return;

    ensureVideoWidget();
    ensureTitleBar();
    ensureAttrLabel();
    ensureSelectLabel();
    ensureNoSignalLabel();
    ensureOfflineTimer();
    ensureClickTimer();
    ensureKvmTimer();
    connectVideoManager();
}

WinVideoWidget *UnitWindowBase::ensureVideoWidget()
{
    if (m_videoWidget)
        return m_videoWidget;
    m_videoWidget = new WinVideoWidget(this);
    m_videoWidget->setFrameSize(kPreviewWidth, kPreviewHeight);
    // Thinned while more streams play than the window preview limit allows.
    m_videoWidget->setDisplayMode(1);
    m_videoWidget->resetSignalState();
    m_videoWidget->setVisible(m_videoShown);
    connect(m_videoWidget, &WinVideoWidget::nosignal, this, &UnitWindowBase::showNoSignal);
    m_videoWidget->setGeometry(0, 0, width(), height());
    restackChildren();
    return m_videoWidget;
}

void UnitWindowBase::ensureTitleBar()
{
    if (m_titleWidget)
        return;
    setAcceptDrops(true);
    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(kTitleHeight);
    m_titleWidget->setMouseTracking(true);
    // A dark strip keeps the white title readable over any picture.
    QPalette titlePalette = m_titleWidget->palette();
    titlePalette.setBrush(QPalette::Window, kTitleFill);
    m_titleWidget->setPalette(titlePalette);
    m_titleWidget->setAutoFillBackground(true);
    // The style sheet's minimum height and padding are for dialog buttons.
    m_titleWidget->setStyleSheet(QStringLiteral("QPushButton { min-height: 0; padding: 0; border: none; }"));

    m_titleLabel = makeTitleLabel(m_titleWidget);
    m_titleLabel->setText(m_titleText);
    if (m_withOutputLabel) {
        m_outputLabel = makeTitleLabel(m_titleWidget);
        m_outputLabel->setText(m_outputName);
    }
    m_fontBtn = titleButton(m_titleWidget, "windowFontBtn", kFontIcon);
    m_fontBtn->hide();
    m_audioBtn = titleButton(m_titleWidget, "windowAudioBtn", m_bAudioOn ? kAudioOnIcon : kAudioOffIcon);
    m_audioBtn->setVisible(m_bAudioOn);
    m_closeBtn = titleButton(m_titleWidget, "windowCloseBtn", kCloseIcon);

    m_titleLayout = new QHBoxLayout(m_titleWidget);
    m_titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_titleLayout->setSpacing(kTitleSpacing);
    m_titleLayout->setContentsMargins(kTitleLeft, 0, kTitleRight, 0);
    m_titleLayout->addWidget(m_titleLabel);
    m_titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (m_outputLabel)
        m_titleLayout->addWidget(m_outputLabel);
    m_titleLayout->addWidget(m_fontBtn);
    m_titleLayout->addWidget(m_audioBtn);
    m_titleLayout->addWidget(m_closeBtn);

    connect(m_closeBtn, &QPushButton::clicked, this, &UnitWindowBase::signalClose);
    connect(m_fontBtn, &QPushButton::clicked, this, &UnitWindowBase::onEncoderFontSet);
    connect(m_audioBtn, &QPushButton::clicked, this, &UnitWindowBase::onAudioBtnClicked);
    m_titleWidget->setGeometry(0, 0, width(), kTitleHeight);
    restackChildren();
    if (isVisible())
        m_titleWidget->show();
    // The painted bar goes.
    update(0, 0, width(), kTitleHeight);
}

QLabel *UnitWindowBase::ensureAttrLabel()
{
    if (m_attrLabel)
        return m_attrLabel;
    m_attrLabel = overlayLabel(this);
    m_attrLabel->setObjectName(QStringLiteral("winAttrInfoLabel"));
    m_attrLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_attrLabel->setFont(QFont());
    QPalette attrPalette = m_attrLabel->palette();
    attrPalette.setColor(QPalette::WindowText, Qt::white);
    m_attrLabel->setPalette(attrPalette);
    buildWinAttr();
    m_attrLabel->setGeometry(5, 35, width() - 5, height() - 35);
    restackChildren();
    return m_attrLabel;
}

QLabel *UnitWindowBase::ensureSelectLabel()
{
    if (m_selectLabel)
        return m_selectLabel;
    m_selectLabel = overlayLabel(this);
    m_selectLabel->setObjectName(QStringLiteral("WinSelectLabel"));
    m_selectLabel->setStyleSheet(QStringLiteral("#WinSelectLabel { border: 2px solid rgb(0, 255, 0); }"));
    m_selectLabel->setGeometry(0, 0, width(), height());
    restackChildren();
    return m_selectLabel;
}

QLabel *UnitWindowBase::ensureNoSignalLabel()
{
    if (m_noSignalLabel)
        return m_noSignalLabel;
    m_noSignalLabel = overlayLabel(this);
    m_noSignalLabel->setText(tr("No signal"));
    m_noSignalLabel->setAlignment(Qt::AlignCenter);
    QPalette noSignalPalette = m_noSignalLabel->palette();
    noSignalPalette.setColor(QPalette::WindowText, Qt::white);
    m_noSignalLabel->setPalette(noSignalPalette);
    m_noSignalLabel->setGeometry(0, kTitleHeight, width(), height());
    restackChildren();
    return m_noSignalLabel;
}

void UnitWindowBase::restackChildren()
{
    if (m_children == ChildWidgets::Eager && m_noSignalLabel)
        return; // made in order
    if (m_videoWidget)
        m_videoWidget->lower();
    for (QWidget *above : {static_cast<QWidget *>(m_titleWidget), static_cast<QWidget *>(m_attrLabel),
                           static_cast<QWidget *>(m_selectLabel), static_cast<QWidget *>(m_noSignalLabel)})
        if (above)
            above->raise();
}

QTimer *UnitWindowBase::ensureOfflineTimer()
{
    if (!m_offlineTimer) {
        m_offlineTimer = new QTimer(this);
        connect(m_offlineTimer, &QTimer::timeout, this, &UnitWindowBase::onTimerOut);
    }
    return m_offlineTimer;
}

QTimer *UnitWindowBase::ensureClickTimer()
{
    if (!m_clickTimer) {
        m_clickTimer = new QTimer(this);
        connect(m_clickTimer, &QTimer::timeout, this, &UnitWindowBase::onTimer1Out);
    }
    return m_clickTimer;
}

QTimer *UnitWindowBase::ensureKvmTimer()
{
    if (!m_kvmTimer) {
        m_kvmTimer = new QTimer(this);
        connect(m_kvmTimer, &QTimer::timeout, this, &UnitWindowBase::onKvmTimerOut);
    }
    return m_kvmTimer;
}

void UnitWindowBase::connectVideoManager()
{
    if (m_videoManagerConnected)
        return;
    m_videoManagerConnected = true;
    connect(m_videoManager, &VideoClientManager::signalGotDecodeImage, this, &UnitWindowBase::fillImage);
}

void UnitWindowBase::setVideoShown(bool shown)
{
    m_videoShown = shown;
    if (m_videoWidget)
        m_videoWidget->setVisible(shown);
}

void UnitWindowBase::setSelectionShown(bool shown)
{
    if (m_selectLabel || shown)
        ensureSelectLabel()->setVisible(shown);
}

void UnitWindowBase::setTitleText(const QString &text)
{
    m_titleText = text;
    if (m_titleLabel)
        m_titleLabel->setText(text);
    else
        update(0, 0, width(), kTitleHeight);
}

UnitWindowBase::~UnitWindowBase()
{
    if (m_offlineTimer)
        m_offlineTimer->stop();
    if (m_kvmTimer)
        m_kvmTimer->stop();
    // Only when connected: the manager's list is searched whole, and a
    // canvas of hundreds of windows goes at once.
    if (m_videoManagerConnected)
        disconnect(m_videoManager, nullptr, this, nullptr);
    if (m_videoWidget)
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
        setVideoShown(false);
        return;
    }
    if (!delayed) {
        setVideoShown(true);
        return;
    }
    QTimer::singleShot(kDelayedShowMs, this, [this, serial] {
        if (serial == m_showSerial && m_bPreview)
            setVideoShown(true);
    });
}

void UnitWindowBase::setSourceInfo(const SourceInfo &info, bool delayShow)
{
    storeSource(info);
    updateWinAttr();
    m_srcInfo = info;
    if (m_bPreview)
        setVideoShown(false);
    showPreviewFor(info, delayShow);
}

void UnitWindowBase::changeSourceInfo(const SourceInfo &info)
{
    if (sameId(info, m_srcInfo)) {
        m_srcInfo = info;
        return;
    }
    storeSource(info);
    m_srcInfo = info;
    setTitleText(QString::number(m_winId) + QLatin1Char('-') + m_srcName);
    showPreviewFor(info, false);
    update();
}

void UnitWindowBase::subscribePreview()
{
    connectVideoManager();
    m_videoManager->subscribe(ensureVideoWidget(), fieldText(m_playSrcInfo.ip), fieldText(m_playSrcInfo.id),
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

void UnitWindowBase::setPlaySource(const SourceInfo &info)
{
    // A second call replaces the subscription instead of adding one.
    unsubscribePreview();
    m_playSrcInfo = info;
    m_playStream = streamOf(info);
    if (m_bPreview)
        subscribePreview();
}

void UnitWindowBase::changePlaySource(const SourceInfo &info)
{
    if (sameId(info, m_playSrcInfo)) {
        m_playSrcInfo = info;
        return;
    }
    if (m_bPreview)
        unsubscribePreview();
    m_playSrcInfo = info;
    m_playStream = streamOf(info);
    if (m_videoWidget)
        m_videoWidget->resetSignalState();
    if (m_bPreview)
        subscribePreview();
}

void UnitWindowBase::setAudioStatus(bool on)
{
    m_bAudioOn = on;
    if (!m_audioBtn) {
        update(0, 0, width(), kTitleHeight);
        return;
    }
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
    m_attrStale = true;
    if (m_attrLabel)
        buildWinAttr();
}

void UnitWindowBase::buildWinAttr()
{
    // Built only when read: hundreds of windows on a wall keep no lines.
    QString lines[4];
    lines[0] = tr("窗口ID:") + QString::number(m_winId);
    lines[1] = tr("输入源ID:") + QString::number(m_srcDevId);
    lines[2] = tr("输入源IP:") + m_srcIp;
    lines[3] = tr("窗口位置：")
                     + QStringLiteral("( %1,%2,%3,%4 )")
                           .arg(m_virRect.left())
                           .arg(m_virRect.top())
                           .arg(m_virRect.width())
                           .arg(m_virRect.height());
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    m_attrText = text;
    m_attrStale = false;
    if (m_attrLabel)
        m_attrLabel->setText(text);
}

QString UnitWindowBase::attrText()
{
    if (m_attrStale)
        buildWinAttr();
    return m_attrText;
}

QString UnitWindowBase::titleText() const
{
    return m_titleText;
}

void UnitWindowBase::fillStream(const char *data, int len)
{
    if (data && len > 0)
        ensureVideoWidget()->setYuvData(data, len);
}

// --- slots -------------------------------------------------------------------

void UnitWindowBase::onWinAttrShow()
{
    m_bAttrShow = !m_bAttrShow;
    if (m_bAttrShow || m_attrLabel)
        ensureAttrLabel()->setVisible(m_bAttrShow);
    update();
}

void UnitWindowBase::showNoSignal(bool show)
{
    // Only over a preview that is meant to show.
    m_noSignalShown = show && m_bPreview && m_srcInfo.type != kWallSourceType;
    if (m_noSignalShown || m_noSignalLabel)
        ensureNoSignalLabel()->setVisible(m_noSignalShown);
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
    if (host == m_srcIp && m_offlineTimer)
        m_offlineTimer->stop();
}

void UnitWindowBase::onTimerOut()
{
    if (m_offlineTimer)
        m_offlineTimer->stop();
    // Only checked for: a window keeps no picture of its own.
    const QString path = QString::fromLatin1(kOfflinePicture);
    QPixmap offline;
    if (!offline.load(path))
        qWarning() << "load pixmap error: " << path;
    update();
}

void UnitWindowBase::onTimer1Out()
{
    qDebug() << "onTimer1Out --------->m_nClickedTimes:" << m_nClickedTimes;
    if (m_clickTimer)
        m_clickTimer->stop();
    const int taps = m_nClickedTimes;
    m_nClickedTimes = 0;
    if (taps == 2)
        emit signalDoubleClicked();
}

void UnitWindowBase::onKvmTimerOut()
{
    if (m_kvmTimer)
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
        ensureTitleBar();
        return processTouchBegin(static_cast<QTouchEvent *>(event));
    case QEvent::TouchUpdate:
        processTouchUpdate(static_cast<QTouchEvent *>(event));
        break;
    case QEvent::LanguageChange:
        updateWinAttr();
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
    ensureTitleBar();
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
    // The pointer may go for a button next: the bar's widgets are made now,
    // before any press.
    ensureTitleBar();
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
    ensureTitleBar();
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
        ensureKvmTimer()->start(kTapMs);
        sendKvmMouse(s, kvmButtons(), 0);
    } else if (m_nClickedTimes == 2) {
        ensureKvmTimer()->stop();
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
        ensureClickTimer()->start(kTapMs);
    else if (taps == 1)
        ensureClickTimer()->start(kSecondTapMs);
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
    if (m_clickTimer)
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
    if (name.isEmpty())
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit signalSwitchSource(name);
}

// --- painting and layout -----------------------------------------------------

void UnitWindowBase::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), kWindowFill);
    if (!m_titleWidget)
        paintTitleBar(painter);
}

void UnitWindowBase::paintTitleBar(QPainter &painter)
{
    const int w = width();
    const int barHeight = qMin(height(), int(kTitleHeight));
    painter.fillRect(0, 0, w, barHeight, kTitleFill);
    // From the right as the title layout places them: close, then audio
    // while it is on (the font button stays hidden).
    const int buttonTop = (kTitleHeight - kButtonSide) / 2;
    int x = w - kTitleRight - kButtonSide;
    painter.drawPixmap(x, buttonTop, buttonPixmap(kCloseIcon));
    if (m_bAudioOn) {
        x -= kTitleSpacing + kButtonSide;
        painter.drawPixmap(x, buttonTop, buttonPixmap(kAudioOnIcon));
    }
    const QRect textRect(kTitleLeft, 0, qMax(0, x - kTitleSpacing - kTitleLeft), barHeight);
    painter.setPen(Qt::white);
    painter.setClipRect(textRect);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_titleText);
    painter.setClipping(false);
}

void UnitWindowBase::placeChildren()
{
    const int w = width();
    const int h = height();
    if (m_videoWidget)
        m_videoWidget->setGeometry(0, 0, w, h);
    if (m_titleWidget)
        m_titleWidget->setGeometry(0, 0, w, kTitleHeight);
    if (m_attrLabel)
        m_attrLabel->setGeometry(5, 35, w - 5, h - 35);
    if (m_selectLabel)
        m_selectLabel->setGeometry(0, 0, w, h);
    if (m_noSignalLabel)
        m_noSignalLabel->setGeometry(0, kTitleHeight, w, h);
}

void UnitWindowBase::resizeEvent(QResizeEvent *event)
{
    placeChildren();
    QFrame::resizeEvent(event);
}
