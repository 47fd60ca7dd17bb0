#pragma once

#include <QObject>
#include <QString>

// Process-wide settings and shared state, loaded from the database at start-up.
class UIData : public QObject
{
    Q_OBJECT
public:
    static UIData *getInstance();

    // Brings the main database up to the current schema: creates the tables
    // that older files lack, drops obsolete columns, adds missing ones and
    // repairs incomplete wall cells. 1 when the database changed, else 0.
    // Touches no member.
    static int upgradeDbSchema();

    int m_searchMode = 0;
    int m_mcastVersion = 0;
    int m_systemFontSize = 12;
    int m_vlanMode = 0;
    int m_languageIndex = 0;
    int m_accessLevel = 0;
    int m_extraControl = 0;
    // "manager_ip" of section "config": management node addresses, comma-separated.
    QString m_managerIp;

private:
    UIData();
};
