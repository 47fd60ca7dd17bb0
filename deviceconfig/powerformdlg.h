#pragma once

#include <QDialog>
#include <QList>

#include "db/powertable.h"

namespace Ui {
class PowerFormDlg;
}
class QCheckBox;

// The form of one timed task. Calling order: construct, setEditMode,
// setData, run modally; after Accepted the caller takes data(). Saving a
// task without a name or weekday, or with a device list holding anything but
// IPv4 addresses, is refused with a message and the form stays open.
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
    // A name, at least one weekday and only IPv4 addresses in the device
    // list; otherwise tells which and returns false.
    bool checkInput();
    QList<QCheckBox *> weekBoxes() const;
    QList<QCheckBox *> monthBoxes() const;

    Ui::PowerFormDlg *ui;
    SQLiteDB::PowerInfo m_info;
};
