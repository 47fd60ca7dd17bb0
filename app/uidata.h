#pragma once

#include <QObject>

// Process-wide settings and shared state, loaded from the database at start-up.
class UIData : public QObject
{
    Q_OBJECT
public:
    static UIData *getInstance();

    int m_searchMode = 0;
    int m_mcastVersion = 0;
    int m_systemFontSize = 12;
    int m_vlanMode = 0;
    int m_languageIndex = 0;
    int m_accessLevel = 0;
    int m_extraControl = 0;

private:
    UIData();
};
