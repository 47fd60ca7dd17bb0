#include "overlays/walloverlaydlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WallOverlayDlg::WallOverlayDlg(const QString &objectName, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_wallLabel = new QLabel(this);
    m_wallLabel->setObjectName(QStringLiteral("wallLabel"));
    m_wallLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_wallLabel);
    auto *text = new QLabel(tr("此设置在当前版本中暂不可用"), this);
    text->setObjectName(QStringLiteral("textLabel"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

WallOverlayDlg::~WallOverlayDlg() = default;

void WallOverlayDlg::setData(int wallType, int wallId, QString ip)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_ip = ip;
    m_wallLabel->setText(tr("屏组ID：") + QString::number(wallId));
}
