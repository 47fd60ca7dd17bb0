/*
 * Edits a source's X and Y through two pointers held by the caller, and stores them under the
 * source's id. The constructor fills the spin boxes from the pointers; submitting checks both
 * fields, writes the pointers, passes the row to the table and then accepts. Quitting only
 * rejects, so the caller's values stay as they were.
 */
#include "sources/setsourceextensiondlg.h"

#include <cstring>

#include <QPushButton>
#include <QSpinBox>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/sourceextensiontable.h"
#include "walleditor/kvmoffsetopener.h"
#include "ui_setsourceextensiondlg.h"

SetSourceExtensionDlg::SetSourceExtensionDlg(const QString &sourceId, int *x, int *y, QWidget *parent)
    : QDialog(parent), ui(new Ui::SetSourceExtensionDlg), m_sourceId(sourceId), m_x(x), m_y(y)
{
    ui->setupUi(this);
    // Both pointers are read here and written on submit, so they must not be null and must outlive
    // the dialog.
    ui->spinBox->setValue(*m_x);
    ui->spinBox_2->setValue(*m_y);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &SetSourceExtensionDlg::onSubmitBtnClicked);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &SetSourceExtensionDlg::onQuitBtnClicked);
}

SetSourceExtensionDlg::~SetSourceExtensionDlg()
{
    delete ui;
}

void SetSourceExtensionDlg::installAsKvmOffsetOpener()
{
    // exec blocks until the dialog closes, so the local dialog and the caller's x and y last
    // through the editing. True tells the caller that both were written.
    KvmOffsetOpener::setOpener([](const QString &sourceId, int *x, int *y) {
        SetSourceExtensionDlg dialog(sourceId, x, y);
        return dialog.exec() == QDialog::Accepted;
    });
}

void SetSourceExtensionDlg::onSubmitBtnClicked()
{
    // The text is checked because value() still returns a number when the user has emptied the
    // box.
    if (ui->spinBox->cleanText().isEmpty() || ui->spinBox_2->cleanText().isEmpty()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("坐标X和坐标Y不能为空!"), Notifier::Ok);
        return;
    }
    *m_x = ui->spinBox->value();
    *m_y = ui->spinBox_2->value();
    SQLiteDB::SourceExtensionInfo info;
    // Fields this dialog does not fill, such as rel_ip, reach the table as zeros instead of stack
    // leftovers.
    std::memset(&info, 0, sizeof info);
    copyUtf8Field(info.id, m_sourceId);
    info.rel_pos_x = *m_x;
    info.rel_pos_y = *m_y;
    SQLiteDB::SourceExtensionTable().add(&info);
    accept();
}

void SetSourceExtensionDlg::onQuitBtnClicked()
{
    reject();
}

void SetSourceExtensionDlg::checkInputText(QString text)
{
    Q_UNUSED(text)
}
