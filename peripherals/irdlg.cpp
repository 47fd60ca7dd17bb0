#include "peripherals/irdlg.h"

#include <cstring>

#include "peripherals/irformdlg.h"

#include "ui_irdlg.h"

IRDlg::IRDlg(QWidget *parent)
    : IrLibraryDlg(IrLibraryController::Target::Device, kLearnPort, parent), ui(new Ui::IRDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("IR设置"));
    setUpForm(formOf(ui));
}

IRDlg::~IRDlg()
{
    delete ui;
}

void IRDlg::setIpList(const QStringList &ips)
{
    m_ipList = ips;
    setTargets(ips, false);
}

std::unique_ptr<IrFormDlg> IRDlg::makeCodeForm()
{
    return std::make_unique<IrFormDlg>(this);
}

int IRDlg::storeEdit(const IrCodeInfo &shown, IrCodeInfo *edited)
{
    // The store keeps the code's data and sort; the row shows what is stored.
    std::memcpy(edited->data, shown.data, sizeof edited->data);
    edited->sort = shown.sort;
    return controller()->editCode(*edited);
}

void IRDlg::testCode(const IrCodeInfo &code, const QStringList &ips)
{
    controller()->testCode(code.id, ips);
}

QString IRDlg::applyResultText(int sentPackets, int failedPackets, int codesWithoutBytes) const
{
    Q_UNUSED(sentPackets);
    if (failedPackets > 0)
        return tr("发送失败：%1个数据包未能发出").arg(failedPackets);
    if (codesWithoutBytes > 0)
        return tr("%1个红外配置没有数据，未发送").arg(codesWithoutBytes);
    return tr("发送成功");
}

void IRDlg::onReturnData(const QByteArray &ba)
{
    Q_UNUSED(ba);
}
