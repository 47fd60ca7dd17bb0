/*
 * Copies a mark into the form's widgets and, on submit, back into m_mark. setMarkInfo() has to
 * come before the dialog is shown, and markInfo() gives the edited mark after acceptance. A
 * refused or cancelled dialog leaves m_mark as it was set.
 */
#include "overlays/markdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "ui_markdlg.h"

MarkDlg::MarkDlg(QWidget *parent) : QDialog(parent), ui(new Ui::MarkDlg)
{
    ui->setupUi(this);
    connect(ui->submitButton, &QPushButton::clicked, this, &MarkDlg::onSubmitBtnClicked);
    connect(ui->quitButton, &QPushButton::clicked, this, &MarkDlg::onQuitBtnClicked);
    setMarkInfo(m_mark);
}

MarkDlg::~MarkDlg()
{
    delete ui;
}

bool MarkDlg::isColorText(const QString &text)
{
    // Alpha is required: "#FF000000" matches, "#000000" does not.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{8}$"));
    return form.match(text).hasMatch();
}

void MarkDlg::setMarkInfo(const MarkInfo &mark)
{
    m_mark = mark;
    ui->textEdit->setText(fieldText(mark.text));
    // A spin box clamps a value outside its range, and a submit then stores the clamped one.
    ui->fontSpin->setValue(mark.font);
    ui->leftSpin->setValue(mark.left);
    ui->topSpin->setValue(mark.top);
    ui->widthSpin->setValue(mark.width);
    ui->heightSpin->setValue(mark.height);
    ui->fcolorEdit->setText(fieldText(mark.fcolor));
    ui->bcolorEdit->setText(fieldText(mark.bcolor));
    // Only 1 ticks the box; another value shows as unticked and becomes 0 on submit.
    ui->opacityCheck->setChecked(mark.opacity == 1);
}

void MarkDlg::onSubmitBtnClicked()
{
    GlobalData *g = GlobalData::getInstance();
    const QString fcolor = ui->fcolorEdit->text().trimmed();
    const QString bcolor = ui->bcolorEdit->text().trimmed();
    // Both colours are checked before anything is copied, and a refusal keeps the dialog open with
    // the entries intact.
    if (!isColorText(fcolor)) {
        g->showInformation(tr("提示"), tr("文字颜色须为#AARRGGBB"), Notifier::Ok);
        return;
    }
    if (!isColorText(bcolor)) {
        g->showInformation(tr("提示"), tr("背景颜色须为#AARRGGBB"), Notifier::Ok);
        return;
    }
    // Starting from the current mark keeps the fields that have no widget here.
    MarkInfo mark = m_mark;
    copyUtf8Field(mark.text, ui->textEdit->text());
    mark.font = ui->fontSpin->value();
    mark.left = ui->leftSpin->value();
    mark.top = ui->topSpin->value();
    mark.width = ui->widthSpin->value();
    mark.height = ui->heightSpin->value();
    copyUtf8Field(mark.fcolor, fcolor);
    copyUtf8Field(mark.bcolor, bcolor);
    mark.opacity = ui->opacityCheck->isChecked() ? 1 : 0;
    // Stored before accept(), so the mark is current when the dialog's result is reported.
    m_mark = mark;
    accept();
}

void MarkDlg::onQuitBtnClicked()
{
    reject();
}
