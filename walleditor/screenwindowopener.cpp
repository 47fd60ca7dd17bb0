/*
 * Puts windows on the wall canvas along two paths. An operator's open runs its refusals first and
 * makes nothing until they have passed; then it builds the widget, appends it to the canvas's
 * window list, announces it, stores its row and selects it. Windows that already have a record
 * skip those checks and keep their recorded id, rectangle and level. Loading a stored wall sorts
 * its rows by whether their source can be used here and sends the usable ones down the second
 * path. Both paths work directly on the canvas's list, geometry and sender, so the order of steps
 * matters to later calls.
 */
#include "walleditor/screenwindowopener.h"

#include <algorithm>
#include <vector>

#include <QDebug>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/sourcetable.h"
#include "db/wallwindowtable.h"
#include "video/pushstreammanager.h"
#include "walleditor/screen.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"

ScreenWindowOpener::ScreenWindowOpener(Screen &screen) : m_screen(screen) {}

QRect ScreenWindowOpener::fitted(QRect rect, bool fromCanvas) const
{
    const Screen &s = m_screen;
    if (!fromCanvas)
        return s.alignRectToStep(rect);
    rect = s.freeOpenMode() ? s.alignRectToStep(rect) : s.alignRectToGrid(rect);
    const WallCanvasGeometry &g = s.m_geometry;
    const int edgeLeft = g.edgeLeft();
    const int edgeTop = g.edgeTop();
    const int edgeRight = g.edgeRight();
    const int edgeBottom = g.edgeBottom();
    // Cuts the rectangle to the area inside the margins, working with right and bottom as
    // exclusive edges. On a wall 1920 wide with a left margin of 10 and a right margin of 20, x 0
    // and width 1920 become x 10 and width 1890. A rectangle lying wholly in a margin comes out
    // with a zero or negative size, which open() has to test for.
    if (edgeLeft > 0 || edgeTop > 0 || edgeRight > 0 || edgeBottom > 0) {
        const int left = std::max(rect.x(), edgeLeft);
        const int top = std::max(rect.y(), edgeTop);
        const int right = std::min(rect.x() + rect.width(), g.wallWidth() - edgeRight);
        const int bottom = std::min(rect.y() + rect.height(), g.wallHeight() - edgeBottom);
        rect = QRect(left, top, right - left, bottom - top);
    }
    return rect;
}

void ScreenWindowOpener::open(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize,
                              bool fromCanvas)
{
    Screen &s = m_screen;
    if (!source)
        return;
    // The limit itself is the most windows a wall holds.
    if (s.m_winVector.size() >= s.m_maxWindowCount) {
        s.refuse(Screen::tr("开窗数量超过上限"));
        return;
    }

    // Runs before the play record is derived, so that record is built from the source as it stands
    // after the choice.
    Screen::applyStreamChoice(source);
    std::vector<SourceInfo> subSources;
    SourceInfo play = s.playRecordFor(*source, &subSources);

    rect = fitted(rect, fromCanvas);
    if (s.m_checkSourceSize == 1) {
        // The size check hands back the rectangle to use, so it has to come before the overlap and
        // capacity checks, which must judge the final one.
        QRect sized;
        if (s.checkSourceSize(rect, &sized, play, SourceSizeCheck::Opening) != SourceSizeCheck::Fits)
            return;
        rect = sized;
    }
    if (!s.m_allowOverlap) {
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (WallCanvasGeometry::overlaps(rect, item.window->m_wallRect)) {
                s.refuse(Screen::tr("禁止叠加"));
                return;
            }
        }
    }
    // Tested after fitting and sizing, because cutting at the margins can use up a rectangle that
    // was not empty when it came in.
    if (rect.width() < 1 || rect.height() < 1) {
        s.refuse(Screen::tr("窗口大小不能为空"));
        return;
    }

    // The id is not reserved: it belongs to the window only once that is appended to the list
    // below.
    const int id = s.freeWindowId();
    if (s.m_checkCapacity) {
        // The two checks answer in opposite senses: the fallback one returns nonzero for a
        // refusal, the plain one returns false.
        const bool refused = s.m_subStreamFallback ? s.checkNodeCapacityWithFallback(source, id, rect) != 0
                                                   : !s.checkNodeCapacity(*source, id, rect);
        if (refused) {
            s.refuse(Screen::tr("超过开窗能力上限"));
            return;
        }
    }

    // Nothing refuses from here on, so the widget never has to be taken back.
    auto *window = new UnitWindow(id, fieldText(source->name), &s);
    if (UIData::getInstance()->getPreviewVal(1) == 0)
        window->setPreviewEnabled(false);
    const QRect canvasRect = s.wallToCanvas(rect);
    s.connectWindow(window);
    window->setGeometry(canvasRect);
    window->m_canvasRect = canvasRect;
    window->m_wallRect = rect;
    window->setWallValues(s.m_geometry.rows(), s.m_geometry.cols(), s.m_wallInfo.unitw, s.m_wallInfo.unith,
                          s.m_geometry.wallWidth(), s.m_geometry.wallHeight());
    window->updateWinAttr();
    if (fillStream && fillStreamSize != 0) {
        qDebug() << "fill stream size:" << fillStreamSize;
        window->fillStream(fillStream, fillStreamSize);
    }
    window->show();
    if (s.m_planRunning)
        s.raisePollingMask();

    // The new window goes on top by counting up from the last item, not from a searched maximum:
    // after levels 0, 1 and 4 it gets 5, and on an empty wall 0. This relies on the last item
    // being the highest.
    const int level = s.m_winVector.isEmpty() ? 0 : s.m_winVector.last().level + 1;
    s.m_winVector.append(WindowItem{window, level});

    // The play record was built before the capacity check, which can get the source by pointer.
    // Copying the stream type again keeps what is previewed and announced in step with what is
    // stored.
    play.stream_type = source->stream_type;
    window->m_subSourceList = std::move(subSources);
    window->setSourceInfo(*source, 0);
    window->startPreview(play);
    if (play.type != Screen::kWallSourceType)
        s.m_sender->sendOpenWindow(id, rect, play, level, WallCmd::kWinTypeOperator);
    // The row takes the source itself and not the play record, so a reload derives afresh what to
    // play.
    s.saveWindow(id, rect, source, level);
    s.selectWindow(id);

    const QString url = fieldText(source->media_url);
    if (fromCanvas && UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);

    s.m_audio.followWindow(id, play);
}

// Places a window from its record and returns it, or null without a source. It neither stores a
// row nor selects the window, and sends the open command only when asked. Windows are appended in
// call order with their recorded levels, which matters because open() counts up from the last one.
UnitWindow *ScreenWindowOpener::create(const QString &title, const SQLiteDB::WindowInfo &record,
                                       const SourceInfo *source, int send)
{
    Screen &s = m_screen;
    if (!source)
        return nullptr;
    const int previewVal = UIData::getInstance()->getPreviewVal(1);
    std::vector<SourceInfo> subSources;
    const SourceInfo play = s.playRecordFor(*source, &subSources);

    const QRect wallRect(record.left, record.top, record.width, record.height);
    const QRect canvasRect = s.wallToCanvas(wallRect);
    auto *window = new UnitWindow(record.id, title, &s);
    if (previewVal == 0 && window->m_previewEnabled)
        window->setPreviewEnabled(false);
    s.connectWindow(window);

    window->setGeometry(canvasRect);
    window->m_zoomState = 0;
    window->m_canvasRect = canvasRect;
    window->m_wallRect = wallRect;
    window->updateWinAttr();
    window->setWallValues(s.m_geometry.rows(), s.m_geometry.cols(), s.m_wallInfo.unitw, s.m_wallInfo.unith,
                          s.m_geometry.wallWidth(), s.m_geometry.wallHeight());
    window->show();

    s.m_winVector.append(WindowItem{window, record.level});
    window->m_subSourceList = std::move(subSources);
    window->setSourceInfo(*source, 1);
    window->startPreview(play);
    if (s.m_planRunning)
        s.raisePollingMask();

    if (send)
        s.m_sender->sendOpenWindow(record.id, wallRect, play, record.level, WallCmd::kWinTypeRestore);
    return window;
}

void ScreenWindowOpener::openStored()
{
    Screen &s = m_screen;
    const int wallId = s.m_wallID;
    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::WallWindowTable windowTable;
    windowTable.Get_Windows(wallId, rows);

    // Maps a source id to its index in the list; when an id occurs twice the first one wins.
    QHash<QString, int> known;
    const QList<SourceInfo> sources = s.sourceList();
    for (int i = 0; i < sources.size(); ++i) {
        const QString id = fieldText(sources.at(i).id);
        if (!known.contains(id))
            known.insert(id, i);
    }
    // A row stays unless its source is gone from the database: a source that
    // this user may not use is someone else's window on the shared wall.
    QVector<SQLiteDB::WindowInfo> kept;
    QVector<QPair<int, int>> toOpen; // (index in kept, index in sources)
    SQLiteDB::SourceTable sourceTable;
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        const auto it = known.constFind(fieldText(row.source_id));
        if (it != known.constEnd()) {
            // Noted before the append, so the size is the index the row is about to get. Indices
            // stay valid while the list grows, where pointers would not.
            toOpen.append({kept.size(), it.value()});
            kept.append(row);
            continue;
        }
        bool stored = true;
        const int rc = sourceTable.hasSource(row.source_id, &stored);
        // Both conditions are needed: a lookup that failed says nothing about the source, and
        // deleting on it would lose a valid window.
        if (rc == SQLiteDB::kOk && !stored) {
            qInfo() << "wall" << wallId << "window" << row.id << "removed: its source" << fieldText(row.source_id)
                    << "no longer exists";
            windowTable.Delete_Window(row.id, wallId);
            continue;
        }
        qInfo() << "wall" << wallId << "window" << row.id << "not shown: source" << fieldText(row.source_id)
                << (rc == SQLiteDB::kOk ? "is not this user's" : "could not be looked up");
        kept.append(row);
    }
    {
        // The windows show without waiting for their commands: those go out
        // on the next turn of the event loop, ahead of anything sent later.
        const WallCommandSender::Hold hold(s.m_sender);
        // Gets all kept rows, including those not shown here, so that windows of other users'
        // sources are part of the check.
        s.sendWindowCheck(kept);
        for (const QPair<int, int> &open : qAsConst(toOpen)) {
            const SQLiteDB::WindowInfo &row = kept.at(open.first);
            // A copy, because the stream type belongs to the window: two rows may show one source
            // with different streams.
            SourceInfo source = sources.at(open.second);
            source.stream_type = row.stream_type;
            create(fieldText(source.name), row, &source, 1);
        }
    }

    s.loadAudioState(true);
    // create() leaves the load counts alone, so they are worked out once here for all the windows.
    if (s.m_checkCapacity)
        s.m_capacity.recount();
}
