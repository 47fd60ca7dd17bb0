#pragma once

#include <QDialog>
#include <QString>

class InitDataWidget;

// Hosts the first-run page; closed when the page ends.
class InitDlg : public QDialog
{
    Q_OBJECT
public:
    InitDlg(const QString &sourceRoot, const QString &targetRoot, QWidget *parent = nullptr);
    ~InitDlg() override;

    InitDataWidget *page() const { return m_page; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onExit();

private:
    InitDataWidget *m_page = nullptr;
};
