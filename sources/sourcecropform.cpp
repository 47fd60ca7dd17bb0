/*
 * Prepares the four margin fields and, on submit, passes their numbers to the controller and turns
 * a refusal into a message. It keeps no state: form and controller come in with each call, and
 * setUp must run before the user can type.
 */
#include "sources/sourcecropform.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "sources/sourcecropcontroller.h"
#include "ui_sourcecroppanel.h"

void SourceCropForm::setUp(Ui::SourceCropPanel *ui)
{
    // Accepts 0 or a number of up to three digits without a leading zero: "7" and "120" pass,
    // "007" and "-4" do not.
    const QRegularExpression margin(QStringLiteral("^(0|[1-9]{1}[0-9]{0,2})$"));
    for (QLineEdit *e : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4}) {
        e->setValidator(new QRegularExpressionValidator(margin, e));
        e->setText(QStringLiteral("0"));
    }
}

void SourceCropForm::submit(Ui::SourceCropPanel *ui, SourceCropController *controller)
{
    // The fields stand for top, bottom, left and right in this order. All four are plain ints, so
    // a swap would compile and crop the wrong side.
    const int top = ui->lineEdit->text().toInt();
    const int bottom = ui->lineEdit_2->text().toInt();
    const int left = ui->lineEdit_3->text().toInt();
    const int right = ui->lineEdit_4->text().toInt();
    // No default branch, so a compiler can warn when a new Result is not handled here.
    switch (controller->apply(top, bottom, left, right)) {
    case SourceCropController::Result::Sent: return;
    case SourceCropController::Result::OddMargin:
        GlobalData::getInstance()->showInformation(tr("提示"), tr("所有参数必须是偶数"), Notifier::Ok);
        return;
    case SourceCropController::Result::TooSmall:
        GlobalData::getInstance()->showInformation(tr("提示"), tr("裁剪比例过大"), Notifier::Ok);
        return;
    }
}
