/*
 * Wraps the first-run page in a dialog and turns the page's exit signal into accept(), so the
 * dialog ends as accepted whether data was restored or the operator simply left.
 */
#include "client/initdlg.h"

#include <QEvent>
#include <QVBoxLayout>

#include "client/initdatawidget.h"

InitDlg::InitDlg(const QString &sourceRoot, const QString &targetRoot, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("初始化配置"));
    auto *layout = new QVBoxLayout(this);
    m_page = new InitDataWidget(sourceRoot, targetRoot, this);
    layout->addWidget(m_page);
    connect(m_page, &InitDataWidget::exit, this, &InitDlg::onExit);
}

InitDlg::~InitDlg() = default;

void InitDlg::onExit()
{
    accept();
}

void InitDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("初始化配置"));
    QDialog::changeEvent(event);
}
