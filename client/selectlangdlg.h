#pragma once

#include <QDialog>

class SelectLangWidget;

// Hosts the language page at the first start; accepted when the page ends.
// Its title, like the page, is in the language chosen on it.
class SelectLangDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SelectLangDlg(QWidget *parent = nullptr);
    ~SelectLangDlg() override;

    SelectLangWidget *page() const { return m_page; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onExit();

private:
    SelectLangWidget *m_page = nullptr;
};
