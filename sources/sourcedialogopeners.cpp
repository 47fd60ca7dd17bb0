/*
 * Each function runs one modal dialog on the stack and ignores the code exec() returns: the answer
 * is a flag read from the dialog before it is destroyed.
 */
#include "sources/sourcedialogopeners.h"

#include "scenes/sourceplandlg.h"
#include "sources/wallsourcedlg.h"
#include "wallnodes/addgraphicssourcedlg.h"

bool SourceDialogOpeners::runPlanSourceDialog(QWidget *parent)
{
    SourcePlanDlg dialog(parent);
    dialog.exec();
    return dialog.isDataChanged();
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
