#pragma once

#include <QVector>

#include "app/myqbutton.h"
#include "panel/commands/morecmditem.h"

class CmdMessageClient;

// A button that sends its own list of raw commands on a click: every item
// that can be sent, in one list, so they go in order with their pauses and,
// consecutive items to one target, over one connection.
class MoreCmdButton : public MyQButton
{
    Q_OBJECT
public:
    // A null client means the process-wide sender.
    explicit MoreCmdButton(QWidget *parent = nullptr, CmdMessageClient *client = nullptr);

    void setCmdItems(const QVector<MoreCmdItem> &items) { m_cmdItems = items; }
    QVector<MoreCmdItem> cmdItems() const { return m_cmdItems; }

public slots:
    void onClicked();

private:
    CmdMessageClient *m_cmdClient;
    QVector<MoreCmdItem> m_cmdItems;
};
