/*
 * Turns a change of state into one packet for the worker queue. The setters only store values and
 * onStatusChange packs whatever they hold at that moment, so they have to be set before the first
 * change.
 */
#include "panel/commands/cmdcommonstatusbutton.h"

#include "panel/commands/cmdcommonstatuspacket.h"
#include "panel/commands/cmdpacketqueue.h"

CmdCommonStatusButton::CmdCommonStatusButton(QWidget *parent) : MyQButton(parent) {}

void CmdCommonStatusButton::setStatus(const QString &name, int id)
{
    m_statusName = name;
    m_statusId = id;
}

void CmdCommonStatusButton::setDataLists(const QVector<QByteArray> &onList, const QVector<QByteArray> &offList)
{
    m_onDataList = onList;
    m_offDataList = offList;
}

void CmdCommonStatusButton::onStatusChange(bool selected)
{
    if (!m_packetQueue)
        return;
    CmdCommonStatusPacket packet;
    // When pack refuses the values, nothing is queued and the change of state stands.
    if (CmdCommonStatusPacket::pack(m_headerValue, m_statusName, m_statusId, m_itemParam,
                                    selected ? m_onDataList : m_offDataList, &packet))
        m_packetQueue->addPacket(packet);
}
