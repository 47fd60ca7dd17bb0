/*
 * Fills the page's wall element with splicing walls and matrices, spreads audio and mode reports
 * to the page's elements, and manages the window-setting frame. The two loaders read the records
 * for the page's place and the current user, keep those the element's id list takes, and add a
 * view for each. Reports come in through takeAudioData and the light methods, which emit page
 * signals or switch feature buttons by their type number. openSetWindow and closeSetWindow use the
 * pop-up flags of the shared PageState.
 */
#include "panel/page/pagewalls.h"

#include <cstring>

#include <QDebug>
#include <QVector>

#include "app/featurebutton.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/totopbutton.h"
#include "db/uidata.h"
#include "db/matrixtable.h"
#include "db/walltable.h"
#include "matrix/matrix.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/wallidlist.h"
#include "walleditor/screen.h"
#include "walleditor/setwindowframe.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"

namespace {

constexpr int kSplicingWall = 1;
constexpr int kMatrix = 0;

QString boundedText(const char *text, size_t size)
{
    // Stops at the first zero byte or at the end of the field, so a fixed array filled without a
    // terminator is not read past its end: a 64-byte field with no zero gives 64 bytes of text.
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

void showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), text, Notifier::Ok);
}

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

// Lights the feature buttons of the two types of one mode feed: `onType`
// while the mode is nonzero, `offType` while it is 0.
void lightModeButtons(const QVector<PageElementInfo> &elements, int onType, int offType, int mode)
{
    for (const PageElementInfo &entry : elements) {
        auto *button = qobject_cast<FeatureButton *>(entry.widget);
        if (entry.type != int(ElementType::FeatureButton) || !button)
            continue;
        // One button type of the pair is lit for any mode: with 130 and 131, mode 2 lights 130 and
        // mode 0 lights 131. Buttons of other feature types keep their state.
        if (button->m_featureType == onType)
            button->onSelect(mode != 0);
        else if (button->m_featureType == offType)
            button->onSelect(mode == 0);
    }
}

} // namespace

PageWalls::PageWalls(PageWidget &page, PageState &state) : m_page(page), m_state(state)
{
}

void PageWalls::loadWalls()
{
    QVector<SQLiteDB::WallInfo> walls;
    SQLiteDB::WallTable().getList(m_page.placeId(), walls, UIData::getInstance()->m_currentUserId);
    MyWallStackedWidget *stack = wallElement(m_page);
    if (!stack)
        return;
    const WallIdList ids = wallIdsOf(m_page, *stack);
    if (!ids.takesKind(kSplicingWall))
        return;
    for (const SQLiteDB::WallInfo &wall : qAsConst(walls)) {
        if (!ids.takes(kSplicingWall, wall.id))
            continue;
        auto *screen = new Screen;
        screen->setWallInfo(wall);
        stack->addWallPage(screen, QString());
        // The first page added becomes the current wall: if ids 3 and 5 are taken in that order,
        // just 3 is announced. The count covers the whole stack, so matrices loaded after a wall
        // announce nothing.
        if (stack->pageList().size() == 1)
            m_page.slotOnWallChange(kSplicingWall, wall.id);
    }
}

void PageWalls::loadMatrices()
{
    QVector<SQLiteDB::MatrixInfo> matrices;
    SQLiteDB::MatrixTable().getList(m_page.placeId(), matrices, UIData::getInstance()->m_currentUserId);
    MyWallStackedWidget *stack = wallElement(m_page);
    if (!stack)
        return;
    const WallIdList ids = wallIdsOf(m_page, *stack);
    if (!ids.takesKind(kMatrix))
        return;
    const CommonKeys keys = m_page.readCommonKeys(stack->element());
    for (SQLiteDB::MatrixInfo &info : matrices) {
        if (!ids.takes(kMatrix, info.id))
            continue;
        auto *matrix = new Matrix;
        matrix->m_textColor = keys.normalColor;
        matrix->setMatrixInfo(info);
        stack->addWallPage(matrix, QString());
        if (stack->pageList().size() == 1)
            m_page.slotOnWallChange(kMatrix, info.id);
    }
}

void PageWalls::takeAudioData(const QObject *sender, int status, int mute, int volume)
{
    qDebug().noquote() << "PageWidget::slotAudioData status: " << status << " mute: " << mute
                       << " volume: " << volume;
    // The elements take the values silently: a report never goes back to
    // the wall as a command.
    emit m_page.signalGetAudioSwitchData(status);
    emit m_page.signalGetAudioMuteData(mute);
    emit m_page.signalGetAudioVolumeData(volume);
    MyWallStackedWidget *view = m_page.currentWallView();
    // The labels read the current view, so a report from another sender does not refresh them.
    if (view && sender == view)
        updateAudioLabels();
}

void PageWalls::updateAudioLabels()
{
    MyWallStackedWidget *view = m_page.currentWallView();
    if (!view)
        return;
    const SQLiteDB::AudioStateInfo state = view->getCurrentAudioState();
    const QString name = boundedText(state.source_name, sizeof state.source_name);
    // The name is shown unless it is empty or reads N/A, in which case the url takes its place.
    const QString text = name.isEmpty() || name == QLatin1String("N/A")
                             ? boundedText(state.source_url, sizeof state.source_url)
                             : name;
    emit m_page.signalGetAudioStatusData(state.status, text);
}

void PageWalls::lightAudioModeButtons(int mode)
{
    emit m_page.signalGetAudioModeData(mode);
    for (const PageElementInfo &entry : m_page.elementList()) {
        auto *button = qobject_cast<FeatureButton *>(entry.widget);
        if (entry.type != int(ElementType::FeatureButton) || !button)
            continue;
        // Here the modes are matched by value, not as zero or nonzero: 0 lights 128, 1 lights 129,
        // and a mode such as 2 turns both off.
        if (button->m_featureType == 128)
            button->onSelect(mode == 0);
        else if (button->m_featureType == 129)
            button->onSelect(mode == 1);
    }
}

void PageWalls::lightFreeOpenModeButtons(int mode)
{
    lightModeButtons(m_page.elementList(), 130, 131, mode);
}

void PageWalls::lightOpenOverlayModeButtons(int mode)
{
    lightModeButtons(m_page.elementList(), 132, 133, mode);
}

void PageWalls::lightOpenWindowKvmModeButtons(int mode)
{
    lightModeButtons(m_page.elementList(), 134, 135, mode);
}

void PageWalls::openFullScreen()
{
    if (m_page.preLayoutMode() != 0) {
        showTip(PageWidget::tr("当前处于预布局模式，请先退出先"));
        return;
    }
    emit m_page.signalOpenFullScreen();
}

void PageWalls::toTopClicked(QObject *sender)
{
    auto *button = qobject_cast<ToTopButton *>(sender);
    if (!button)
        return;
    // Any nonzero value goes out as 1, so receivers see 1 or 0.
    emit m_page.signalToTop(button->m_toTop != 0 ? 1 : 0);
}

SetWindowFrame *PageWalls::setWindowFrame() const
{
    return m_setWindowFrame;
}

void PageWalls::openSetWindow()
{
    // Needs its own test: the matrix type is 0 and would pass the check for negative values below.
    if (m_page.currentWallType() == kMatrix) {
        showTip(PageWidget::tr("矩阵不支持"));
        return;
    }
    MyWallStackedWidget *view = m_page.currentWallView();
    if (m_page.currentWallId() < 0 || m_page.currentWallType() < 0 || !view)
        return;
    const MyWallStackedWidget::WindowRect window = view->getCurrentWindowRect();
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    // One of the two is enough: a selected source with no window, or a window with no source. In
    // the first case the frame gets -1 as its window id.
    if (boundedText(source.id, sizeof source.id).isEmpty() && window.id == -1) {
        showTip(PageWidget::tr("请选择信号源或者窗口"));
        return;
    }
    // The flag alone keeps a nested event loop (a box shown while the frame
    // is made) from opening a second frame.
    if (m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    // An open frame is left as it is and does not take over a newly selected window.
    if (!m_setWindowFrame) {
        auto *frame = new SetWindowFrame(&m_page);
        m_setWindowFrame = frame;
        QObject::connect(frame, &SetWindowFrame::signalExit, &m_page, &PageWidget::slotOnSetWindowDlgClose);
        QObject::connect(frame, &SetWindowFrame::signalAddWindow, &m_page, &PageWidget::slotOnAddWindow);
        frame->setWindowId(window.id);
        frame->m_winLeft = window.left;
        frame->m_winTop = window.top;
        frame->m_winWidth = window.width;
        frame->m_winHeight = window.height;
        frame->resize(m_page.targetSize());
        frame->move(0, 0);
        frame->show();
    }
    m_state.popupBusy = false;
}

void PageWalls::closeSetWindow()
{
    if (m_state.popupClosing)
        return;
    m_state.popupClosing = true;
    if (SetWindowFrame *frame = m_setWindowFrame) {
        // Cut before deletion is scheduled, so these two signals cannot reach the page in the time
        // until the event loop deletes the frame.
        QObject::disconnect(frame, &SetWindowFrame::signalExit, &m_page, &PageWidget::slotOnSetWindowDlgClose);
        QObject::disconnect(frame, &SetWindowFrame::signalAddWindow, &m_page, &PageWidget::slotOnAddWindow);
        // Deferred, since the close may be running inside the frame's own signalExit. Clearing the
        // pointer right away lets openSetWindow build a new frame without waiting for the
        // deletion.
        frame->deleteLater();
        m_setWindowFrame = nullptr;
    }
    m_state.popupClosing = false;
}
