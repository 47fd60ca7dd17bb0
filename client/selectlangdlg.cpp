/*
 * Puts the language page in a dialog and turns the page's exit signal into acceptance. The title
 * is set again on a language change, because a window keeps only the text it was given.
 */
#include "client/selectlangdlg.h"

#include <QEvent>
#include <QVBoxLayout>

#include "client/selectlangwidget.h"

SelectLangDlg::SelectLangDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Language"));
    auto *layout = new QVBoxLayout(this);
    m_page = new SelectLangWidget(this);
    layout->addWidget(m_page);
    connect(m_page, &SelectLangWidget::exit, this, &SelectLangDlg::onExit);
}

SelectLangDlg::~SelectLangDlg() = default;

void SelectLangDlg::onExit()
{
    accept();
}

void SelectLangDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Select Language"));
    QDialog::changeEvent(event);
}
