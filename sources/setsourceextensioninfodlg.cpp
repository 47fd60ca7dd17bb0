/*
 * Edits the IP address tied to a source and stores it under the source's id. The same pattern
 * serves twice: as a validator while the user types, and as a full match on submit. A passing text
 * goes into m_relatedIp and the table before the dialog accepts, so the caller can read
 * relatedIp() once exec returns; after a quit it still gives the original text.
 */
#include "sources/setsourceextensioninfodlg.h"

#include <cstring>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/sourceextensiontable.h"
#include "ui_setsourceextensioninfodlg.h"

namespace {
const char kIpPattern[] = "^((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]\\d|[1-9])\\.)((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)\\.){2}"
                          "(25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)$";
}

SetSourceExtensionInfoDlg::SetSourceExtensionInfoDlg(const QString &sourceId, const QString &relatedIp,
                                                     QWidget *parent)
    : QDialog(parent), ui(new Ui::SetSourceExtensionInfoDlg), m_sourceId(sourceId), m_relatedIp(relatedIp)
{
    ui->setupUi(this);
    // The line edit is the validator's parent and deletes it.
    ui->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kIpPattern)), ui->lineEdit));
    ui->lineEdit->setText(m_relatedIp);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &SetSourceExtensionInfoDlg::onSubmitBtnClicked);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &SetSourceExtensionInfoDlg::onQuitBtnClicked);
}

SetSourceExtensionInfoDlg::~SetSourceExtensionInfoDlg()
{
    delete ui;
}

void SetSourceExtensionInfoDlg::onSubmitBtnClicked()
{
    const QString text = ui->lineEdit->text();
    // The validator lets an address being typed through ("192.168."); only
    // a whole one, or none, is stored.
    static const QRegularExpression whole(QString::fromLatin1(kIpPattern));
    // An empty text has to skip the match, since the pattern demands four numbers. On a refusal
    // the dialog stays open and m_relatedIp is unchanged.
    if (!text.isEmpty() && !whole.match(text).hasMatch()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("IP地址不合法"), Notifier::Ok);
        return;
    }
    m_relatedIp = text;
    SQLiteDB::SourceExtensionInfo info;
    // The coordinates stay 0 in this record because the dialog does not know them; it is handed to
    // addIp, not to add.
    std::memset(&info, 0, sizeof info);
    copyUtf8Field(info.id, m_sourceId);
    copyUtf8Field(info.rel_ip, m_relatedIp);
    SQLiteDB::SourceExtensionTable().addIp(&info);
    accept();
}

void SetSourceExtensionInfoDlg::onQuitBtnClicked()
{
    reject();
}

void SetSourceExtensionInfoDlg::checkInputText(QString text)
{
    Q_UNUSED(text)
}
