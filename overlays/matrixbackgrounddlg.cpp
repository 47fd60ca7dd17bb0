/*
 * Lists the outputs of one matrix with their background pictures and lets the operator set or
 * clear the picture of the selected row. load() fills the table from the database once, at
 * construction; after that each action changes the database first and then the one cell it
 * concerns. The address in the selected row is the key for both actions, so the table also serves
 * as the dialog's state. Choosing a picture runs through check, JPEG copy, database record and
 * cell, stopping at the first failure.
 */
#include "overlays/matrixbackgrounddlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "overlays/backgroundpicturefile.h"
#include "overlays/wallbackgrounddlg.h"

MatrixBackgroundDlg::MatrixBackgroundDlg(int matrixId, QWidget *parent)
    : QDialog(parent), m_matrixId(matrixId), m_table(new QTableWidget(this)),
      m_choose(new QPushButton(tr("选择图片"), this)), m_clear(new QPushButton(tr("清除底图"), this))
{
    setObjectName(QStringLiteral("MatrixBackgroundDlg"));
    setWindowTitle(tr("底图设置"));
    resize(640, 420);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("IP地址"), tr("名称"), tr("底图")});
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(IpColumn, 150);
    m_table->setColumnWidth(NameColumn, 180);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells must stay read-only: currentIp() takes the database key from the cell text, so an
    // edited address would point an action at a different output.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *close = new QPushButton(tr("关闭"), this);
    for (QPushButton *b : {m_choose, m_clear, close})
        b->setMinimumSize(100, 28);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(m_clear);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    connect(m_choose, &QPushButton::clicked, this, &MatrixBackgroundDlg::onChoose);
    connect(m_clear, &QPushButton::clicked, this, &MatrixBackgroundDlg::onClear);
    // Each action has already been stored when it succeeds, so closing has nothing left to save or
    // undo.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Runs last because the rows need the columns set up above.
    load();
}

MatrixBackgroundDlg::~MatrixBackgroundDlg() = default;

// Gives a path relative to the data folder; matrix 3 with an address text X yields
// "matrixbg/3_X.jpg". The name depends only on matrix and address, so a new choice for the same
// output replaces its earlier file.
QString MatrixBackgroundDlg::pictureName(int matrixId, const QString &ip)
{
    return QStringLiteral("matrixbg/%1_%2.jpg").arg(matrixId).arg(ip);
}

void MatrixBackgroundDlg::load()
{
    QVector<SQLiteDB::MatrixOutputInfo> outputs;
    SQLiteDB::MatrixOutputTable().getList(m_matrixId, outputs);
    // Dropping all rows deletes their items, so a repeated call would not list an output twice.
    m_table->setRowCount(0);
    for (const SQLiteDB::MatrixOutputInfo &o : qAsConst(outputs)) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, IpColumn, new QTableWidgetItem(fieldText(o.ip)));
        m_table->setItem(row, NameColumn, new QTableWidgetItem(fieldText(o.name)));
        m_table->setItem(row, PictureColumn, new QTableWidgetItem(fieldText(o.client_pic_path)));
    }
    // A first selection lets the buttons work at once. With no outputs there is no current row,
    // and both actions return without effect.
    if (m_table->rowCount() > 0)
        m_table->selectRow(0);
}

// An empty result stands for no usable selection; onChoose() and onClear() test for it before they
// touch the current row's cells.
QString MatrixBackgroundDlg::currentIp() const
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, IpColumn))
        return QString();
    return m_table->item(row, IpColumn)->text();
}

void MatrixBackgroundDlg::onChoose()
{
    const QString ip = currentIp();
    if (ip.isEmpty())
        return;
    GlobalData *g = GlobalData::getInstance();
    const QString file =
        g->notifier()->getOpenFileName(this, tr("选择图片"), QString(), tr("图片 (*.png *.jpg *.jpeg *.bmp)"));
    // An empty name means the file dialog was cancelled, which needs no message.
    if (file.isEmpty())
        return;
    QImage picture;
    QSize size;
    const BackgroundPictureFile::Read read = BackgroundPictureFile::read(file, &picture, &size);
    if (read != BackgroundPictureFile::Read::Ok) {
        // The size goes along because read() fills it in even for a picture it refuses as too
        // large.
        g->showInformation(tr("提示"), WallBackgroundDlg::readProblem(read, file, size), Notifier::Ok);
        return;
    }
    // A copy in the data folder, so that the page still finds it when the
    // chosen file moves; stored as JPEG whatever it came as, the format the
    // output's node takes its background in ("logo.jpg").
    const QString name = pictureName(m_matrixId, ip);
    // Also covers a failed conversion, since toJpeg() then returns empty bytes and write() refuses
    // them. The file is written before the record, so the database does not get a name whose file
    // could not be stored.
    if (!BackgroundPictureFile::write(g->m_userDataDir, name, BackgroundPictureFile::toJpeg(picture))) {
        g->showInformation(tr("提示"), tr("图片保存失败"), Notifier::Ok);
        return;
    }
    // The pointers passed below reach into these arrays, so both have to live until the call
    // returns.
    const QByteArray ipText = ip.toLatin1();
    const QByteArray nameText = name.toUtf8();
    // One name is passed for both picture arguments, and 0 means success. After a failure the
    // written file stays in the folder while the cell keeps its earlier text.
    if (SQLiteDB::MatrixOutputTable().updatePic(m_matrixId, ipText.constData(), nameText.constData(),
                                                nameText.constData())
        != 0) {
        g->showInformation(tr("提示"), tr("图片保存失败"), Notifier::Ok);
        return;
    }
    // Reached only after file and record are both stored, so the cell shows a name that load()
    // would find again.
    m_table->item(m_table->currentRow(), PictureColumn)->setText(name);
}

void MatrixBackgroundDlg::onClear()
{
    const QString ip = currentIp();
    if (ip.isEmpty())
        return;
    const QByteArray ipText = ip.toLatin1();
    // The cell is emptied only when the record was cleared. This method removes no file itself; a
    // later choice for the same output writes to the same name.
    if (SQLiteDB::MatrixOutputTable().deletePic(m_matrixId, ipText.constData()) == 0)
        m_table->item(m_table->currentRow(), PictureColumn)->setText(QString());
}
