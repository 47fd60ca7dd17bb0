/*
 * Hosts the editor widget in a dialog that opens at 1100 by 640 and passes on its changed flag.
 */
#include "scenes/sourceplandlg.h"

#include "scenes/sourceplanwidget.h"

#include "ui_sourceplandlg.h"

SourcePlanDlg::SourcePlanDlg(QWidget *parent) : QDialog(parent), ui(new Ui::SourcePlanDlg)
{
    ui->setupUi(this);
    resize(1100, 640);
}

SourcePlanDlg::~SourcePlanDlg()
{
    delete ui;
}

bool SourcePlanDlg::isDataChanged() const
{
    return ui->widget->isDataChanged();
}
