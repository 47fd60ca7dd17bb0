#include "peripherals/irformdlg.h"

#include <climits>
#include <cstring>

#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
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
    const bool edit = mode != AddMode;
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
    using Ctl = IrLibraryController;
    const QString name = ui->lineEdit_2->text();
    const QString data = ui->textEdit_2->toPlainText();
    // In edit mode the data is shown, not stored, so it is not checked.
    const bool dataStored = m_mode == AddMode;
    int carrier = 0;
    const Ctl::CodeCheck check = Ctl::checkCode(name, ui->lineEdit_3->text(), dataStored ? &data : nullptr, &carrier);
    if (check != Ctl::CodeOk) {
        GlobalData::getInstance()->showInformation(tr("提示"), checkMessage(check), Notifier::Ok);
        return;
    }
    m_info.id = ui->spinBox->value();
    m_info.sort = ui->spinBox_2->value();
    m_info.carrierfrequency = carrier;
    Ctl::setName(m_info, name);
    Ctl::setData(m_info, data);
    accept();
}

QString IrFormDlg::checkMessage(int check)
{
    using Ctl = IrLibraryController;
    switch (check) {
    case Ctl::NameEmpty:
        return tr("名称不能为空");
    case Ctl::NameTooLong:
        return tr("名称过长，最多255字节");
    case Ctl::DataNotHex:
        return tr("数据(HEX)只能是以空格分隔的十六进制字节，例如 01 A2 FF");
    case Ctl::DataTooLong:
        return tr("数据(HEX)过长，最多1023个字符");
    case Ctl::CarrierOutOfRange:
        return tr("载波频率必须是%1到%2之间的整数").arg(Ctl::kMinCarrier).arg(Ctl::kMaxCarrier);
    default:
        return QString();
    }
}
