#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

// One query of a central-control feedback definition, as "mid_ctrl.dat"
// lists it. Texts are zero-terminated UTF-8.
struct MidCtrlCmd
{
    static constexpr int kNameSize = 64;
    static constexpr int kDataSize = 1024;
    // send_type of a command that is asked periodically; any other value asks
    // once per trigger.
    static constexpr int kPeriodic = 1;
    // data_type of hexadecimal data; any other value sends the text's bytes.
    static constexpr int kHexData = 0;

    int32_t uuid = 0;
    char name[kNameSize] = {};
    int32_t send_type = 0;
    int32_t ms = 0;
    int32_t data_type = 0;
    char data[kDataSize] = {};

    QString nameText() const;
    QString dataText() const;
    void setName(const QString &text);
    // False, leaving the field as it was, when the text's UTF-8 bytes do not
    // fit (a query is never cut).
    bool setData(const QString &text);
};
