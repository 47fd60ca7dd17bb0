/*
 * Lists scenes in a read-only table and sends the chosen one out through signalCallScene.
 * setScenes writes each id as text into column 0, and the call button reads it back from there, so
 * that cell is the one link between a row and its scene.
 */
#include "scenes/callscenedlg.h"

#include <QDebug>
#include <QHeaderView>

#include "app/utf8text.h"

#include "ui_callscenedlg.h"

CallSceneDlg::CallSceneDlg(QWidget *parent) : QDialog(parent), ui(new Ui::CallSceneDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("调用场景"));
    ui->tableWidget->setColumnCount(2);
    ui->tableWidget->setHorizontalHeaderLabels({tr("编号"), tr("名称")});
    ui->tableWidget->horizontalHeader()->setStretchLastSection(true);
    ui->tableWidget->verticalHeader()->hide();
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->tableWidget, &QTableWidget::itemDoubleClicked, this, &CallSceneDlg::onDoubleClicked);
    connect(ui->callSceneBtn, &QPushButton::clicked, this, &CallSceneDlg::onCallSceneBtnClicked);
}

CallSceneDlg::~CallSceneDlg()
{
    delete ui;
}

// Replaces the whole list, so a second call leaves no rows of an earlier wall; an empty vector
// leaves an empty table.
void CallSceneDlg::setScenes(const QVector<SQLiteDB::SceneInfo> &scenes)
{
    ui->tableWidget->setRowCount(0);
    for (const SQLiteDB::SceneInfo &scene : scenes) {
        const int row = ui->tableWidget->rowCount();
        ui->tableWidget->insertRow(row);
        ui->tableWidget->setItem(row, 0, new QTableWidgetItem(QString::number(scene.id)));
        ui->tableWidget->setItem(row, 1, new QTableWidgetItem(fieldText(scene.name)));
    }
}

void CallSceneDlg::onCallSceneBtnClicked()
{
    // With no row chosen currentRow() is -1 and item() returns null, so pressing the button then
    // announces nothing.
    const QTableWidgetItem *item = ui->tableWidget->item(ui->tableWidget->currentRow(), 0);
    if (!item)
        return;
    // The flag tells a real id 0 from text that is no number, for which toInt() also returns 0.
    bool ok = false;
    const int id = item->text().toInt(&ok);
    if (!ok)
        return;
    qDebug() << "call scene id-----------> " << id;
    emit signalCallScene(id);
}

void CallSceneDlg::onDoubleClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QTableWidgetItem *idItem = ui->tableWidget->item(ui->tableWidget->currentRow(), 0);
    qDebug() << "call scene id " << (idItem ? idItem->text().toInt() : -1);
}
