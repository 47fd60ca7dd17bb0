/*
 * Builds the common shell of the wall dialogs: label, content area, button row. Subclasses fill
 * the middle and add buttons in their constructors; setData then stores the target and tells them
 * through wallChanged.
 */
#include "overlays/walloverlaydlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WallOverlayDlg::WallOverlayDlg(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent), m_wallLabel(new QLabel(this)), m_body(new QVBoxLayout), m_buttons(new QHBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_wallLabel->setObjectName(QStringLiteral("wallLabel"));
    m_wallLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_wallLabel);
    layout->addLayout(m_body);
    auto *close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("closeBtn"));
    close->setMinimumSize(100, 28);
    // reject() also emits finished, which an embedding WallOverlayFrame passes on as its exit
    // signal.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_buttons->addStretch();
    m_buttons->addWidget(close);
    layout->addLayout(m_buttons);
    setMinimumWidth(320);
}

WallOverlayDlg::~WallOverlayDlg() = default;

void WallOverlayDlg::addButton(QPushButton *button)
{
    button->setMinimumSize(100, 28);
    // Close stays last: with the stretch and close the count is 2, so the first button goes to
    // index 1 and the next to 2.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}

void WallOverlayDlg::addUnavailableNote()
{
    auto *text = new QLabel(tr("此设置在当前版本中暂不可用"), this);
    text->setObjectName(QStringLiteral("textLabel"));
    m_body->addWidget(text);
}

void WallOverlayDlg::setData(int wallType, int wallId, QString ip)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_ip = ip;
    QString text = (wallType == 0 ? tr("矩阵ID：") : tr("屏组ID：")) + QString::number(wallId);
    if (!ip.isEmpty())
        text += QStringLiteral("    ") + tr("节点IP：") + ip;
    m_wallLabel->setText(text);
    // Comes last, since overrides read the new target through the accessors.
    wallChanged();
}
