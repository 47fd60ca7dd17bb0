#include "sources/sourcedialogopeners.h"

#include "sources/wallsourcedlg.h"
#include "wallnodes/addgraphicssourcedlg.h"

// The polling-source dialog is not part of this build yet: once it is, it
// runs here (constructed with the parent, exec(), its isDataChanged()) and
// hasPlanSourceDialog answers true.
bool SourceDialogOpeners::hasPlanSourceDialog() const
{
    return false;
}

bool SourceDialogOpeners::runPlanSourceDialog(QWidget *parent)
{
    Q_UNUSED(parent)
    return false;
}

bool SourceDialogOpeners::runWallSourceDialog(QWidget *parent)
{
    WallSourceDlg dialog(parent);
    dialog.exec();
    return dialog.changed;
}

bool SourceDialogOpeners::runSplicingSourceDialog(QWidget *parent)
{
    AddGraphicsSourceDlg dialog(parent);
    dialog.exec();
    return dialog.sourceAdded;
}
