/*
 * Brings the canvas's windows into line with the stored window rows and passes scene commands to
 * the sender. A scene call tells the nodes, recalls the scene in the database and then refreshes
 * from the rows. The refresh compares a snapshot of the shown windows with those rows and applies
 * the difference in a fixed order: changes, new windows, removals, sorting and stacking. Polled
 * sub sources touch only the previews.
 */
#include "walleditor/screenscenes.h"

#include <algorithm>

#include <QDebug>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/wallscenetable.h"
#include "db/wallwindowtable.h"
#include "walleditor/scenerefreshplan.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"

ScreenScenes::ScreenScenes(Screen &screen) : m_screen(screen) {}

void ScreenScenes::call(int sceneId)
{
    const int wallId = m_screen.m_wallInfo.id;
    if (SQLiteDB::WallSceneTable().CheckSceneExist(wallId, sceneId) != SQLiteDB::kOk)
        return;
    qDebug() << "onCallScene 1";
    // From here on each way out must reach end() below, or the guard would stay taken; the scene
    // check above can still return freely.
    if (!m_guard.tryBegin()) {
        GlobalData::getInstance()->notify(Screen::tr("提示"), Screen::tr("操作过快"), 1, 1000);
        return;
    }
    m_screen.m_sender->sendCallScene(sceneId);
    // This has to come before refreshWindows, which would otherwise read the rows as they were
    // before the call.
    SQLiteDB::WallSceneTable().Call_Scene(wallId, sceneId, 0);
    qDebug() << "onCallScene 2";
    refreshWindows();
    qDebug() << "onCallScene 3";
    m_screen.refreshSceneAudio();
    qDebug() << "onCallScene 4";
    m_guard.end();
}

// True means the canvas was brought up to the rows; false means it was left as it was, because the
// windows are not loaded yet or the rows could not be read.
bool ScreenScenes::refreshWindows()
{
    Screen &s = m_screen;
    if (!s.m_windowsLoaded)
        return false;
    QVector<SQLiteDB::WindowInfo> rows;
    // Rows that cannot be read are no scene without windows: the canvas
    // stays as it is rather than closing every window.
    if (SQLiteDB::WallWindowTable().readWindows(s.m_wallInfo.id, rows) != SQLiteDB::kOk) {
        qWarning() << "wall" << s.m_wallID << "windows not read: the canvas stays as it is";
        return false;
    }
    qDebug() << "refreshSceneWindow 1";

    // The snapshot has the order of m_winVector, so the plan's indices of shown windows are also
    // indices into that vector.
    QVector<SceneRefreshPlan::Shown> shown;
    shown.reserve(s.m_winVector.size());
    for (const WindowItem &item : qAsConst(s.m_winVector)) {
        const UnitWindow *w = item.window;
        SceneRefreshPlan::Shown one;
        one.id = w->m_winId;
        one.wallRect = w->m_wallRect;
        one.sourceId = fieldText(w->m_sourceInfo.id);
        one.stream = w->m_sourceInfo.stream_type;
        one.level = item.level;
        shown.append(one);
    }
    const SceneRefreshPlan plan = SceneRefreshPlan::compute(shown, rows);

    // Lives until the function returns, so the commands sent below all fall within it.
    const WallCommandSender::Batch batch(s.m_sender);
    for (const SceneRefreshPlan::Change &change : plan.changes) {
        // The reference and the plan's later indices need the vector's order unchanged, so a new
        // level is only noted here and the sorting waits.
        WindowItem &item = s.m_winVector[change.shown];
        UnitWindow *window = item.window;
        const SQLiteDB::WindowInfo &row = rows.at(change.row);
        if (change.moved)
            s.placeWindowAt(window, SceneRefreshPlan::rectOf(row), false);
        SourceInfo source;
        if (change.sourceChanged && s.findSource(fieldText(row.source_id), &source)) {
            source.stream_type = row.stream_type;
            const SourceInfo play = s.showSourceOn(window, source);
            // The nodes know the polling source only by what it plays now.
            if (source.type == Screen::kPollingSourceType && !window->m_subSourceList.empty())
                s.m_sender->sendOpenWindow(window->m_winId, window->m_wallRect, play, row.level,
                                           WallCmd::kWinTypeOperator);
        }
        if (change.levelChanged)
            item.level = row.level;
    }
    qDebug() << "refreshSceneWindow 2";

    for (int r : plan.toCreate) {
        const SQLiteDB::WindowInfo &row = rows.at(r);
        SourceInfo source;
        if (!s.findSource(fieldText(row.source_id), &source))
            continue;
        if (s.m_winVector.size() >= s.m_maxWindowCount) {
            qWarning() << "wall" << s.m_wallID << "window" << row.id << "not shown: the canvas holds"
                       << s.m_maxWindowCount;
            continue;
        }
        source.stream_type = row.stream_type;
        s.createWindow(fieldText(source.name), row, &source, 0);
    }
    qDebug() << "refreshSceneWindow 3";

    // Created windows were appended: the indices of the shown ones hold.
    for (int i = plan.toRemove.size() - 1; i >= 0; --i)
        s.removeWindowAt(plan.toRemove.at(i));
    // Sorting earlier would make the plan's removal indices point at other windows. The stable
    // sort keeps windows of equal level in their present order.
    std::stable_sort(s.m_winVector.begin(), s.m_winVector.end(),
                     [](const WindowItem &a, const WindowItem &b) { return a.level < b.level; });
    if (plan.restack) {
        // Windows from restackLevel up are raised from the bottom one to the top one, so the last
        // raised ends on top; those below keep their places.
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (item.level >= plan.restackLevel)
                item.window->raise();
        }
    }
    qDebug() << "refreshSceneWindow 4";

    // The steps above do not adjust the loads one by one, so they are counted again as a whole
    // once the set of windows is final.
    if (s.m_checkCapacity)
        s.m_capacity.recount();
    return true;
}

void ScreenScenes::pushAll()
{
    // A push already on its way carries the scenes as they were read then.
    if (!m_screen.m_sender->pushAllScenes())
        qInfo() << "wall" << m_screen.m_wallID << "scenes are being pushed already";
}

void ScreenScenes::pushFinished(bool readsOk)
{
    GlobalData::getInstance()->showInformation(Screen::tr("提示"), readsOk ? Screen::tr("设置成功")
                                                                           : Screen::tr("设置失败"),
                                               Notifier::Ok);
}

void ScreenScenes::save(int sceneId)
{
    m_screen.m_sender->sendSaveScene(m_screen.m_wallInfo.id, sceneId);
}

void ScreenScenes::remove(int sceneId)
{
    m_screen.m_sender->sendDeleteScene(sceneId);
}

void ScreenScenes::showPolledSource(const QString &pollingSourceId, const QString &subSourceId)
{
    // Several windows may show the same polling source, so the loop goes on after a match.
    for (const WindowItem &item : qAsConst(m_screen.m_winVector)) {
        UnitWindow *w = item.window;
        if (w->m_sourceInfo.type != Screen::kPollingSourceType || fieldText(w->m_sourceInfo.id) != pollingSourceId)
            continue;
        // A preview already on this sub source is not updated again.
        if (fieldText(w->m_previewSource.id) == subSourceId)
            continue;
        // A sub source missing from the window's own list leaves the preview as it is.
        for (const SourceInfo &sub : w->m_subSourceList) {
            if (fieldText(sub.id) == subSourceId) {
                w->updatePreviewStream(sub);
                break;
            }
        }
    }
}
