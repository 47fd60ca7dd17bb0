#pragma once

#include <QDialog>
#include <QList>

#include "db/powertable.h"

namespace Ui {
class PowerFormDlg;
}
class QCheckBox;

// The form of one timed task. Calling order: construct, setEditMode,
// setData, run modally; after Accepted the caller takes data().
class PowerFormDlg : public QDialog
{
    Q_OBJECT
public:
    explicit PowerFormDlg(QWidget *parent = nullptr);
    ~PowerFormDlg() override;

    // Editing shows the task's id read-only; adding hides it.
    void setEditMode(bool edit);
    void setData(const SQLiteDB::PowerInfo &info);
    // The record the last save filled.
    const SQLiteDB::PowerInfo &data() const { return m_info; }

public slots:
    void onSave();
    void onCurrentIndexChanged(int index);

private:
    QList<QCheckBox *> weekBoxes() const;
    QList<QCheckBox *> monthBoxes() const;

    Ui::PowerFormDlg *ui;
    SQLiteDB::PowerInfo m_info;
};
