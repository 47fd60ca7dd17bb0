#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class SetSourceExtensionInfoDlg;
}

// The computer a source belongs to: its IP, shown as stored and kept in the
// source's extension row (created when missing) on "确定". An empty field
// clears it; an unfinished address is refused.
class SetSourceExtensionInfoDlg : public QDialog
{
    Q_OBJECT
public:
    SetSourceExtensionInfoDlg(const QString &sourceId, const QString &relatedIp, QWidget *parent = nullptr);
    ~SetSourceExtensionInfoDlg() override;

    QString relatedIp() const { return m_relatedIp; }

signals:
    void signalAddUser();

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();
    void checkInputText(QString text);

private:
    Ui::SetSourceExtensionInfoDlg *ui;
    QString m_sourceId;
    QString m_relatedIp;
};
