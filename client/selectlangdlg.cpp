#include "client/selectlangdlg.h"

#include <QVBoxLayout>

#include "client/selectlangwidget.h"

SelectLangDlg::SelectLangDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Language"));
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
