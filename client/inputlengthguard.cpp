/*
 * Cuts a line edit's text to kMaxChars on every change, whether typed or set by code.
 */
#include "client/inputlengthguard.h"

#include <QLineEdit>

#include "app/globaldata.h"
#include "app/notifier.h"

InputLengthGuard::InputLengthGuard(QLineEdit *edit, bool masked, QObject *parent)
    : QObject(parent), m_edit(edit), m_masked(masked)
{
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(m_edit, &QLineEdit::textChanged, this, &InputLengthGuard::onTextChanged);
}

void InputLengthGuard::onTextChanged(const QString &text)
{
    if (text.size() > kMaxChars) {
        // setText() emits textChanged again: 18 characters become 16, and the nested call passes
        // both tests without touching m_cutTold.
        m_edit->setText(text.left(kMaxChars));
        if (m_masked && !m_cutTold) {
            m_cutTold = true;
            GlobalData::getInstance()->showInformation(tr("提示"), tr("密码最多16个字符，多出的字符已去掉!"),
                                                       Notifier::Ok);
        }
        return;
    }
    if (text.size() < kMaxChars)
        m_cutTold = false;
}
