#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class SetSourceExtensionDlg;
}

// Where a source's picture sits on an extended screen (X, Y): shows the
// caller's values, and on "确定" writes them back to the caller and stores
// them in the source's extension row (created when missing).
class SetSourceExtensionDlg : public QDialog
{
    Q_OBJECT
public:
    // x and y are the caller's; they change only when the dialog accepts.
    SetSourceExtensionDlg(const QString &sourceId, int *x, int *y, QWidget *parent = nullptr);
    ~SetSourceExtensionDlg() override;

    // Makes this dialog the wall editor's KVM offset editor (the program's
    // start-up and tests of the KVM view call it).
    static void installAsKvmOffsetOpener();

signals:
    void signalAddUser();

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();
    void checkInputText(QString text);

private:
    Ui::SetSourceExtensionDlg *ui;
    QString m_sourceId;
    int *m_x;
    int *m_y;
};
