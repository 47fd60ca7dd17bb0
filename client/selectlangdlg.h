#pragma once

#include <QDialog>

class SelectLangWidget;

// Hosts the language page at the first start; accepted when the page ends.
class SelectLangDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SelectLangDlg(QWidget *parent = nullptr);
    ~SelectLangDlg() override;

    SelectLangWidget *page() const { return m_page; }

private slots:
    void onExit();

private:
    SelectLangWidget *m_page = nullptr;
};
