#pragma once

#include <QByteArray>
#include <QDialog>

namespace Ui {
class SetSourceExtensionDlg;
}

// The offsets of one source in its extended screen (rel_pos_x, rel_pos_y of
// its extension row), which KVM adds to absolute pointer positions. Opens
// with the values pointed at; on submit both must be whole numbers, are
// stored and written back through the pointers, and the dialog is accepted.
// A field left empty, not a number or out of range keeps the dialog open
// with a message naming it.
class SetSourceExtensionDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxOffset = 65535;

    SetSourceExtensionDlg(const QByteArray &sourceId, int *x, int *y, QWidget *parent = nullptr);
    ~SetSourceExtensionDlg() override;

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();

private:
    Ui::SetSourceExtensionDlg *ui;
    QByteArray m_sourceId;
    int *m_x;
    int *m_y;
};
