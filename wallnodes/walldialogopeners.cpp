/*
 * Runs the dialogs as local objects: each function builds one, hands it its data, blocks in exec()
 * and destroys it on return. Functions that take a DataChanged go through runReporting, which
 * links the dialog's signalDataChange to the caller. The stream delay instead answers through its
 * return value and an out parameter, and the overlay and splicing dialogs report nothing back.
 * Fields of a wall record are read before exec() starts, not after, so `changed` may reload the
 * caller's wall list while the dialog is open.
 */
#include "wallnodes/walldialogopeners.h"

#include "overlays/wallbackgrounddlg.h"
#include "overlays/wallosddlg.h"
#include "overlays/walltablelogodlg.h"
#include "wallnodes/bindgraphicssplicingdlg.h"
#include "wallnodes/bindirregularnodedlg.h"
#include "wallnodes/bindnodedlg.h"
#include "wallnodes/bindwallaudionodedlg.h"
#include "wallnodes/changeirregularwalllayoutdlg.h"
#include "wallnodes/changeirregularwallusersyncdlg.h"
#include "wallnodes/changewalllayoutdlg.h"
#include "wallnodes/changewallusersyncdlg.h"
#include "wallnodes/wallsyncdlg.h"

namespace {

// Runs the dialog with its data-change reports forwarded for the run only.
template <typename Dialog>
void runReporting(Dialog &dialog, const WallDialogOpeners::DataChanged &changed)
{
    // The lambda keeps its own copy of the callback. The test inside lets callers pass an empty
    // one, which would otherwise throw std::bad_function_call when called.
    const QMetaObject::Connection link = QObject::connect(&dialog, &Dialog::signalDataChange, [changed] {
        if (changed)
            changed();
    });
    dialog.exec();
    // Cut before the caller's dialog object is destroyed, so nothing emitted during its teardown
    // reaches `changed`.
    QObject::disconnect(link);
}

} // namespace

WallDialogOpeners::~WallDialogOpeners() = default;

void WallDialogOpeners::openBindNodes(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    BindNodeDlg dialog;
    dialog.loadWall(wall.id, wall.node_type);
    dialog.initGrid(wall.rows, wall.cols, wall.unitw, wall.unith);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openBindIrregularNodes(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    BindIrregularNodeDlg dialog;
    dialog.loadWall(wall.id, wall.node_type);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openWallLayout(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    ChangeWallLayoutDlg dialog;
    dialog.setWallId(wall.id);
    dialog.initWall(wall.rows, wall.cols, wall.unitw, wall.unith);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openIrregularWallLayout(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    ChangeIrregularWallLayoutDlg dialog;
    dialog.setWallId(wall.id);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openOutputTiming(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    ChangeWallUserSyncDlg dialog;
    dialog.setWallId(wall.id);
    dialog.setFrameRate(wall.hz);
    dialog.initWall(wall.rows, wall.cols, wall.unitw, wall.unith);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openIrregularOutputTiming(const SQLiteDB::WallInfo &wall, const DataChanged &changed)
{
    ChangeIrregularWallUserSyncDlg dialog;
    dialog.setWallId(wall.id);
    dialog.setFrameRate(wall.hz);
    runReporting(dialog, changed);
}

void WallDialogOpeners::openAudioNodes(int wallId, const DataChanged &changed)
{
    BindWallAudioNodeDlg dialog(wallId);
    runReporting(dialog, changed);
}

bool WallDialogOpeners::openStreamDelay(QWidget *parent, int wallId, int level, int *accepted)
{
    // The parent has to outlive exec(): a QObject deletes its children, and this child is a local
    // object.
    WallSyncDlg dialog(wallId, parent);
    dialog.setLevel(level);
    // Closing or cancelling leaves *accepted untouched, so the caller's old level survives. A null
    // `accepted` is allowed and merely drops the level.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (accepted)
        *accepted = dialog.level();
    return true;
}

void WallDialogOpeners::openSubtitles(QWidget *parent, int wallType, int wallId, const QString &ip)
{
    WallOsdDlg dialog(parent);
    dialog.setData(wallType, wallId, ip);
    dialog.exec();
}

void WallDialogOpeners::openBanners(QWidget *parent, int wallType, int wallId, const QString &ip)
{
    WallTableLogoDlg dialog(parent);
    dialog.setData(wallType, wallId, ip);
    dialog.exec();
}

void WallDialogOpeners::openBackground(QWidget *parent, int wallType, int wallId, const QString &ip)
{
    WallBackgroundDlg dialog(parent);
    dialog.setData(wallType, wallId, ip);
    dialog.exec();
}

// Keyed by the source alone: no wall id, parent or callback is involved.
void WallDialogOpeners::openSplicingBinding(const QString &sourceId)
{
    BindGraphicsSplicingDlg dialog;
    dialog.setSourceId(sourceId);
    dialog.exec();
}
