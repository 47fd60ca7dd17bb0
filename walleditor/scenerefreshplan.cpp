/*
 * Compares the windows on screen with the stored rows by id and sorts the differences into
 * creations, changes and removals. The plan holds indices into the two input vectors, so both must
 * stay unchanged while it is used.
 */
#include "walleditor/scenerefreshplan.h"

#include <QHash>
#include <QSet>

#include "app/utf8text.h"

SceneRefreshPlan SceneRefreshPlan::compute(const QVector<Shown> &shown, const QVector<SQLiteDB::WindowInfo> &rows)
{
    SceneRefreshPlan plan;
    QHash<int, int> firstShown;
    firstShown.reserve(shown.size());
    // Walking backwards lets the lowest index overwrite later ones, so the first of several shown
    // windows with one id is matched.
    for (int i = shown.size() - 1; i >= 0; --i)
        firstShown.insert(shown.at(i).id, i);

    QSet<int> rowIds;
    rowIds.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const SQLiteDB::WindowInfo &row = rows.at(r);
        rowIds.insert(row.id);
        const auto it = firstShown.constFind(row.id);
        if (it == firstShown.constEnd()) {
            plan.toCreate.append(r);
            continue;
        }
        const Shown &window = shown.at(it.value());
        Change change;
        change.shown = it.value();
        change.row = r;
        change.moved = rectOf(row) != window.wallRect;
        const QString sourceId = fieldText(row.source_id);
        change.sourceChanged = sourceId != window.sourceId || row.stream_type != window.stream;
        change.levelChanged = row.level != window.level;
        // The first changed row in row order sets the restack level; later ones only record their
        // own change.
        if (change.levelChanged && !plan.restack) {
            plan.restack = true;
            plan.restackLevel = row.level;
        }
        if (change.moved || change.sourceChanged || change.levelChanged)
            plan.changes.append(change);
    }
    for (int i = 0; i < shown.size(); ++i) {
        if (!rowIds.contains(shown.at(i).id))
            plan.toRemove.append(i);
    }
    return plan;
}
