/*
 * Supplies what the infrared library dialog needs for central-control boxes: the code form, the
 * way an edit is stored, the test on a chosen output, and the texts shown afterwards. The box
 * addresses and output ids are handed in through the two list setters, and the overrides reach the
 * library through controller().
 */
#include "peripherals/midcontrolirdlg.h"

#include <cstring>

#include <QPushButton>

#include "peripherals/mdicontrolirformdlg.h"
#include "peripherals/mdicontrolirselection.h"

#include "ui_midcontrolirdlg.h"

MidControlIRDlg::MidControlIRDlg(QWidget *parent)
    : IrLibraryDlg(IrLibraryController::Target::CentralControl, kLearnPort, parent), ui(new Ui::MidControlIRDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("IR设置"));
    // Has to follow setupUi, which creates the widgets that formOf collects.
    setUpForm(formOf(ui));
    ui->pushButton_2->hide();
}

MidControlIRDlg::~MidControlIRDlg()
{
    delete ui;
}

void MidControlIRDlg::setDeviceList(const QStringList &ips)
{
    m_devices = ips;
    setTargets(ips, true);
}

void MidControlIRDlg::setIrPortList(const QVector<int> &ids)
{
    // Only stored here; each test offers the list as it stands then.
    m_irPorts = ids;
}

std::unique_ptr<IrFormDlg> MidControlIRDlg::makeCodeForm()
{
    return std::make_unique<MdiControlIrFormDlg>(this);
}

int MidControlIRDlg::storeEdit(const IrCodeInfo &shown, IrCodeInfo *edited)
{
    // The data is shown, not edited; the sort order is stored with the rest.
    std::memcpy(edited->data, shown.data, sizeof edited->data);
    return controller()->editCodeAndSort(*edited);
}

void MidControlIRDlg::testCode(const IrCodeInfo &code, const QStringList &ips)
{
    MdiControlIRSelection choice(this);
    choice.setPortList(m_irPorts);
    if (choice.exec() != QDialog::Accepted)
        return;
    const int port = choice.currentPort();
    // An accepted dialog may still report no port; nothing is fired then.
    if (port < 0)
        return;
    controller()->testCode(code.id, ips, port);
}

// Failures are tested first: 0 sent with 3 failed reports 3 failed packets, not missing data.
QString MidControlIRDlg::applyResultText(int sentPackets, int failedPackets, int codesWithoutBytes) const
{
    Q_UNUSED(codesWithoutBytes);
    if (failedPackets > 0)
        return tr("发送失败：%1个数据包未能发出").arg(failedPackets);
    if (sentPackets == 0)
        return tr("勾选的红外配置都没有数据，未发送任何内容");
    return tr("发送成功");
}

bool MidControlIRDlg::takesLearnedCode(const QString &keyCode)
{
    if (IrLibraryController::learnedCodeFits(keyCode))
        return true;
    tell(tr("学习到的红外码过长（最多1023个字符），未保存"));
    return false;
}
