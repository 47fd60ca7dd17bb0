/*
 * Edits the list of matrices through a MatrixManagementController: the fields are checked, turned
 * into a MatrixInfo and handed over, and the icon list changes only after the store succeeded. An
 * entry carries just the matrix ID besides its name and icon; other values are looked up in the
 * controller by that ID. onAdd and onUpdate work from the fields, while onDelete, onBind and
 * onSetBackImage work from the current entry, so the two groups can act on different matrices.
 * Check results pass through tell, which shows the message and says whether to go on.
 */
#include "matrix/genmatrixwalldlg.h"

#include <QComboBox>
#include <QIcon>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "matrix/addmatrixnodedlg.h"
#include "matrix/matrixadminicons.h"
#include "overlays/matrixbackgrounddlg.h"
#include "ui_genmatrixwalldlg.h"

GenMatrixWallDlg::GenMatrixWallDlg(QWidget *parent) : QDialog(parent), ui(new Ui::GenMatrixWallDlg)
{
    initMatrixAdminIcons();
    ui->setupUi(this);
    setWindowTitle(tr("管理矩阵"));
    ui->comboBox->addItem(tr("同步开启音视频"), 0);
    ui->comboBox->addItem(tr("只开视频"), 1);
    // The item data is the stored protocol number, which differs from the index: 255 sits at index
    // 2. onItemClicked has to map it back the same way.
    ui->comboBox_2->addItem(tr("udp组播"), 0);
    ui->comboBox_2->addItem(tr("tcp"), 1);
    ui->comboBox_2->addItem(tr("自动协议"), 255);
    // A validator still lets an unfinished text, such as an empty field, stand; checkId therefore
    // runs when a matrix is added or updated.
    ui->matrixID->setValidator(new QIntValidator(0, 255, ui->matrixID));
    ui->matrixRow->setText(QStringLiteral("3"));
    ui->matrixCol->setText(QStringLiteral("3"));
    // The view mode resets movement and dragging: set them after it.
    QListWidget *list = ui->listWidget;
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(80, 80));
    list->setFlow(QListView::LeftToRight);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSpacing(10);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(true);
    // Entries can be dragged from the list, but it accepts no drops.
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->setDefaultDropAction(Qt::MoveAction);
    // The default opener; setBackgroundOpener may replace it later. The dialog lives only for the
    // one call.
    m_openBackground = [](int matrixId) {
        MatrixBackgroundDlg dlg(matrixId, nullptr);
        dlg.exec();
    };
    m_matrices.load();
    for (const SQLiteDB::MatrixInfo &m : m_matrices.matrices())
        addMatrixItem(m);
    // Gives delete, bind and background an entry to work on at once. setCurrentRow emits no
    // itemClicked, so the fields keep their defaults until an icon is clicked.
    if (ui->listWidget->count() > 0)
        ui->listWidget->setCurrentRow(0);
    connect(ui->addBtn, &QPushButton::clicked, this, &GenMatrixWallDlg::onAdd);
    connect(ui->updateBtn, &QPushButton::clicked, this, &GenMatrixWallDlg::onUpdate);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &GenMatrixWallDlg::onDelete);
    connect(ui->addNodeBtn, &QPushButton::clicked, this, &GenMatrixWallDlg::onBind);
    connect(ui->backgroundBtn, &QPushButton::clicked, this, &GenMatrixWallDlg::onSetBackImage);
    connect(ui->listWidget, &QListWidget::itemClicked, this, &GenMatrixWallDlg::onItemClicked);
}

GenMatrixWallDlg::~GenMatrixWallDlg()
{
    delete ui;
}

QListWidget *GenMatrixWallDlg::listWidget() const
{
    return ui->listWidget;
}

QString GenMatrixWallDlg::defaultPlaceName() const
{
    return tr("场所") + QStringLiteral("_1");
}

// The combo boxes contribute their item data, not their index. Callers run checkId on the ID text
// beforehand.
SQLiteDB::MatrixInfo GenMatrixWallDlg::fromFields() const
{
    return MatrixManagementController::fromFields(ui->matrixID->text(), ui->matrixName->text(), ui->matrixRow->text(),
                                                  ui->matrixCol->text(), ui->comboBox->currentData().toInt(),
                                                  ui->comboBox_2->currentData().toInt());
}

// The switch has no default, so a new Check value needs its own case; without one it would show an
// empty message and still return false.
bool GenMatrixWallDlg::tell(MatrixManagementController::Check check)
{
    using Check = MatrixManagementController::Check;
    QString text;
    switch (check) {
    case Check::Ok:
        return true;
    case Check::NameTooLong:
        text = tr("名字长度过长!");
        break;
    case Check::NameEmpty:
        text = tr("名字为空!");
        break;
    case Check::RowsColsBelowOne:
        text = tr("矩阵显示行列不能为0!");
        break;
    case Check::RowsColsAboveThree:
        text = tr("矩阵显示行列大于3!");
        break;
    case Check::IdOrNameTaken:
        text = tr("矩阵ID或名字和已存在的矩阵有冲突！");
        break;
    case Check::NameTaken:
        text = tr("矩阵名字和已存在的矩阵有冲突！");
        break;
    case Check::IdEmpty:
        text = tr("矩阵ID不能为空!");
        break;
    case Check::IdOutOfRange:
        text = tr("矩阵ID必须是0到255之间的整数!");
        break;
    }
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
    return false;
}

void GenMatrixWallDlg::addMatrixItem(const SQLiteDB::MatrixInfo &matrix)
{
    auto *item = new QListWidgetItem(QIcon(QStringLiteral(":/Resources/img/icon/matrix.png")), fieldText(matrix.name));
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(Qt::transparent);
    // This ID is the entry's only link to its matrix; onUpdate changes the text and leaves it
    // alone.
    item->setData(kMatrixIdRole, matrix.id);
    ui->listWidget->addItem(item);
}

void GenMatrixWallDlg::onAdd()
{
    // The ID is checked as text, since an empty field can no longer be told apart once it has
    // become an integer in the record.
    if (!tell(MatrixManagementController::checkId(ui->matrixID->text())))
        return;
    const SQLiteDB::MatrixInfo matrix = fromFields();
    if (!tell(m_matrices.checkAdd(ui->matrixName->text(), matrix)))
        return;
    // The entry is added only when the matrix was stored, and the current selection is not moved
    // to it.
    if (m_matrices.addMatrix(matrix, defaultPlaceName(), UIData::getInstance()->m_currentUserId))
        addMatrixItem(matrix);
    else
        GlobalData::getInstance()->showInformation(tr("提示"), tr("保存失败"), Notifier::Ok);
}

void GenMatrixWallDlg::onUpdate()
{
    GlobalData *g = GlobalData::getInstance();
    // No is the default button, and any answer but Yes leaves everything as it is.
    if (g->showMessageBox(tr("提示"), tr("此操作将会更新矩阵信息,是否继续?"), Notifier::Yes | Notifier::No,
                          Notifier::No)
        != Notifier::Yes)
        return;
    if (!tell(MatrixManagementController::checkId(ui->matrixID->text())))
        return;
    const SQLiteDB::MatrixInfo matrix = fromFields();
    if (!tell(m_matrices.checkUpdate(ui->matrixName->text(), matrix)))
        return;
    const MatrixManagementController::Update result =
        m_matrices.update(matrix, defaultPlaceName(), UIData::getInstance()->m_currentUserId);
    // Three outcomes are told apart: NotStored reports failure and keeps the old name, Updated
    // renames the entry and reports success, and any other result renames it without a message.
    if (result == MatrixManagementController::Update::NotStored) {
        g->showInformation(tr("提示"), tr("更新失败"), Notifier::Ok);
        return;
    }
    // The entry shows the name only once it is stored.
    for (int i = 0; i < ui->listWidget->count(); ++i) {
        QListWidgetItem *item = ui->listWidget->item(i);
        // Matched by the ID in the field, which need not be that of the current entry.
        if (item->data(kMatrixIdRole).toInt() == matrix.id) {
            item->setText(fieldText(matrix.name));
            break;
        }
    }
    if (result == MatrixManagementController::Update::Updated)
        g->showInformation(tr("提示"), tr("更新成功"), Notifier::Ok);
}

void GenMatrixWallDlg::onDelete()
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    if (GlobalData::getInstance()->showMessageBox(tr("提示"), tr("确定删除吗?"), Notifier::Yes | Notifier::No,
                                                  Notifier::No)
        != Notifier::Yes)
        return;
    // The ID has to be read from the entry before the entry is deleted below.
    const int id = item->data(kMatrixIdRole).toInt();
    if (!m_matrices.deleteMatrix(id)) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("删除失败"), Notifier::Ok);
        return;
    }
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete ui->listWidget->takeItem(ui->listWidget->row(item));
}

void GenMatrixWallDlg::onBind()
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    // The values are taken from the controller's record before the dialog runs; the pointer is not
    // used after exec.
    const SQLiteDB::MatrixInfo *matrix = m_matrices.find(item->data(kMatrixIdRole).toInt());
    if (!matrix)
        return;
    AddMatrixNodeDlg dlg(matrix->id, matrix->audio_mode, nullptr);
    dlg.setProtocol(matrix->protocol);
    dlg.setMatrixName(fieldText(matrix->name));
    // A bind or unbind pass in the dialog marks the controller as changed, which the opener later
    // learns through changed().
    const QMetaObject::Connection c =
        connect(&dlg, &AddMatrixNodeDlg::signalDataChange, this, &GenMatrixWallDlg::onDataChange);
    dlg.exec();
    disconnect(c);
}

void GenMatrixWallDlg::onSetBackImage()
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    m_openBackground(item->data(kMatrixIdRole).toInt());
}

void GenMatrixWallDlg::onItemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const SQLiteDB::MatrixInfo *m = m_matrices.find(item->data(kMatrixIdRole).toInt());
    if (!m)
        return;
    ui->matrixName->setText(fieldText(m->name));
    ui->matrixID->setText(QString::number(m->id));
    ui->matrixRow->setText(QString::number(m->row));
    ui->matrixCol->setText(QString::number(m->col));
    // Any audio mode other than 1 shows the first choice, audio and video together.
    ui->comboBox->setCurrentIndex(m->audio_mode == 1 ? 1 : 0);
    // Protocol 1 gives index 1, 255 gives index 2, and any other number falls back to index 0, udp
    // multicast.
    ui->comboBox_2->setCurrentIndex(m->protocol == 1 ? 1 : m->protocol == 255 ? 2 : 0);
}

void GenMatrixWallDlg::onDataChange()
{
    // Outputs are bound outside the controller, so it has to be told of the change.
    m_matrices.setChanged();
}

void GenMatrixWallDlg::onOK() {}

void GenMatrixWallDlg::onCancel() {}
