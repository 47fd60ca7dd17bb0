#include "sources/setsourceextensiondlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/sourceextensiontable.h"
#include "ui_setsourceextensiondlg.h"

#include <cstring>

SetSourceExtensionDlg::SetSourceExtensionDlg(const QByteArray &sourceId, int *x, int *y, QWidget *parent)
    : QDialog(parent), ui(new Ui::SetSourceExtensionDlg), m_sourceId(sourceId), m_x(x), m_y(y)
{
    ui->setupUi(this);
    if (m_x)
        ui->xEdit->setText(QString::number(*m_x));
    if (m_y)
        ui->yEdit->setText(QString::number(*m_y));
    connect(ui->submitButton, &QPushButton::clicked, this, &SetSourceExtensionDlg::onSubmitBtnClicked);
    connect(ui->quitButton, &QPushButton::clicked, this, &SetSourceExtensionDlg::onQuitBtnClicked);
}

SetSourceExtensionDlg::~SetSourceExtensionDlg()
{
    delete ui;
}

void SetSourceExtensionDlg::onSubmitBtnClicked()
{
    GlobalData *g = GlobalData::getInstance();
    const QString xText = ui->xEdit->text().trimmed();
    const QString yText = ui->yEdit->text().trimmed();
    if (xText.isEmpty() || yText.isEmpty()) {
        g->showInformation(tr("提示"), tr("坐标X和坐标Y不能为空!"), Notifier::Ok);
        return;
    }
    bool okX = false, okY = false;
    const int x = xText.toInt(&okX);
    const int y = yText.toInt(&okY);
    if (!okX || x < -kMaxOffset || x > kMaxOffset) {
        g->showInformation(tr("提示"), tr("坐标X须为-65535到65535的整数"), Notifier::Ok);
        return;
    }
    if (!okY || y < -kMaxOffset || y > kMaxOffset) {
        g->showInformation(tr("提示"), tr("坐标Y须为-65535到65535的整数"), Notifier::Ok);
        return;
    }
    SQLiteDB::SourceExtensionInfo info;
    std::memset(&info, 0, sizeof info);
    copyUtf8Field(info.id, m_sourceId);
    info.rel_pos_x = x;
    info.rel_pos_y = y;
    if (SQLiteDB::SourceExtensionTable().add(&info) != 0) {
        g->showInformation(tr("提示"), tr("保存失败"), Notifier::Ok);
        return;
    }
    if (m_x)
        *m_x = x;
    if (m_y)
        *m_y = y;
    accept();
}

void SetSourceExtensionDlg::onQuitBtnClicked()
{
    reject();
}
