/*
 * A click turns the stored items into one command list and hands it to the client; when no item
 * can be sent, the client is not called.
 */
#include "panel/commands/morecmdbutton.h"

#include "panel/commands/cmdmessageclient.h"

MoreCmdButton::MoreCmdButton(QWidget *parent, CmdMessageClient *client)
    : MyQButton(parent)
    , m_cmdClient(client ? client : CmdMessageClient::getInstance())
{
    connect(this, &QPushButton::clicked, this, &MoreCmdButton::onClicked);
}

void MoreCmdButton::onClicked()
{
    const QVector<CmdMessageNode> list = moreCmdItemsToList(m_cmdItems);
    if (!list.isEmpty())
        m_cmdClient->addCmdList(list);
}
