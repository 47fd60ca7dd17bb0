/*
 * Gathers the commands of a matrix switch and sends them in one go. Each buildCommands call
 * appends the commands of one output, and nothing here empties the list after sending, so
 * clearCommands must run before the next switch is built.
 */
#include "panel/elements/matrixbutton.h"

#include <QDebug>

#include "panel/elements/cmdelementlists.h"
#include "panel/elements/cmdelementsender.h"

MatrixButton::MatrixButton(QWidget *parent) : MyQButton(parent) {}

void MatrixButton::setMatrixButtonType(int type)
{
    m_matrixButtonType = type;
    if (type != Switch)
        setPressEffect(0);
}

void MatrixButton::buildCommands(const QString &in, const QString &out)
{
    QVector<int> rejected;
    m_sendList += CmdElementLists::matrixCommands(m_onCmdList, in, out, &rejected);
    for (int index : qAsConst(rejected))
        qWarning().noquote() << "matrix button" << objectName() << ": command" << index
                             << "gives no bytes for input" << in << "and output" << out << "and is not sent";
}

void MatrixButton::sendCommands()
{
    CmdElementSender::send(m_sendList);
}
