/*
 * Stacks wall pages and relays commands and state between its surroundings and the page on show.
 * Most command slots look up the shown page and emit a signal with its type and ID or its pointer;
 * all registered wall pages are connected to these signals, so that address tells which one is
 * meant. Reports from pages travel the other way and, apart from the current node, pass only if
 * the shown page sent them. Switching pages reports the new page's state at once, which makes up
 * for what was held back while it was hidden.
 */
#include "panel/elements/mywallstackedwidget.h"

#include <cstring>

#include <QCursor>
#include <QDebug>
#include <QPainter>

#include "matrix/matrix.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallwidget.h"

namespace {

constexpr int kSplicingWall = 1;

// Clears all bytes, so a field that a getter leaves untouched reads as zero and the URL as empty.
// This works only while the struct is plain data; a member such as a QString must not be wiped
// this way.
SQLiteDB::AudioStateInfo zeroedAudioState()
{
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    return state;
}

// Gives callers an all-zero source to return when nothing is selected; the same plain-data rule
// holds here.
SourceInfo zeroedSource()
{
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    return source;
}

// Reads a fixed-size character field that may lack a terminator when it is full: four bytes "abcd"
// in a field of size 4 give four characters, and the read never passes the end.
QString boundedText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

} // namespace

// The cursor position is held as a function, not a value, so it is read at the moment a drop is
// checked.
MyWallStackedWidget::MyWallStackedWidget(QWidget *parent)
    : QStackedWidget(parent), m_cursorPos([] { return QCursor::pos(); })
{
    setObjectName(QStringLiteral("MyWallStackedWidget"));
}

MyWallStackedWidget::~MyWallStackedWidget()
{
    // The connections are cut while this object is still complete; the pages remain its children
    // and are deleted later by the QWidget destructor.
    removeAllWallPages();
}

void MyWallStackedWidget::addWallPage(QWidget *page, const QString &)
{
    if (!page)
        return;
    page->setParent(this);
    const int index = addWidget(page);
    // QPointer turns null when a page is deleted elsewhere, so each walk over m_pages must allow
    // for null entries. Pages that are not wall pages are recorded too, but get no connections,
    // and commands are dropped while one of them is on show.
    m_pages.append(qMakePair(QPointer<QWidget>(page), index));
    if (auto *wall = qobject_cast<WallWidget *>(page))
        connectPage(wall);
}

void MyWallStackedWidget::connectPage(WallWidget *page)
{
    // Commands go from signal to signal, so each one reaches every registered wall page, hidden
    // ones included. Receivers behind a page have to compare the type and ID, or the pointer, with
    // their own.
    connect(this, &MyWallStackedWidget::signalSetMatixDiv, page, &WallWidget::signalSetMatrixDiv);
    connect(this, &MyWallStackedWidget::signalSetMatrixNext, page, &WallWidget::signalSetMatrixNext);
    connect(this, &MyWallStackedWidget::signalCleanScreen, page, &WallWidget::signalCleanScreen);
    connect(this, &MyWallStackedWidget::signalCleanAllScreen, page, &WallWidget::signalCleanAllScreen);
    connect(this, &MyWallStackedWidget::signalHideAllScreen, page, &WallWidget::signalHideAllScreen);
    connect(this, &MyWallStackedWidget::signalOpenAllScreen, page, &WallWidget::signalOpenAllScreen);
    connect(this, &MyWallStackedWidget::signalToTop, page, &WallWidget::signalToTop);
    connect(this, &MyWallStackedWidget::signalSetWallGrid, page, &WallWidget::signalSetWallGrid);
    connect(this, &MyWallStackedWidget::signalSetBackground, page, &WallWidget::signalSetBackground);
    connect(this, &MyWallStackedWidget::signalClearBackground, page, &WallWidget::signalClearBackground);
    connect(this, &MyWallStackedWidget::signalCallScene, page, &WallWidget::signalCallScene);
    connect(this, &MyWallStackedWidget::signalApplyScene, page, &WallWidget::signalApplyScene);
    connect(this, &MyWallStackedWidget::signalSaveScene, page, &WallWidget::signalSaveScene);
    connect(this, &MyWallStackedWidget::signalDeleteScene, page, &WallWidget::signalDeleteScene);
    connect(this, &MyWallStackedWidget::signalApplyPlan, page, &WallWidget::signalApplyPlan);
    connect(this, &MyWallStackedWidget::signalDragSignalEnd, page, &WallWidget::signalDragSignalEnd);
    connect(this, &MyWallStackedWidget::signalOpenAudio, page, &WallWidget::signalOpenAudio);
    connect(this, &MyWallStackedWidget::signalAudioChange, page, &WallWidget::signalAudioChange);
    connect(this, &MyWallStackedWidget::signalAudioModeChange, page, &WallWidget::signalAudioModeChange);
    connect(this, &MyWallStackedWidget::signalFreeOpenModeChange, page, &WallWidget::signalFreeOpenModeChange);
    connect(this, &MyWallStackedWidget::signalOpenOverlayModeChange, page, &WallWidget::signalOpenOverlayModeChange);
    connect(this, &MyWallStackedWidget::signalOpenWindowKvmModeChange, page,
            &WallWidget::signalOpenWindowKvmModeChange);
    connect(this, &MyWallStackedWidget::signalAddWindow, page, &WallWidget::signalAddWindow);
    connect(this, &MyWallStackedWidget::signalCallPreLayout, page, &WallWidget::signalCallPreLayout);
    connect(this, &MyWallStackedWidget::signalPreLayoutSelect, page, &WallWidget::signalPreLayoutSelect);

    // The current node is passed on straight from any page, shown or not. The reports below go
    // through slots that check the sender first.
    connect(page, &WallWidget::signalGetCurrentNode, this, &MyWallStackedWidget::signalGetCurrentNode);
    connect(page, &WallWidget::signalGetAudioData, this, &MyWallStackedWidget::slotOnGetAudioData);
    connect(page, &WallWidget::signalGetAudioModeData, this, &MyWallStackedWidget::slotOnGetAudioModeData);
    connect(page, &WallWidget::signalGetFreeOpenModeData, this, &MyWallStackedWidget::slotOnGetFreeOpenModeData);
    connect(page, &WallWidget::signalGetOpenOverlayModeData, this,
            &MyWallStackedWidget::slotOnGetOpenOverlayModeData);
    connect(page, &WallWidget::signalGetOpenWindowKvmModeData, this,
            &MyWallStackedWidget::slotOnGetOpenWindowKvmModeData);
}

void MyWallStackedWidget::removeAllWallPages()
{
    for (const auto &entry : qAsConst(m_pages)) {
        QWidget *page = entry.first;
        if (!page)
            continue;
        // Null for signal and slot cuts all connections between the two objects, so a new line in
        // connectPage needs no counterpart here. Without this, a page added again would be
        // connected twice and get each command twice.
        disconnect(this, nullptr, page, nullptr);
        disconnect(page, nullptr, this, nullptr);
        // Takes the page out of the stack without deleting it; this widget stays its parent.
        removeWidget(page);
    }
    m_pages.clear();
}

// The one lookup that the command slots and the sender check rest on. It gives null for an empty
// stack, for a current widget that was not added through addWallPage and for a page that is not a
// wall page.
WallWidget *MyWallStackedWidget::shownPage() const
{
    QWidget *current = currentWidget();
    if (!current)
        return nullptr;
    for (const auto &entry : m_pages) {
        if (entry.first == current)
            return qobject_cast<WallWidget *>(current);
    }
    return nullptr;
}

bool MyWallStackedWidget::isShown(const WallWidget *page) const
{
    // The null test matters: with no wall page on show and no known sender, both sides would be
    // null and compare as equal.
    return page && page == shownPage();
}

// Relies on sender(), so it is meaningful only inside a slot run by a signal. A report slot called
// directly, outside any signal, finds no sender and passes nothing on.
bool MyWallStackedWidget::fromShownPage() const
{
    return isShown(qobject_cast<const WallWidget *>(sender()));
}

// Both values must match: wall 3 of type 1 on show does not answer for wall 3 of type 0.
bool MyWallStackedWidget::shows(int wallType, int wallID) const
{
    const WallWidget *page = shownPage();
    return page && page->m_wallType == wallType && page->m_wallID == wallID;
}

// The state stays all zero when no wall page is shown or the page is neither a screen nor a
// matrix.
SQLiteDB::AudioStateInfo MyWallStackedWidget::getCurrentAudioState() const
{
    SQLiteDB::AudioStateInfo state = zeroedAudioState();
    WallWidget *page = shownPage();
    if (auto *screen = qobject_cast<Screen *>(page))
        screen->getAudioState(&state);
    else if (auto *matrix = qobject_cast<Matrix *>(page))
        matrix->getAudioState(&state);
    return state;
}

SourceInfo MyWallStackedWidget::getCurrentSourceInfo() const
{
    SourceInfo source = zeroedSource();
    WallWidget *page = shownPage();
    if (auto *screen = qobject_cast<Screen *>(page)) {
        // The first selected window in list order wins, and entries without a window are skipped.
        // With nothing selected the zeroed source is returned.
        for (const WindowItem &item : screen->windows()) {
            if (item.window && item.window->m_selected) {
                source = item.window->m_sourceInfo;
                break;
            }
        }
    } else if (auto *matrix = qobject_cast<Matrix *>(page)) {
        matrix->getSelectedSourceInfo(&source);
    }
    return source;
}

MyWallStackedWidget::WindowRect MyWallStackedWidget::getCurrentWindowRect() const
{
    WindowRect out;
    WallWidget *page = shownPage();
    if (auto *screen = qobject_cast<Screen *>(page)) {
        // The order is ID, left, top, width, height, as in the matrix branch below. The ID starts
        // at -1, so a call that writes nothing does not look like a window with ID 0.
        int values[5] = {-1, 0, 0, 0, 0};
        screen->getSelectedWindowRect(values);
        out = {values[0], values[1], values[2], values[3], values[4]};
    } else if (auto *matrix = qobject_cast<Matrix *>(page)) {
        Matrix::SelectedWindowRect rect;
        matrix->getSelectedWindowRect(&rect);
        out = {rect.id, rect.left, rect.top, rect.width, rect.height};
    }
    return out;
}

void MyWallStackedWidget::setBackground(const QString &color, const QString &imagePath)
{
    m_bkColor = color;
    m_bkImagePath = imagePath;
    // The old picture is dropped first, so an empty path leaves only the colour. Loading here,
    // once per change, spares paintEvent from reading the file.
    m_bkPixmap = QPixmap();
    if (!imagePath.isEmpty())
        m_bkPixmap.load(imagePath);
    update();
}

void MyWallStackedWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The colour is used both without a path and when the picture failed to load. With no colour
    // either, the fill has alpha 0 and leaves no trace.
    if (m_bkImagePath.isEmpty() || m_bkPixmap.isNull()) {
        painter.setPen(Qt::transparent);
        painter.setBrush(QColor(m_bkColor.isEmpty() ? QStringLiteral("#00ffffff") : m_bkColor));
        painter.drawRect(rect());
    } else {
        // Stretches the picture over the whole widget, without keeping its proportions.
        painter.drawPixmap(rect(), m_bkPixmap);
    }
    QStackedWidget::paintEvent(event);
}

// Brings up the registered page that matches both type and ID. An unknown wall changes nothing:
// the present page stays and no state is reported.
void MyWallStackedWidget::slotOnCurrentChanged(int wallType, int wallID)
{
    WallWidget *found = nullptr;
    for (int i = 0; i < count() && !found; ++i) {
        auto *page = qobject_cast<WallWidget *>(widget(i));
        if (!page || page->m_wallID != wallID || page->m_wallType != wallType)
            continue;
        for (const auto &entry : qAsConst(m_pages)) {
            if (entry.first == page)
                found = page;
        }
    }
    if (!found)
        return;
    // Switches before reporting, so a receiver that answers a report with a command already
    // reaches the new page.
    setCurrentWidget(found);
    reportShownPage(found);
}

// Emits the outward signals directly instead of going through the slotOnGet slots, whose sender
// check would reject a call that did not come from the page.
void MyWallStackedWidget::reportShownPage(WallWidget *page)
{
    const int t = page->m_wallType;
    const int i = page->m_wallID;
    SQLiteDB::AudioStateInfo audio = zeroedAudioState();
    if (auto *screen = qobject_cast<Screen *>(page)) {
        screen->getAudioState(&audio);
        const SQLiteDB::WallInfo &wall = screen->wallInfo();
        emit signalGetAudioData(t, i, audio.status, audio.mute, audio.volume,
                                boundedText(audio.source_url, sizeof audio.source_url));
        emit signalGetAudioModeData(t, i, screen->audioMode());
        // A screen reports its node type with an empty address, whereas a matrix gives the address
        // of its current node as well.
        emit signalGetCurrentNode(QString(), wall.node_type);
        emit signalGetFreeOpenModeData(t, i, screen->freeOpenMode());
        emit signalGetOpenOverlayModeData(t, i, screen->overlayMode());
        emit signalGetOpenWindowKvmModeData(t, i, screen->kvmMode());
    } else if (auto *matrix = qobject_cast<Matrix *>(page)) {
        matrix->getAudioState(&audio);
        emit signalGetAudioData(t, i, audio.status, audio.mute, audio.volume,
                                boundedText(audio.source_url, sizeof audio.source_url));
        emit signalGetAudioModeData(t, i, matrix->m_audioMode);
        emit signalGetCurrentNode(matrix->getCurrentNodeIp(), matrix->getCurrentNodeType());
        // These two modes are reported as 0 for a matrix, so receivers do not keep the values of
        // the screen shown before.
        emit signalGetFreeOpenModeData(t, i, 0);
        emit signalGetOpenOverlayModeData(t, i, 0);
        emit signalGetOpenWindowKvmModeData(t, i, matrix->getCurrentKvmMode());
    }
}

// Stamps the command with the shown page's type and ID, which the caller need not know. With no
// wall page on show the command is dropped, as in the similar slots below.
void MyWallStackedWidget::slotOnSetMatixDiv(int row, int col)
{
    if (WallWidget *page = shownPage())
        emit signalSetMatixDiv(page->m_wallType, page->m_wallID, row, col);
}

void MyWallStackedWidget::slotOnSetMatrixNext(int next)
{
    if (WallWidget *page = shownPage())
        emit signalSetMatrixNext(page->m_wallType, page->m_wallID, next);
}

// This command and the hide and to-top ones name their target by page pointer instead of type and
// ID.
void MyWallStackedWidget::slotOnCleanScreen()
{
    if (WallWidget *page = shownPage())
        emit signalCleanScreen(page);
}

void MyWallStackedWidget::slotOnCleanAllScreen()
{
    if (WallWidget *page = shownPage())
        emit signalCleanAllScreen(page);
}

void MyWallStackedWidget::slotOnHideAllScreen()
{
    if (WallWidget *page = shownPage())
        emit signalHideAllScreen(page);
}

// Unlike the other commands, this one goes out once per registered page, hidden ones included, yet
// only while a wall page is on show.
void MyWallStackedWidget::slotOnOpenAllFullScreen()
{
    if (!shownPage())
        return;
    // A copy: a wall page acting on the command must not change the walk.
    const auto pages = m_pages;
    for (const auto &entry : pages) {
        // Tested at each step, because a page may be deleted by a handler during the walk; the
        // copied QPointer then reads null.
        if (entry.first)
            emit signalOpenAllScreen(entry.first);
    }
}

void MyWallStackedWidget::slotOnToTop(int raise)
{
    if (WallWidget *page = shownPage())
        emit signalToTop(page, raise);
}

// The vectors arrive as non-const references, which a queued connection cannot carry, so the
// caller's data must stay alive during the call.
void MyWallStackedWidget::slotOnSetWallGrid(GridSettingData gridSettingData, QVector<QRect> &vecRect,
                                            QVector<MarkInfo> &marks)
{
    if (WallWidget *page = shownPage())
        emit signalSetWallGrid(page->m_wallType, page->m_wallID, gridSettingData, vecRect, marks);
}

void MyWallStackedWidget::slotOnOpenAudio()
{
    if (WallWidget *page = shownPage())
        emit signalOpenAudio(page->m_wallType, page->m_wallID);
}

void MyWallStackedWidget::slotOnAudioChange(int audioEvent, int value)
{
    WallWidget *page = shownPage();
    if (!page)
        return;
    qDebug().noquote() << "MyWallStackedWidget::slotOnAudioChange wall_type: " << page->m_wallType
                       << " audioEvent: " << audioEvent << " value: " << value;
    emit signalAudioChange(page->m_wallType, page->m_wallID, audioEvent, value);
}

void MyWallStackedWidget::slotOnAudioModeChange(int mode)
{
    WallWidget *page = shownPage();
    if (!page)
        return;
    qDebug().noquote() << "MyWallStackedWidget::slotOnAudioModeChange wall_type: " << page->m_wallType
                       << " mode: " << mode;
    emit signalAudioModeChange(page->m_wallType, page->m_wallID, mode);
}

void MyWallStackedWidget::slotOnFreeOpenModeChange(int value)
{
    if (WallWidget *page = shownPage())
        emit signalFreeOpenModeChange(page->m_wallType, page->m_wallID, value);
}

void MyWallStackedWidget::slotOnOpenOverlayModeChange(int value)
{
    if (WallWidget *page = shownPage())
        emit signalOpenOverlayModeChange(page->m_wallType, page->m_wallID, value);
}

void MyWallStackedWidget::slotOnOpenWindowKvmModeChange(int value)
{
    if (WallWidget *page = shownPage())
        emit signalOpenWindowKvmModeChange(page->m_wallType, page->m_wallID, value);
}

// Position and size are passed on as given, without scaling or bounds checks here.
void MyWallStackedWidget::slotOnAddWindow(int type, int left, int top, int width, int height)
{
    if (WallWidget *page = shownPage())
        emit signalAddWindow(page->m_wallType, page->m_wallID, type, left, top, width, height);
}

void MyWallStackedWidget::slotOnCallPreLayout()
{
    if (WallWidget *page = shownPage())
        emit signalCallPreLayout(page->m_wallType, page->m_wallID);
}

void MyWallStackedWidget::slotOnPreLayoutSelect(int value)
{
    if (WallWidget *page = shownPage())
        emit signalPreLayoutSelect(page->m_wallType, page->m_wallID, value);
}

// Scene, plan and background commands name their wall themselves. They are dropped when that wall
// is not the one on show; the stack does not switch to it.
void MyWallStackedWidget::slotOnCallScene(int wallType, int wallID, int sceneID)
{
    if (shows(wallType, wallID))
        emit signalCallScene(wallType, wallID, sceneID);
}

void MyWallStackedWidget::slotOnApplyScene(int wallType, int wallID, int sceneID)
{
    if (shows(wallType, wallID))
        emit signalApplyScene(wallType, wallID, sceneID);
}

void MyWallStackedWidget::slotOnSaveScene(int wallType, int wallID, int sceneID)
{
    if (shows(wallType, wallID))
        emit signalSaveScene(wallType, wallID, sceneID);
}

void MyWallStackedWidget::slotOnDeleteScene(int wallType, int wallID, int sceneID)
{
    if (shows(wallType, wallID))
        emit signalDeleteScene(wallType, wallID, sceneID);
}

void MyWallStackedWidget::slotOnApplyPlan(int wallType, int wallID, int planID)
{
    if (shows(wallType, wallID))
        emit signalApplyPlan(wallType, wallID, planID);
}

void MyWallStackedWidget::slotOnSetBackground(int wallType, int wallID, QString ip, QString picPath,
                                              QString clientPicPath)
{
    if (shows(wallType, wallID))
        emit signalSetBackground(wallType, wallID, ip, picPath, clientPicPath);
}

void MyWallStackedWidget::slotOnClearBackground(int wallType, int wallID, QString ip)
{
    if (shows(wallType, wallID))
        emit signalClearBackground(wallType, wallID, ip);
}

void MyWallStackedWidget::slotOnStopPollScene(int wallType, int wallID)
{
    if (!shows(wallType, wallID))
        return;
    // Emits the page's own signal, so only this page's receivers hear it, not those of all pages.
    // shownPage() cannot be null here, since shows() has just matched it.
    emit shownPage()->signalStopPollScenes(wallType, wallID);
}

void MyWallStackedWidget::slotOnDragSignalEnd(QRect rect, char *buffer, int size)
{
    WallWidget *page = shownPage();
    if (!page)
        return;
    // Global area from this widget's corner and the page's size. The strict test leaves out the
    // edge pixels: a left edge at 100 and a width of 200 accept x from 101 to 298.
    const QRect area(mapToGlobal(QPoint(0, 0)), page->size());
    if (!area.contains(m_cursorPos(), true))
        return;
    // The buffer is handed on as a bare pointer, neither copied nor freed here, so it must stay
    // valid until the receivers are done.
    emit signalDragSignalEnd(page->m_wallType, page->m_wallID, rect, buffer, size);
}

// Reports of hidden pages are dropped, so they cannot overwrite the state on display;
// reportShownPage sends a page's state when it comes up.
void MyWallStackedWidget::slotOnGetAudioData(int wallType, int wallID, int status, int mute, int volume,
                                             QString sourceUrl)
{
    if (fromShownPage())
        emit signalGetAudioData(wallType, wallID, status, mute, volume, sourceUrl);
}

void MyWallStackedWidget::slotOnGetAudioModeData(int wallType, int wallID, int mode)
{
    if (fromShownPage())
        emit signalGetAudioModeData(wallType, wallID, mode);
}

void MyWallStackedWidget::slotOnGetFreeOpenModeData(int wallType, int wallID, int mode)
{
    if (fromShownPage())
        emit signalGetFreeOpenModeData(wallType, wallID, mode);
}

void MyWallStackedWidget::slotOnGetOpenOverlayModeData(int wallType, int wallID, int mode)
{
    if (fromShownPage())
        emit signalGetOpenOverlayModeData(wallType, wallID, mode);
}

// Must stay connected directly to the page's signal: through a relay object, sender() would name
// the relay and the report would be lost.
void MyWallStackedWidget::slotOnGetOpenWindowKvmModeData(int wallType, int wallID, int mode)
{
    if (fromShownPage())
        emit signalGetOpenWindowKvmModeData(wallType, wallID, mode);
}
