#pragma once

#include <QString>

#include "app/myqbutton.h"
#include "panel/commands/cmdmessagenode.h"

// A button of a matrix switcher on a page: input and output buttons of one
// matrix are selected on the page, and a switch button of that matrix sends
// its on list once per selected output, with the input's and the output's
// index filled in.
class MatrixButton : public MyQButton
{
    Q_OBJECT
public:
    enum Type { Switch = 0, Input = 1, Output = 2 };

    explicit MatrixButton(QWidget *parent = nullptr);

    void setMatrixId(int id) { m_matrixId = id; }
    int matrixId() const { return m_matrixId; }
    // Input and output buttons keep their selected look (no press effect).
    void setMatrixButtonType(int type);
    int matrixButtonType() const { return m_matrixButtonType; }
    void setMatrixIndex(const QString &index) { m_matrixIndex = index; }
    QString matrixIndex() const { return m_matrixIndex; }
    void setOnCmdList(const CmdMessageList &list) { m_onCmdList = list; }
    void setOffCmdList(const CmdMessageList &list) { m_offCmdList = list; }

    void clearCommands() { m_sendList.clear(); }
    // Appends the commands of one output; an entry whose filled-in text
    // gives no bytes (or no valid hexadecimal) is left out with a warning.
    void buildCommands(const QString &in, const QString &out);
    const CmdMessageList &sendList() const { return m_sendList; }
    // The whole send list as one list; nothing when empty.
    void sendCommands();

private:
    int m_matrixId = 0;
    int m_matrixButtonType = Switch;
    QString m_matrixIndex;
    CmdMessageList m_onCmdList;
    CmdMessageList m_offCmdList;
    CmdMessageList m_sendList;
};
