/*
 * Lets the user load an EDID file, see it as hex and write it to the target devices. The hex text
 * in the edit box is the dialog's own copy of the data: opening a file fills it, clearing empties
 * it, and uploading parses it back to bytes. File reading, sending and starting the outside tool
 * go through EdidController, which also holds the target list. The slots turn its results into
 * message boxes, and since devices do not answer, a success message means the command was issued,
 * not that a device took it.
 */
#include "deviceconfig/edidupdatedialog.h"

#include <QDebug>
#include <QDir>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "app/notifier.h"
#include "deviceconfig/edidcontroller.h"
#include "deviceconfig/controlframecodec.h"
#include "ui_edidupdatedialog.h"

EdidUpdateDialog::EdidUpdateDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::EdidUpdateDialog)
    , m_controller(new EdidController(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("EDID设置"));
    ui->plainTextEdit->setReadOnly(true);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &EdidUpdateDialog::onOpenEDIDTool);
    connect(ui->pushButton, &QPushButton::clicked, this, &EdidUpdateDialog::onOpenFile);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &EdidUpdateDialog::onClear);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &EdidUpdateDialog::onUpload);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &EdidUpdateDialog::onResetEDID);
}

// Delegates first, so m_controller exists by the time the list is handed to it.
EdidUpdateDialog::EdidUpdateDialog(const QStringList &ips, QWidget *parent) : EdidUpdateDialog(parent)
{
    setIpList(ips);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// forward-declares that type.
EdidUpdateDialog::~EdidUpdateDialog() = default;

void EdidUpdateDialog::setIpList(const QStringList &ips)
{
    m_controller->setIpList(ips);
}

QStringList EdidUpdateDialog::ipList() const
{
    return m_controller->ipList();
}

QString EdidUpdateDialog::edidText() const
{
    return ui->plainTextEdit->toPlainText();
}

void EdidUpdateDialog::sendToDevices(const char *data, int length)
{
    // A negative length would make QByteArray measure the data as a NUL-terminated string, so it
    // is turned away along with null and empty input.
    if (!data || length <= 0)
        return;
    m_controller->sendToDevices(QByteArray(data, length));
}

void EdidUpdateDialog::onOpenFile()
{
    qDebug() << "import file";
    const QString fileName = GlobalData::getInstance()->notifier()->getOpenFileName(this, tr("打开EDID文件"),
                                                                                    QDir::homePath(), QString());
    qDebug() << "filename : " << fileName;
    // No file was chosen, so the text already in the box stays.
    if (fileName.isEmpty())
        return;
    QByteArray edid;
    switch (EdidController::loadFile(fileName, &edid)) {
    case EdidController::LoadResult::OpenFailed:
        GlobalData::getInstance()->showInformation(tr("提示"), tr("打开文件失败"), Notifier::Ok);
        return;
    case EdidController::LoadResult::WrongSize:
        GlobalData::getInstance()->showInformation(tr("提示"), tr("非法的EDID文件"), Notifier::Ok);
        return;
    case EdidController::LoadResult::Ok:
        break;
    }
    // Reached after LoadResult::Ok alone, so a failed load leaves the earlier text in place.
    ui->plainTextEdit->setPlainText(byteArrayToHexSpacedTrimmed(edid));
}

void EdidUpdateDialog::onClear()
{
    ui->plainTextEdit->clear();
}

void EdidUpdateDialog::onUpload()
{
    GlobalData *g = GlobalData::getInstance();
    const QString text = ui->plainTextEdit->toPlainText();
    if (text.isEmpty()) {
        g->showInformation(tr("提示"), tr("EDID不能为空!"), Notifier::Ok);
        return;
    }
    // The box is read-only, yet the size is still checked after the conversion, because upload()
    // sends nothing for any other size.
    const QByteArray edid = hexStringToByteArray(text);
    if (edid.size() != ControlFrameCodec::kEdidSize) {
        g->showInformation(tr("提示"), tr("EDID长度必须等于256"), Notifier::Ok);
        return;
    }
    m_controller->upload(edid);
    // Handed to the network: devices do not confirm.
    g->showInformation(tr("提示"), tr("设置EDID成功!"), Notifier::Ok);
}

void EdidUpdateDialog::onResetEDID()
{
    m_controller->restoreDefault();
    GlobalData::getInstance()->showInformation(tr("提示"), tr("恢复默认EDID成功"), Notifier::Ok);
    // Closes the dialog with the Rejected result, whereas an upload leaves it open.
    reject();
}

void EdidUpdateDialog::onOpenEDIDTool()
{
    // Filled in by startEdidTool() with the path it tried, which the Missing and NotStarted
    // messages show.
    QString program;
    const EdidController::ToolResult r = EdidController::startEdidTool(&program);
    GlobalData *g = GlobalData::getInstance();
    switch (r) {
    case EdidController::ToolResult::Started:
        break;
    case EdidController::ToolResult::NotSet:
        g->showInformation(tr("提示"), tr("未设置EDID工具, 请在config.ini的%1中填写工具路径")
                                           .arg(QString::fromLatin1(EdidController::kToolPathKey)),
                           Notifier::Ok);
        break;
    case EdidController::ToolResult::Missing:
        g->showInformation(tr("提示"), tr("找不到EDID工具: %1").arg(program), Notifier::Ok);
        break;
    case EdidController::ToolResult::NotStarted:
        g->showInformation(tr("提示"), tr("EDID工具无法启动: %1").arg(program), Notifier::Ok);
        break;
    }
}
