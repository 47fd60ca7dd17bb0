#include "peripherals/q448devparamdlg.h"

#include <QPushButton>

#include "peripherals/peripheralcommandcodec.h"

#include "ui_q448devparamdlg.h"

Q448DevParamDlg::Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, PeripheralCommandCodec::reducedQueryTexts(), parent),
      ui(new Ui::Q448DevParamDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));
    connect(ui->closeButton, &QPushButton::clicked, this, &ModelParamDlg::onClose);
}

Q448DevParamDlg::~Q448DevParamDlg()
{
    delete ui;
}

void Q448DevParamDlg::setIp(const QString &ip)
{
    ui->lineEdit->setText(ip);
    ModelParamDlg::setIp(ip);
}
