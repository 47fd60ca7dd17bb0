#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "app/myqbutton.h"

class CmdPacketQueue;

// A button that hands a packet of its status name, id and the byte strings
// of the new state to a worker queue when its state changes. Its look is
// left to whoever changes the state.
class CmdCommonStatusButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CmdCommonStatusButton(QWidget *parent = nullptr);

    // Not owned; null sends nothing.
    void setPacketQueue(CmdPacketQueue *queue) { m_packetQueue = queue; }
    void setHeaderValue(int value) { m_headerValue = value; }
    // At most 32 bytes in UTF-8 and a positive id, or no packet is made.
    void setStatus(const QString &name, int id);
    void setItemParam(int param) { m_itemParam = param; }
    void setDataLists(const QVector<QByteArray> &onList, const QVector<QByteArray> &offList);

public slots:
    // true: the button was selected (its on list), false: deselected.
    void onStatusChange(bool selected);

private:
    CmdPacketQueue *m_packetQueue = nullptr;
    int m_headerValue = 0;
    QString m_statusName;
    int m_statusId = 0;
    int m_itemParam = 0;
    QVector<QByteArray> m_offDataList;
    QVector<QByteArray> m_onDataList;
};
