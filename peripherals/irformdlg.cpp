#include "peripherals/irformdlg.h"

#include <climits>
#include <cstring>

#include <QPushButton>

#include "peripherals/irlibrarycontroller.h"

#include "ui_irformdlg.h"

IrFormDlg::IrFormDlg(QWidget *parent) : QDialog(parent), ui(new Ui::IrFormDlg)
{
    std::memset(&m_info, 0, sizeof m_info);
    ui->setupUi(this);
    // Any stored id must show unchanged, or saving an edit would update another code.
    ui->spinBox->setRange(INT_MIN, INT_MAX);
    ui->spinBox_2->setRange(0, 99);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &IrFormDlg::onSave);
    setMode(AddMode);
}

IrFormDlg::~IrFormDlg()
{
    delete ui;
}

void IrFormDlg::setMode(int mode)
{
    m_mode = mode;
    const bool edit = mode == EditMode;
    ui->label_4->setVisible(edit);
    ui->spinBox->setVisible(edit);
    ui->spinBox->setReadOnly(edit);
    ui->textEdit_2->setReadOnly(edit);
}

void IrFormDlg::setIrCodeInfo(const IrCodeInfo &info)
{
    m_info = info;
    ui->spinBox->setValue(info.id);
    ui->spinBox_2->setValue(info.sort);
    ui->lineEdit_2->setText(QString::fromUtf8(info.name, int(qstrnlen(info.name, sizeof info.name))));
    ui->lineEdit_3->setText(QString::number(info.carrierfrequency));
    ui->textEdit_2->setPlainText(QString::fromUtf8(info.data, int(qstrnlen(info.data, sizeof info.data))));
}

void IrFormDlg::onSave()
{
    m_info.id = ui->spinBox->value();
    m_info.sort = ui->spinBox_2->value();
    bool ok = false;
    const int carrier = ui->lineEdit_3->text().toInt(&ok, 10);
    m_info.carrierfrequency = ok ? carrier : 0;
    IrLibraryController::setName(m_info, ui->lineEdit_2->text());
    IrLibraryController::setData(m_info, ui->textEdit_2->toPlainText());
    accept();
}
