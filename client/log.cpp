/*
 * Converts callers' plain values into the record and list types of the one OpLogTable that the
 * shared instance owns.
 */
#include "client/log.h"

#include <cstring>

#include <QList>

#include "app/globaldata.h"

Log *Log::getInstance()
{
    // The object is never deleted, so it stays usable while other statics are destroyed at exit.
    static Log *instance = new Log;
    return instance;
}

int Log::add(int userId, int level, const std::string &action)
{
    SQLiteDB::OpLogInfo info;
    info.userid = userId;
    info.type = level;
    info.action = QString::fromStdString(action);
    // An IPv4 text always fits; anything longer is cut, never left unterminated.
    const QByteArray ip = GlobalData::getInstance()->m_localCommIp.toUtf8();
    std::strncpy(info.client_ip, ip.constData(), sizeof info.client_ip - 1);
    info.client_ip[sizeof info.client_ip - 1] = '\0';
    m_table.insertOne(&info);
    return 0;
}

int Log::del(int id)
{
    m_table.deleteOne(unsigned(id));
    return 0;
}

int Log::getList(int userId, int start, int end, const std::vector<int> &levels,
                 std::vector<SQLiteDB::OpLogInfo> &list)
{
    // The table takes a QList; an empty vector becomes an empty list and is not widened to all
    // levels.
    QList<int> wanted;
    wanted.reserve(int(levels.size()));
    for (int level : levels)
        wanted.append(level);
    m_table.getList(unsigned(userId), unsigned(start), unsigned(end), wanted, list);
    return 0;
}
