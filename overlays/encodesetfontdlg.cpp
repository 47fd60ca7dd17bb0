/*
 * Builds a modal notice that shows the encoder's address above a fixed message and can only be
 * closed; the address is also kept for deviceIp().
 */
#include "overlays/encodesetfontdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EncodeSetFontDlg::EncodeSetFontDlg(const QString &deviceIp, QWidget *parent) : QDialog(parent), m_deviceIp(deviceIp)
{
    setObjectName(QStringLiteral("EncodeSetFontDlg"));
    setWindowTitle(tr("OSD设置"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *device = new QLabel(tr("编码器：") + deviceIp, this);
    device->setObjectName(QStringLiteral("deviceLabel"));
    // Without this, QLabel would guess the format and could render markup contained in the address
    // text.
    device->setTextFormat(Qt::PlainText);
    layout->addWidget(device);
    auto *text = new QLabel(tr("此设置在当前版本中暂不可用"), this);
    text->setObjectName(QStringLiteral("textLabel"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    // Close has the reject role in a QDialogButtonBox, so the dialog ends as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

EncodeSetFontDlg::~EncodeSetFontDlg() = default;
