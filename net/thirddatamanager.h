#pragma once

#include <QObject>

// External control server: JSON commands on UDP port 6104.
class ThirdDataManager : public QObject
{
    Q_OBJECT
public:
    static ThirdDataManager *getInstance();
    void startUdpServer();

private:
    ThirdDataManager() = default;
};
