#pragma once

#include <QDialog>

#include "db/markinfo.h"

namespace Ui {
class MarkDlg;
}

// Edits one text mark of a grid layout: its text (at most 127 bytes, cut
// between characters), font size, position, box size, text and background
// colours as "#AARRGGBB", and whether the background is transparent. The
// edited mark is read back after acceptance; a colour that is no
// "#AARRGGBB" text is refused with a message naming the field.
class MarkDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MarkDlg(QWidget *parent = nullptr);
    ~MarkDlg() override;

    void setMarkInfo(const MarkInfo &mark);
    MarkInfo markInfo() const { return m_mark; }

    static bool isColorText(const QString &text);

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();

private:
    Ui::MarkDlg *ui;
    MarkInfo m_mark;
};
