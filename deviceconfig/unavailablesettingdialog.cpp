/*
 * Builds a small modal message from a label and an OK button, titled with the setting's name; the
 * widgets are children of the dialog and are deleted with it.
 */
#include "deviceconfig/unavailablesettingdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UnavailableSettingDialog::UnavailableSettingDialog(const QString &setting, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UnavailableSettingDialog"));
    setWindowTitle(setting);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(tr("此设置在当前版本中暂不可用"), this);
    m_text->setObjectName(QStringLiteral("textLabel"));
    layout->addWidget(m_text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only the caption changes: the button keeps its accept role, which makes the box emit
    // accepted.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

UnavailableSettingDialog::~UnavailableSettingDialog() = default;
