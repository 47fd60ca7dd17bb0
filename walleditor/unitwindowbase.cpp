/*
 * Draws one window of a video wall and turns what the user does over it into signals for the view
 * or into pointer and key messages for an encoder. Child widgets and timers come from the ensure
 * functions, run at once for an Eager window and at first need for an OnDemand one; until then the
 * plain accessors give null and the title bar is painted by hand. Two sources are kept side by
 * side: the shown one, behind title, attributes and KVM target, and the played one, which the
 * video manager feeds into the picture widget while preview is on. Input handlers ask isKvmMode()
 * and then either talk to the encoder or fall through to the normal select, move and tap handling.
 * A touch in progress sets m_bTouch, which holds back the mouse handlers until the touch ends.
 */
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

// Alpha 80 of 255 covers about 31 percent, so whatever lies behind the window stays visible.
const QColor kWindowFill(0, 110, 255, 80);
const char kOfflinePicture[] = "./Resources/data/assets/img/yuv/offline.yuv";
const char kAudioOnIcon[] = ":/Resources/img/icon/audio_1.png";
const char kAudioOffIcon[] = ":/Resources/img/icon/audio_2.png";
const char kFontIcon[] = ":/Resources/img/icon/font.png";
const char kCloseIcon[] = ":/Resources/img/icon/close.png";
const QColor kTitleFill(0, 0, 0, 90);
// The title layout: margins 5 and 10, 10 between items.
constexpr int kTitleLeft = 5;
// The real layout and paintTitleBar() both read these, which keeps the painted bar and the widget
// bar lined up.
constexpr int kTitleRight = 10;
constexpr int kTitleSpacing = 10;
// One notch is 120; a signed byte goes to 127.
constexpr int kMaxWheel = 127;
// Pointer positions go to the encoder absolute, with no offset: nothing
// switches them.
constexpr int kKvmOffsetX = 0;
constexpr int kKvmOffsetY = 0;
constexpr int kKvmPositionMode = 0;

// Scaled once: hundreds of windows share the same three pictures.
const QPixmap &buttonPixmap(const char *path)
{
    // The key is the pointer itself, not the text, so callers pass the icon constants above; an
    // equal string at another address would be loaded and scaled again. A picture that fails to
    // load is kept too, as a null pixmap, and is not tried a second time.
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
    // The top handle runs along the bar: the pointer over the text is over
    // the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// Common start of the attribute, selection and no-signal overlays. They begin hidden, and the
// mouse passes through them, so a press over an overlay still reaches the window.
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
    // The initialiser of a function static runs once, so the factory enters Qt's list a single
    // time however many windows are built. The comma expression only supplies a value to store.
    static const bool installed = (QAccessible::installFactory(&windowAccessible), true);
    Q_UNUSED(installed)
}

int clampWheel(int delta)
{
    // One notch of 120 passes unchanged, while a fast turn of 240 becomes 127 and -240 becomes
    // -127.
    return qBound(-kMaxWheel, delta, kMaxWheel);
}

bool sameId(const SourceInfo &a, const SourceInfo &b)
{
    // Only the id decides: two records with different names, addresses or sizes still count as one
    // source.
    return fieldText(a.id) == fieldText(b.id);
}

int streamOf(const SourceInfo &info)
{
    // The number is part of what names a subscription, so the setters keep it in m_playStream and
    // the same value goes to subscribe and unsubscribe.
    return info.type == UnitWindowBase::kEncoderSourceType ? 2 : 1;
}

} // namespace

// Holds what many windows never need, allocated by extra() at first use. The pointers stay null
// until the matching ensure function fills them. The widgets and timers belong to Qt's parent
// tree, so this struct does not delete them.
struct UnitWindowBase::Extra
{
    QLabel *titleLabel = nullptr;
    QLabel *outputLabel = nullptr;
    QPushButton *fontBtn = nullptr;
    QPushButton *audioBtn = nullptr;
    QPushButton *closeBtn = nullptr;
    QHBoxLayout *titleLayout = nullptr;
    QLabel *attrLabel = nullptr;
    QLabel *noSignalLabel = nullptr;
    QTimer *offlineTimer = nullptr;
    QTimer *clickTimer = nullptr;
    QTimer *kvmTimer = nullptr;
    WinRightBtnMenu *menu = nullptr;
    // Valid only while m_attrStale is false; attrText() rebuilds it otherwise.
    QString attrText;
    // The encoder's buttons held down, 1 each.
    int kvmLeft = 0;
    int kvmMiddle = 0;
    int kvmRight = 0;
    // In picture coordinates of the source, not window ones. Both halves of a touch double click
    // are sent there.
    QPoint kvmFirstTap;
    // Order is x and y of the first finger, then x and y of the last one, in window coordinates.
    // kNoPoint marks an empty slot.
    int lastTwoPoints[4] = {kNoPoint, kNoPoint, kNoPoint, kNoPoint};
};

UnitWindowBase::UnitWindowBase(int winId, const QString &srcName, QWidget *parent, bool withOutputLabel,
                               const QString &outputName, ChildWidgets children)
    : QFrame(parent), m_parent(parent), m_winId(winId), m_srcName(srcName), m_outputName(outputName),
      m_titleText(QString::number(winId) + QLatin1Char('-') + srcName), m_children(children),
      m_withOutputLabel(withOutputLabel)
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
    // An OnDemand window is complete at this point: no child widgets, no timers and no connection
    // to the video manager.
    if (m_children == ChildWidgets::OnDemand)
        return;

    // Later siblings lie above earlier ones, so this order is also the stacking order: picture at
    // the bottom, then title, attributes, selection frame and the no-signal text on top.
    // restackChildren() relies on the no-signal label being the last of them.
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

// Makes the picture widget at the first call and hands back the same one afterwards, so callers
// may use the result without a null check.
WinVideoWidget *UnitWindowBase::ensureVideoWidget()
{
    if (m_videoWidget)
        return m_videoWidget;
    m_videoWidget = new WinVideoWidget(this);
    // The picture covers the whole window: the pointer over it is over the
    // window itself, hovering included (the handles, KVM), which a child
    // without mouse tracking would otherwise keep from it.
    m_videoWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_videoWidget->setFrameSize(kPreviewWidth, kPreviewHeight);
    // Thinned while more streams play than the window preview limit allows.
    m_videoWidget->setDisplayMode(1);
    m_videoWidget->resetSignalState();
    // setVideoShown() may have been called before there was a widget; m_videoShown carries that
    // wish over to the new one.
    m_videoWidget->setVisible(m_videoShown);
    connect(m_videoWidget, &WinVideoWidget::nosignal, this, &UnitWindowBase::showNoSignal);
    m_videoWidget->setGeometry(0, 0, width(), height());
    // A widget made late would lie on top of the title bar and the overlays, so the order is put
    // right after each creation.
    restackChildren();
    return m_videoWidget;
}

// Replaces the painted bar with real widgets, once. paintEvent() stops drawing the bar as soon as
// m_titleWidget is set, and an OnDemand window starts taking drops itself from here on.
void UnitWindowBase::ensureTitleBar()
{
    if (m_titleWidget)
        return;
    Extra &x = extra();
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

    // The new widgets start from the members m_titleText, m_outputName and m_bAudioOn, so changes
    // made while the bar was only painted are not lost.
    x.titleLabel = makeTitleLabel(m_titleWidget);
    x.titleLabel->setText(m_titleText);
    if (m_withOutputLabel) {
        x.outputLabel = makeTitleLabel(m_titleWidget);
        x.outputLabel->setText(m_outputName);
    }
    x.fontBtn = titleButton(m_titleWidget, "windowFontBtn", kFontIcon);
    x.fontBtn->hide();
    x.audioBtn = titleButton(m_titleWidget, "windowAudioBtn", m_bAudioOn ? kAudioOnIcon : kAudioOffIcon);
    x.audioBtn->setVisible(m_bAudioOn);
    x.closeBtn = titleButton(m_titleWidget, "windowCloseBtn", kCloseIcon);

    x.titleLayout = new QHBoxLayout(m_titleWidget);
    x.titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    x.titleLayout->setSpacing(kTitleSpacing);
    x.titleLayout->setContentsMargins(kTitleLeft, 0, kTitleRight, 0);
    x.titleLayout->addWidget(x.titleLabel);
    // The stretch takes the free width and pushes everything after it to the right edge. Hidden
    // buttons take no room in a layout, so with audio off the close button stands alone there.
    x.titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (x.outputLabel)
        x.titleLayout->addWidget(x.outputLabel);
    x.titleLayout->addWidget(x.fontBtn);
    x.titleLayout->addWidget(x.audioBtn);
    x.titleLayout->addWidget(x.closeBtn);

    connect(x.closeBtn, &QPushButton::clicked, this, &UnitWindowBase::signalClose);
    connect(x.fontBtn, &QPushButton::clicked, this, &UnitWindowBase::onEncoderFontSet);
    connect(x.audioBtn, &QPushButton::clicked, this, &UnitWindowBase::onAudioBtnClicked);
    m_titleWidget->setGeometry(0, 0, width(), kTitleHeight);
    restackChildren();
    // Qt shows children along with their parent, but a child added to a parent that is already
    // visible stays hidden until it is shown itself.
    if (isVisible())
        m_titleWidget->show();
    // The painted bar goes.
    update(0, 0, width(), kTitleHeight);
}

QLabel *UnitWindowBase::ensureAttrLabel()
{
    Extra &x = extra();
    if (x.attrLabel)
        return x.attrLabel;
    x.attrLabel = overlayLabel(this);
    x.attrLabel->setObjectName(QStringLiteral("winAttrInfoLabel"));
    x.attrLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    x.attrLabel->setFont(QFont());
    QPalette attrPalette = x.attrLabel->palette();
    attrPalette.setColor(QPalette::WindowText, Qt::white);
    x.attrLabel->setPalette(attrPalette);
    // Runs even if the text is up to date: x.attrLabel is set by now, and buildWinAttr() is what
    // writes the lines into it.
    buildWinAttr();
    // The text starts below the title bar with a small left margin: a window of 400 by 300 gives a
    // label of 395 by 265. placeChildren() repeats these numbers, so change both together.
    x.attrLabel->setGeometry(5, 35, width() - 5, height() - 35);
    restackChildren();
    return x.attrLabel;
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
    Extra &x = extra();
    if (x.noSignalLabel)
        return x.noSignalLabel;
    x.noSignalLabel = overlayLabel(this);
    x.noSignalLabel->setText(tr("No signal"));
    x.noSignalLabel->setAlignment(Qt::AlignCenter);
    QPalette noSignalPalette = x.noSignalLabel->palette();
    noSignalPalette.setColor(QPalette::WindowText, Qt::white);
    x.noSignalLabel->setPalette(noSignalPalette);
    x.noSignalLabel->setGeometry(0, kTitleHeight, width(), height());
    restackChildren();
    return x.noSignalLabel;
}

// Restores the stacking order after a child was made out of turn. Children not named here, such as
// those a subclass adds, end up above the picture and below the four overlays.
void UnitWindowBase::restackChildren()
{
    if (m_children == ChildWidgets::Eager && noSignalLabel())
        return; // made in order
    if (m_videoWidget)
        m_videoWidget->lower();
    // Each raise() puts its widget above the one before, so the list reads from bottom to top.
    // Widgets not made yet are null and are skipped.
    for (QWidget *above : {static_cast<QWidget *>(m_titleWidget), static_cast<QWidget *>(attrLabel()),
                           static_cast<QWidget *>(m_selectLabel), static_cast<QWidget *>(noSignalLabel())})
        if (above)
            above->raise();
}

// Creates and connects the timer but does not start it; that is left to the caller. The three
// timers repeat by default, which is why each timeout slot begins by stopping its own timer.
QTimer *UnitWindowBase::ensureOfflineTimer()
{
    Extra &x = extra();
    if (!x.offlineTimer) {
        x.offlineTimer = new QTimer(this);
        connect(x.offlineTimer, &QTimer::timeout, this, &UnitWindowBase::onTimerOut);
    }
    return x.offlineTimer;
}

QTimer *UnitWindowBase::ensureClickTimer()
{
    Extra &x = extra();
    if (!x.clickTimer) {
        x.clickTimer = new QTimer(this);
        connect(x.clickTimer, &QTimer::timeout, this, &UnitWindowBase::onTimer1Out);
    }
    return x.clickTimer;
}

QTimer *UnitWindowBase::ensureKvmTimer()
{
    Extra &x = extra();
    if (!x.kvmTimer) {
        x.kvmTimer = new QTimer(this);
        connect(x.kvmTimer, &QTimer::timeout, this, &UnitWindowBase::onKvmTimerOut);
    }
    return x.kvmTimer;
}

// Without the flag every new subscription would add one more connection, and fillImage() would run
// several times for one picture. The destructor reads the same flag to know whether there is
// anything to disconnect.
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
    // Hiding a label that was never made needs no work, so only a wish to show creates it. The
    // attribute and no-signal labels follow the same pattern.
    if (m_selectLabel || shown)
        ensureSelectLabel()->setVisible(shown);
}

void UnitWindowBase::setTitleText(const QString &text)
{
    // Kept even when a label shows the text, because titleText() and a title bar built later read
    // it from here.
    m_titleText = text;
    if (QLabel *label = titleLabel())
        label->setText(text);
    else
        update(0, 0, width(), kTitleHeight);
}

UnitWindowBase::~UnitWindowBase()
{
    // The accessors are used here instead of the ensure functions, so that destroying a window
    // does not first build the parts it never had.
    if (QTimer *timer = offlineTimer())
        timer->stop();
    if (QTimer *timer = kvmTapTimer())
        timer->stop();
    // Only when connected: the manager's list is searched whole, and a
    // canvas of hundreds of windows goes at once.
    if (m_videoManagerConnected)
        disconnect(m_videoManager, nullptr, this, nullptr);
    if (m_videoWidget)
        disconnect(m_videoWidget, nullptr, this, nullptr);
    // The manager was given the pointer to m_videoWidget, and the base class deletes that child
    // only after this body has run. The subscription has to end while the pointer is still valid.
    if (m_bPreview)
        unsubscribePreview();
}

UnitWindowBase::Extra &UnitWindowBase::extra()
{
    // This is the one place that allocates. The const accessors below test m_extra directly, so
    // merely asking for a widget costs a bare window nothing.
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    return *m_extra;
}

QLabel *UnitWindowBase::titleLabel() const
{
    return m_extra ? m_extra->titleLabel : nullptr;
}

QLabel *UnitWindowBase::outputLabel() const
{
    return m_extra ? m_extra->outputLabel : nullptr;
}

QPushButton *UnitWindowBase::fontButton() const
{
    return m_extra ? m_extra->fontBtn : nullptr;
}

QPushButton *UnitWindowBase::audioButton() const
{
    return m_extra ? m_extra->audioBtn : nullptr;
}

QPushButton *UnitWindowBase::closeButton() const
{
    return m_extra ? m_extra->closeBtn : nullptr;
}

QLabel *UnitWindowBase::attrLabel() const
{
    return m_extra ? m_extra->attrLabel : nullptr;
}

QLabel *UnitWindowBase::noSignalLabel() const
{
    return m_extra ? m_extra->noSignalLabel : nullptr;
}

QTimer *UnitWindowBase::tapTimer() const
{
    return m_extra ? m_extra->clickTimer : nullptr;
}

QTimer *UnitWindowBase::kvmTapTimer() const
{
    return m_extra ? m_extra->kvmTimer : nullptr;
}

QTimer *UnitWindowBase::offlineTimer() const
{
    return m_extra ? m_extra->offlineTimer : nullptr;
}

WinRightBtnMenu *UnitWindowBase::menu() const
{
    return m_extra ? m_extra->menu : nullptr;
}

// --- the view's operations ---------------------------------------------------

void UnitWindowBase::storeSource(const SourceInfo &info)
{
    // Copies just the fields that the title and the attribute lines are made from. The full record
    // in m_srcInfo is set separately by the callers.
    m_srcDevId = info.dev_id;
    m_srcIp = fieldText(info.ip);
    m_srcName = fieldText(info.name);
}

void UnitWindowBase::showPreviewFor(const SourceInfo &info, bool delayed)
{
    // The number grows on every call, even when nothing is to be shown, and so outdates a delayed
    // show still waiting. If a delayed source took serial 5 and another source follows with 6, the
    // timer of the first finds 5 against 6 and leaves the picture alone.
    const quint64 serial = ++m_showSerial;
    if (!m_bPreview)
        return;
    // A source of this type has no preview picture, so the widget stays hidden whatever delay was
    // asked for.
    if (info.type == kWallSourceType) {
        setVideoShown(false);
        return;
    }
    if (!delayed) {
        setVideoShown(true);
        return;
    }
    // With this window as the context object, Qt drops the call if the window is destroyed before
    // the time is up. Preview may also have been switched off meanwhile, so that is checked again
    // in the lambda.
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
    // The old picture is hidden first, otherwise it would stay visible under the new source during
    // the delay. showPreviewFor() brings the widget back, at once or after kDelayedShowMs.
    if (m_bPreview)
        setVideoShown(false);
    showPreviewFor(info, delayShow);
}

void UnitWindowBase::changeSourceInfo(const SourceInfo &info)
{
    // The same id means the same source: the record is refreshed, while the title and the picture
    // stay as they are.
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
    // The manager needs a widget to deliver to, so an OnDemand window gets its picture widget here
    // at the latest.
    m_videoManager->subscribe(ensureVideoWidget(), fieldText(m_playSrcInfo.ip), fieldText(m_playSrcInfo.id),
                              m_playSrcInfo.type, previewStreamUrl(m_playSrcInfo), m_playStream,
                              m_playSrcInfo.b_server);
    m_subscribed = true;
}

void UnitWindowBase::unsubscribePreview()
{
    // The guard makes the call harmless when nothing is subscribed. The subscription is named by
    // address, id, type and stream, so the play source setters run this before they switch to
    // another source.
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
    QPushButton *button = audioButton();
    // With no button the icon is part of the painted bar, which reads m_bAudioOn, so repainting
    // that strip is enough.
    if (!button) {
        update(0, 0, width(), kTitleHeight);
        return;
    }
    if (on) {
        button->setIcon(buttonIcon(kAudioOnIcon));
        button->show();
    } else {
        button->hide();
        button->setIcon(buttonIcon(kAudioOffIcon));
    }
}

// Marks the lines as outdated and rebuilds them right away only if a label exists to show them;
// otherwise the work waits for the next attrText(). Call it after a change to anything the lines
// contain.
void UnitWindowBase::updateWinAttr()
{
    m_attrStale = true;
    if (attrLabel())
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
    // Every line ends in a line break, the last one included. An m_virRect at 100, 50 with a size
    // of 640 by 360 makes the last line end in ( 100,50,640,360 ).
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    Extra &x = extra();
    x.attrText = text;
    m_attrStale = false;
    if (x.attrLabel)
        x.attrLabel->setText(text);
}

QString UnitWindowBase::attrText()
{
    if (m_attrStale)
        buildWinAttr();
    return extra().attrText;
}

QString UnitWindowBase::titleText() const
{
    return m_titleText;
}

// Takes picture data handed over directly instead of through a manager subscription. Null or empty
// data is dropped before ensureVideoWidget(), so it does not create a widget for nothing.
void UnitWindowBase::fillStream(const char *data, int len)
{
    if (data && len > 0)
        ensureVideoWidget()->setYuvData(data, len);
}

// --- slots -------------------------------------------------------------------

void UnitWindowBase::onWinAttrShow()
{
    m_bAttrShow = !m_bAttrShow;
    if (m_bAttrShow || attrLabel())
        ensureAttrLabel()->setVisible(m_bAttrShow);
    update();
}

// m_noSignalShown keeps the outcome, not the request: asking to show the text with preview off, or
// over a wall source, gives false and hides a label that is already there.
void UnitWindowBase::showNoSignal(bool show)
{
    // Only over a preview that is meant to show.
    m_noSignalShown = show && m_bPreview && m_srcInfo.type != kWallSourceType;
    if (m_noSignalShown || noSignalLabel())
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
    // State and icon change before the signal goes out, so a receiver that reads the window back
    // finds the new value.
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

// Called once the window has already moved in the stack, with true after raise() and false after
// lower(). The base has nothing to do here. The raise() on a mouse press or a KVM touch does not
// pass through this function.
void UnitWindowBase::afterLayerChange(bool raise)
{
    Q_UNUSED(raise)
}

// The picture itself is not used; its arrival from this window's source address is enough to show
// the source is alive, and the offline countdown stops. Pictures from other hosts are ignored.
void UnitWindowBase::fillImage(const QString &host, const QImage &image)
{
    Q_UNUSED(image)
    if (host == m_srcIp && offlineTimer())
        offlineTimer()->stop();
}

void UnitWindowBase::onTimerOut()
{
    if (QTimer *timer = offlineTimer())
        timer->stop();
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
    if (QTimer *timer = tapTimer())
        timer->stop();
    // The count is taken and cleared before the signal, so a receiver finds the window ready for
    // the next tap and nothing here is touched after the emit. Only exactly two taps count as a
    // double click; one, or three and more, give nothing.
    const int taps = m_nClickedTimes;
    m_nClickedTimes = 0;
    if (taps == 2)
        emit signalDoubleClicked();
}

void UnitWindowBase::onKvmTimerOut()
{
    if (QTimer *timer = kvmTapTimer())
        timer->stop();
    // No second tap came within kTapMs, so the next one counts as a first tap again.
    m_nClickedTimes = 0;
}

// The index comes from the context menu's menuItemAction signal. Entry 0 does the same as the
// close button, and numbers outside 0 to 3 are ignored.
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
    // The mode belongs to the view and lives in a property of the parent, read afresh on each
    // event, so windows need no notice when it changes. A property that was never set reads as 0,
    // which means off.
    return m_parent && m_parent->property(kKvmModeProperty).toInt() != 0;
}

bool UnitWindowBase::isKvmCapable() const
{
    // mapToSource() relates the window's size to the picture's size, and a zero in any of the four
    // would leave nothing to map. Each handler that sends to the encoder checks this first.
    return m_srcInfo.type == kEncoderSourceType && m_srcInfo.width > 0 && m_srcInfo.height > 0 && width() > 0
           && height() > 0;
}

// Turns a window position into one in the source's own picture. A position that mapToPicture()
// refuses comes back as QPoint(), that is 0, 0.
QPoint UnitWindowBase::mapToSource(const QPoint &windowPos) const
{
    QPoint mapped;
    if (!KvmInputSender::mapToPicture(windowPos, size(), QSize(m_srcInfo.width, m_srcInfo.height), &mapped))
        return QPoint();
    return mapped;
}

// The buttons value is the full set held down, as kvmButtons() builds it, not just the one that
// changed. The sender is made anew for each message from m_srcInfo, so a change of source needs no
// extra step here.
void UnitWindowBase::sendKvmMouse(const QPoint &sourcePos, int buttons, int wheel)
{
    KvmInputSender sender;
    sender.setTarget(fieldText(m_srcInfo.ip));
    sender.setPictureSize(m_srcInfo.width, m_srcInfo.height);
    sender.setOffset(kKvmOffsetX, kKvmOffsetY);
    sender.setPositionMode(kKvmPositionMode);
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
        // Qt can make mouse events out of a touch. While this flag is set the mouse handlers stop
        // early, so one finger is not handled twice.
        m_bTouch = true;
        ensureTitleBar();
        // Qt sends the updates and the end of a touch only to a widget that took its beginning.
        // Returning true here is what keeps the rest of the gesture coming.
        return processTouchBegin(static_cast<QTouchEvent *>(event));
    case QEvent::TouchUpdate:
        processTouchUpdate(static_cast<QTouchEvent *>(event));
        break;
    case QEvent::LanguageChange:
        // The lines are built from tr() texts, so a new language makes the stored ones outdated.
        updateWinAttr();
        break;
    case QEvent::TouchEnd: {
        // Cleared before processTouchEnd(), since the window may no longer exist when that
        // returns.
        m_bTouch = false;
        // A move that ends outside may have the view destroy the window.
        QPointer<UnitWindowBase> self(this);
        processTouchEnd(static_cast<QTouchEvent *>(event));
        // Returning true ends the handling at once; going on to QFrame::event() would use the
        // destroyed object.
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
        // A press in KVM mode selects the window and brings it to the front even if nothing can be
        // sent to the encoder.
        emit signalWindowSelect();
        raise();
        if (m_bTouch || !isKvmCapable())
            return;
        // The flags change before the message is sent, because each message carries the whole
        // button state. Pressing left and then right sends 1 and then 3; letting go of left
        // afterwards sends 2.
        Extra &x = extra();
        if (event->button() == Qt::LeftButton)
            x.kvmLeft = 1;
        else if (event->button() == Qt::MiddleButton)
            x.kvmMiddle = 1;
        else if (event->button() == Qt::RightButton)
            x.kvmRight = 1;
        // In KVM mode this member holds a position in the source picture, not a global one. The
        // wheel and leave handlers send their messages at this last known position.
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
    // The press is kept in parent coordinates, in global coordinates and as the window's own
    // position. Unlike the event's local position, none of these shifts when the window later
    // moves under the pointer.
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
        // Mouse tracking is on, so this also runs with no button held, and the encoder's pointer
        // follows a hovering mouse.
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
        Extra &x = extra();
        if (event->button() == Qt::LeftButton)
            x.kvmLeft = 0;
        else if (event->button() == Qt::MiddleButton)
            x.kvmMiddle = 0;
        else if (event->button() == Qt::RightButton)
            x.kvmRight = 0;
        m_pressGlobalPos = mapToSource(event->pos());
        sendKvmMouse(m_pressGlobalPos, kvmButtons(), 0);
        return;
    }
    normalMouseRelease(event);
}

// Qt reports the mouse double click itself. For touch the taps are counted and onTimer1Out() sends
// the signal, so a touch in progress is left out here to avoid a second one.
void UnitWindowBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_bTouch)
        emit signalDoubleClicked();
}

void UnitWindowBase::wheelEvent(QWheelEvent *event)
{
    if (!isKvmMode() || !isKvmCapable()) {
        // The base handler ignores the event, so outside KVM mode the wheel goes on to the parent.
        QFrame::wheelEvent(event);
        return;
    }
    sendKvmMouse(m_pressGlobalPos, kvmButtons(), clampWheel(event->angleDelta().y()));
    event->accept();
}

void UnitWindowBase::keyPressEvent(QKeyEvent *event)
{
    if (!isKvmMode() || !isKvmCapable()) {
        // Accepting the key keeps it in this window, so the parent does not see it.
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
        Extra &x = extra();
        // The release may happen outside, where this window would not hear of it. Letting go of
        // all buttons now keeps one from staying down on the encoder's computer.
        x.kvmLeft = x.kvmMiddle = x.kvmRight = 0;
        sendKvmMouse(m_pressGlobalPos, 0, 0);
    }
    QFrame::leaveEvent(event);
}

void UnitWindowBase::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted before any check, so the request does not travel on to the parent even when no menu
    // opens.
    event->accept();
    // In KVM mode the right button belongs to the encoder's computer.
    if (m_bTouch || isKvmMode())
        return;
    ensureTitleBar();
    Extra &x = extra();
    // The menu is made once and reused, which also keeps its signal connected only once.
    if (!x.menu) {
        x.menu = new WinRightBtnMenu(this);
        connect(x.menu, &WinRightBtnMenu::menuItemAction, this, &UnitWindowBase::onMenuActionClicked);
    }
    x.menu->popup(event->globalPos());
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
        // Only a single finger drives the encoder's pointer. More fingers still select and raise
        // the window, and the touch stays with it.
        if (points.size() == 1 && isKvmCapable())
            processKvmTouchBegin(points.first().pos().toPoint());
        return true;
    }
    return processNormalTouchBegin(event);
}

void UnitWindowBase::processKvmTouchBegin(const QPoint &point)
{
    Extra &x = extra();
    x.kvmLeft = 1;
    x.kvmMiddle = x.kvmRight = 0;
    const QPoint s = mapToSource(point);
    m_pressGlobalPos = s;
    // The first tap makes the count 1, starts the timer and sends the left button down at once. A
    // second within kTapMs makes it 2, stops the timer, clears the count and sends a press and
    // release at the spot of the first tap. If the timer runs out in between, onKvmTimerOut()
    // clears the count and the second tap is treated as a first.
    ++m_nClickedTimes;
    if (m_nClickedTimes == 1) {
        x.kvmFirstTap = s;
        ensureKvmTimer()->start(kTapMs);
        sendKvmMouse(s, kvmButtons(), 0);
    } else if (m_nClickedTimes == 2) {
        ensureKvmTimer()->stop();
        m_nClickedTimes = 0;
        x.kvmLeft = 1;
        x.kvmMiddle = x.kvmRight = 0;
        // The encoder's computer sees the double click at the first tap.
        sendKvmMouse(x.kvmFirstTap, KvmMsg::kButtonLeft, 0);
        sendKvmMouse(x.kvmFirstTap, 0, 0);
        sendKvmMouse(x.kvmFirstTap, 0, 0);
    }
}

void UnitWindowBase::countTap()
{
    const int taps = m_nClickedTimes;
    m_nClickedTimes = taps + 1;
    // The first tap opens a window of kTapMs, and the second restarts the timer with kSecondTapMs.
    // A third tap in that time raises the count to 3 without restarting anything, so onTimer1Out()
    // then reports no double click.
    if (taps == 0)
        ensureClickTimer()->start(kTapMs);
    else if (taps == 1)
        ensureClickTimer()->start(kSecondTapMs);
}

void UnitWindowBase::processTouchUpdate(QTouchEvent *event)
{
    // A finger that moves in KVM mode sends nothing; the encoder hears only of the touch down and
    // of the lift.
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
        Extra &x = extra();
        x.kvmLeft = x.kvmMiddle = x.kvmRight = 0;
        // The release goes out where the finger was lifted, which may be away from where it came
        // down.
        m_pressGlobalPos = mapToSource(points.first().pos().toPoint());
        sendKvmMouse(m_pressGlobalPos, 0, 0);
        return;
    }
    processNormalTouchEnd(event);
}

void UnitWindowBase::clearLastTwoPoints()
{
    if (!m_extra)
        return; // none recorded
    for (int &v : m_extra->lastTwoPoints)
        v = kNoPoint;
}

bool UnitWindowBase::hasLastTwoPoints() const
{
    // Looking at the second finger is enough: processTwoPointUpdate() writes all four values
    // together, so the first pair is set whenever this one is.
    return m_extra && (m_extra->lastTwoPoints[2] != kNoPoint || m_extra->lastTwoPoints[3] != kNoPoint);
}

int UnitWindowBase::kvmButtons() const
{
    if (!m_extra)
        return 0;
    // Left is bit 0, right is bit 1 and middle is bit 2: left and middle held together give 1 + 4
    // = 5. The flags have to stay 0 or 1, as a larger value would spill into the next button's
    // bit.
    return m_extra->kvmLeft | m_extra->kvmRight << 1 | m_extra->kvmMiddle << 2;
}

void UnitWindowBase::processTwoPointUpdate(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() < 2)
        return;
    // Two fingers are no tap, so a count begun by the first finger is dropped and cannot turn into
    // a double click.
    if (QTimer *timer = tapTimer())
        timer->stop();
    m_nClickedTimes = 0;
    Extra &x = extra();
    const QPoint p1 = points.first().pos().toPoint();
    const QPoint p2 = points.last().pos().toPoint();
    if (hasLastTwoPoints()) {
        m_touchState = 2;
        // Each axis is scaled by its own ratio of the present finger distance to the previous one.
        // Fingers 100 apart across and then 110 give sx = 1.1. The first update of a gesture has
        // nothing to compare with and only records the points.
        const int lastDx = std::abs(x.lastTwoPoints[0] - x.lastTwoPoints[2]);
        const int lastDy = std::abs(x.lastTwoPoints[1] - x.lastTwoPoints[3]);
        // Fingers that lay on one line give no factor on that axis: the step
        // is skipped rather than divided by zero.
        if (lastDx != 0 && lastDy != 0) {
            const float sx = float(std::abs(p1.x() - p2.x())) / float(lastDx);
            const float sy = float(std::abs(p1.y() - p2.y())) / float(lastDy);
            scaleWindow(sx, sy);
        }
    }
    // Stored even when the scaling was skipped, so each step is measured from the update just
    // before it and not from the start of the gesture.
    x.lastTwoPoints[0] = p1.x();
    x.lastTwoPoints[1] = p1.y();
    x.lastTwoPoints[2] = p2.x();
    x.lastTwoPoints[3] = p2.y();
    update();
}

void UnitWindowBase::scaleWindow(float sx, float sy)
{
    if (!parentWidget())
        return;
    // The current and the scaled rectangle are both in the parent's coordinates, as setGeometry()
    // expects. If realRectByScale() refuses the result, the window keeps its place and size.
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
    // Any kind of data is let in at this stage; its format and content are looked at only in
    // dropEvent().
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
    // Data in another format is left unaccepted, and so are the later cases that return early: a
    // failed decode, no records or an empty name.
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
    // The display text of the last record names the new source, so of three dragged rows only the
    // third counts.
    const QString name = records.last().data.value(Qt::DisplayRole).toString();
    qDebug() << "drop source:" << name;
    if (name.isEmpty())
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The window does not change its own source here. It passes the name on and leaves the switch
    // to whoever receives the signal.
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

// Paints the bar for a window that has no title widgets yet, using the same constants as the
// layout, so little moves when the real widgets take over.
void UnitWindowBase::paintTitleBar(QPainter &painter)
{
    const int w = width();
    // A window lower than the bar gets only as much of it as fits.
    const int barHeight = qMin(height(), int(kTitleHeight));
    painter.fillRect(0, 0, w, barHeight, kTitleFill);
    // From the right as the title layout places them: close, then audio
    // while it is on (the font button stays hidden).
    const int buttonTop = (kTitleHeight - kButtonSide) / 2;
    // x is the left edge of the leftmost button drawn so far. If the button side were 20, a width
    // of 300 would put close at 300 - 10 - 20 = 270 and audio at 270 - 10 - 20 = 240. The text
    // would then run from 5 to 230, a width of 225.
    int x = w - kTitleRight - kButtonSide;
    painter.drawPixmap(x, buttonTop, buttonPixmap(kCloseIcon));
    if (m_bAudioOn) {
        x -= kTitleSpacing + kButtonSide;
        painter.drawPixmap(x, buttonTop, buttonPixmap(kAudioOnIcon));
    }
    // In a window too narrow for any text the width becomes 0 instead of negative. A long title is
    // cut before it reaches the buttons.
    const QRect textRect(kTitleLeft, 0, qMax(0, x - kTitleSpacing - kTitleLeft), barHeight);
    painter.setPen(Qt::white);
    painter.setClipRect(textRect);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_titleText);
    painter.setClipping(false);
}

// These children are in no layout, so they do not follow the window's size by themselves. Those
// not made yet are skipped and take their geometry in their ensure function, so a change to a
// position here belongs there as well.
void UnitWindowBase::placeChildren()
{
    const int w = width();
    const int h = height();
    if (m_videoWidget)
        m_videoWidget->setGeometry(0, 0, w, h);
    if (m_titleWidget)
        m_titleWidget->setGeometry(0, 0, w, kTitleHeight);
    if (QLabel *label = attrLabel())
        label->setGeometry(5, 35, w - 5, h - 35);
    if (m_selectLabel)
        m_selectLabel->setGeometry(0, 0, w, h);
    if (QLabel *label = noSignalLabel())
        label->setGeometry(0, kTitleHeight, w, h);
}

void UnitWindowBase::resizeEvent(QResizeEvent *event)
{
    placeChildren();
    QFrame::resizeEvent(event);
}
