#pragma once

class QWidget;

// Who runs the source page's three creation dialogs (polling, wall and
// graphics-card splicing sources); each answers whether the dialog stored a
// change, so that the page rebuilds its tree only then. Tests put their own
// in place.
class SourceDialogOpeners
{
public:
    virtual ~SourceDialogOpeners() = default;

    virtual bool runPlanSourceDialog(QWidget *parent);
    virtual bool runWallSourceDialog(QWidget *parent);
    virtual bool runSplicingSourceDialog(QWidget *parent);
};
