/*
 * Shows one stored source in a modeless set of labels: the record is looked up by id,
 * SourceProperties turns it into display texts, and the labels take those texts by row number.
 */
#include "sources/sourceinfodlg.h"

#include <cstring>

#include <QLabel>

#include "db/sourceinfo.h"
#include "db/sourcetable.h"
#include "sources/sourceproperties.h"
#include "ui_sourceinfodlg.h"

SourceInfoDlg::SourceInfoDlg(QWidget *parent) : QDialog(parent), ui(new Ui::SourceInfoDlg)
{
    ui->setupUi(this);
}

SourceInfoDlg::~SourceInfoDlg()
{
    delete ui;
}

void SourceInfoDlg::loadSourceInfo(const char *id)
{
    SourceInfo info;
    // Zeroed so that a null id, or a lookup that writes nothing, is formatted from an empty record
    // rather than from stack contents.
    std::memset(&info, 0, sizeof info);
    if (id)
        SQLiteDB::SourceTable().getOne(id, &info);
    const SourceProperties p = SourceProperties::fromSource(info);
    // Position is the only link between label and text, so this list must keep the row order of
    // SourceProperties.
    QLabel *const values[SourceProperties::RowCount] = {
        ui->nameLabel_2,    ui->ipLabel_2,         ui->widthLabel_2,   ui->heightLabel_2,
        ui->fpsLabel_2,     ui->substreamWidthLabel_2, ui->substreamHeightLabel_2, ui->urlLabel_2,
        ui->suburlLabel_2,  ui->rtspLabel_0_1,     ui->rtspLabel_1_1,  ui->rtspLabel_2_1,
        ui->mainCastLabel_2, ui->subCastLabel_2,   ui->mainCastTranLabel_2, ui->subCastTranLabel_2,
    };
    for (int row = 0; row < SourceProperties::RowCount; ++row) {
        values[row]->setTextFormat(Qt::PlainText);
        values[row]->setText(p.values.at(row));
        // Long addresses may not fit: the whole text is in the tip.
        values[row]->setToolTip(p.values.at(row));
    }
    // Captions and values are switched together, so no caption stands without its address.
    for (QLabel *l : {ui->rtspLabel_0, ui->rtspLabel_0_1, ui->rtspLabel_1, ui->rtspLabel_1_1, ui->rtspLabel_2,
                      ui->rtspLabel_2_1})
        l->setVisible(p.rtspRowsShown);
}
