/*
 * Lists the scenes of one wall in a table and turns clicks and buttons into signals.
 * onScreenChange selects the wall and onUpdateScene reads the same wall again; both load m_scenes
 * and then rebuild the table from it. The scene id in a signal is read back from the text in
 * column 0 of the current row, so that column must keep holding the plain number.
 */
#include "scenes/sceneswidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QTableWidgetItem>

#include "app/utf8text.h"
#include "db/matrixscenetable.h"
#include "db/wallscenetable.h"

#include "ui_sceneswidget.h"

namespace {
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

ScenesWidget::ScenesWidget(QWidget *parent) : QWidget(parent), ui(new Ui::ScenesWidget)
{
    ui->setupUi(this);
    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("编号"), tr("名称")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(table, &QTableWidget::itemClicked, this, &ScenesWidget::onSinglClicked);
    connect(table, &QTableWidget::itemDoubleClicked, this, &ScenesWidget::onDoubleClicked);
    connect(ui->callSceneBtn, &QPushButton::clicked, this, &ScenesWidget::onCallSceneBtnClicked);
    connect(ui->addBtn, &QPushButton::clicked, this, &ScenesWidget::onAddBtnClicked);
}

ScenesWidget::~ScenesWidget()
{
    delete ui;
}

void ScenesWidget::onScreenChange(int wallType, int wallID)
{
    m_wallType = wallType;
    m_wallId = wallID;
    loadScenes();
    fillTable();
}

void ScenesWidget::onUpdateScene()
{
    loadScenes();
    fillTable();
}

void ScenesWidget::loadScenes()
{
    // Type 1 reads the wall scenes; other values, including the initial -1, read the matrix
    // scenes.
    if (m_wallType == 1)
        SQLiteDB::WallSceneTable().Get_SceneInfo(m_wallId, m_scenes);
    else
        SQLiteDB::MatrixSceneTable().Get_SceneInfo(m_wallId, m_scenes);
}

void ScenesWidget::fillTable()
{
    QTableWidget *table = ui->tableWidget;
    table->clearContents();
    // Dropping the rows also drops the current row and the hiding done by onSearch, so a rebuilt
    // table shows all its scenes.
    table->setRowCount(0);
    for (const SQLiteDB::SceneInfo &scene : qAsConst(m_scenes)) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, readOnlyItem(QString::number(scene.id)));
        table->setItem(row, 1, readOnlyItem(fieldText(scene.name)));
    }
}

void ScenesWidget::onSearch(const QString &text)
{
    qDebug() << "ScenesWidget::onSearch " << text;
    QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Empty text matches at once and shows the row again. Otherwise the column loop stops at
        // the first hit: "12" keeps scene 112 as well as a name containing 12.
        bool match = text.isEmpty();
        for (int col = 0; !match && col < table->columnCount(); ++col) {
            const QTableWidgetItem *item = table->item(row, col);
            match = item && item->text().contains(text, Qt::CaseInsensitive);
        }
        table->setRowHidden(row, !match);
    }
}

int ScenesWidget::currentSceneId(bool *ok) const
{
    const QTableWidget *table = ui->tableWidget;
    // currentRow is -1 while no cell is current; the result is then -1 with *ok false. The ok
    // pointer must not be null.
    const QTableWidgetItem *item = table->currentRow() < 0 ? nullptr : table->item(table->currentRow(), 0);
    *ok = item != nullptr;
    return item ? item->text().toInt() : -1;
}

void ScenesWidget::onSinglClicked(QTableWidgetItem *item)
{
    Q_UNUSED(item)
    bool ok = false;
    // Read from the current row and not from the clicked item, so a click on the name announces
    // the same id as one on the number.
    const int sceneId = currentSceneId(&ok);
    if (ok)
        emit signalScenePrevewShow(m_wallId, sceneId);
}

void ScenesWidget::onDoubleClicked(QTableWidgetItem *item)
{
    Q_UNUSED(item)
}

void ScenesWidget::onCallSceneBtnClicked()
{
    bool ok = false;
    const int sceneId = currentSceneId(&ok);
    if (!ok)
        return;
    qDebug() << "call scene id-----------> " << sceneId;
    emit signalCallScene(sceneId);
}

void ScenesWidget::onAddBtnClicked()
{
    // Needs no selected scene; the wall id is -1 until onScreenChange has run.
    emit signalAddScenes(m_wallId);
}
