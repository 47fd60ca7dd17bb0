/*
 * Turns two typed IPv4 addresses into a list of addresses and remembers the pair for the next time
 * the dialog opens. The constructor fills the edits from GlobalData, and onConfirm checks them,
 * expands the range and writes them back. A failed check shows a message through tell and returns,
 * so the dialog stays open with the typed text intact.
 */
#include "net/batchaddipdlg.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/notifier.h"

#include "ui_batchaddipdlg.h"

namespace {
// What the edits take while typing: digits and dots, as long as an address
// can be. The form is checked on confirmation (isValidIp), so a typed
// "300.1.1.1" stays as typed and is refused with a message instead of
// becoming "30.1.1.1" keystroke by keystroke.
const char kIpCharacters[] = "^[0-9.]{0,15}$";
} // namespace

BatchAddIpDlg::BatchAddIpDlg(QWidget *parent) : QDialog(parent), ui(new Ui::BatchAddIpDlg)
{
    ui->setupUi(this);
    const QRegularExpression re(QString::fromLatin1(kIpCharacters));
    ui->lineEditStartIp->setValidator(new QRegularExpressionValidator(re, ui->lineEditStartIp));
    ui->lineEditEndIp->setValidator(new QRegularExpressionValidator(re, ui->lineEditEndIp));
    GlobalData *g = GlobalData::getInstance();
    ui->lineEditStartIp->setText(g->m_batchAddStartIp);
    ui->lineEditEndIp->setText(g->m_batchAddEndIp);
    connect(ui->pushButtonConfirm, &QPushButton::clicked, this, &BatchAddIpDlg::onConfirm);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &BatchAddIpDlg::onCancel);
}

BatchAddIpDlg::~BatchAddIpDlg()
{
    delete ui;
}

void BatchAddIpDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void BatchAddIpDlg::onConfirm()
{
    const QString start = ui->lineEditStartIp->text();
    const QString end = ui->lineEditEndIp->text();
    if (!isValidIp(start)) {
        tell(tr("起始IP不正确，请输入正确的IP地址"));
        return;
    }
    QStringList list;
    // The end address is optional: left empty, it gives a list holding just the start address.
    if (end.isEmpty()) {
        list << start;
    } else {
        if (!isValidIp(end)) {
            tell(tr("结束IP不正确，请输入正确的IP地址"));
            return;
        }
        const QStringList s = start.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        const QStringList e = end.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (s.size() != 4 || e.size() != 4 || s[0] != e[0] || s[1] != e[1] || s[2] != e[2]) {
            tell(tr("起始IP和结束IP不在同一网段"));
            return;
        }
        const int first = s[3].toInt();
        const int last = e[3].toInt();
        if (last < first) {
            tell(tr("起始IP大于结束IP"));
            return;
        }
        for (int n = first; n <= last; ++n)
            list << QStringLiteral("%1.%2.%3.%4").arg(s[0], s[1], s[2]).arg(n);
    }
    // Reached only after the checks have passed, so a refused input changes neither the list nor
    // the remembered addresses.
    m_ipList = list;
    GlobalData *g = GlobalData::getInstance();
    g->m_batchAddStartIp = start;
    g->m_batchAddEndIp = end;
    accept();
}

void BatchAddIpDlg::onCancel()
{
    reject();
}
