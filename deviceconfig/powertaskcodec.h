#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/powertable.h"

// The text forms of a timed reboot task (weekday and month lists, time of
// day, device list), the commands its devices get, and when it is due.
class PowerTaskCodec
{
public:
    static constexpr quint16 kPort = 6004;
    static constexpr int kNameMaxBytes = 255;
    static constexpr int kMonthsMaxBytes = 127;
    static constexpr int kWeekMaxBytes = 31;

    // {"cmd":"reset"}: what the checker sends when a task is due.
    static QByteArray resetCommand();
    // {"cmd":"reboot"}: what the task dialog's apply sends.
    static QByteArray rebootCommand();

    // Ticked boxes in box order (index 0 is number 1): the first box writes
    // its number bare, every later ticked box "," and its number, so a list
    // whose first box is clear starts with "," (Tuesday and Thursday: ",2,4").
    static QString numberListText(const QVector<bool> &ticked);
    // The numbers within min..max of a list: split at ",", a part that is no
    // number counts as 0 (and so drops out).
    static QList<int> parseNumberList(const QString &text, int min, int max);

    // "8:5": hour and minute in decimal without leading zeros.
    static QString timeText(int hour, int minute);
    // The first and second part of "h:m"; a missing or non-numeric part is 0.
    static void parseTimeText(const QString &text, int *hour, int *minute);

    // A device list as it is stored: the addresses separated by "," without
    // blanks, empty items or line breaks (an operator may type one address a
    // line or put blanks after the commas; the checker takes the text as it
    // stands). Items that are no addresses are kept as typed.
    static QString cleanIpList(const QString &text);
    // The items of a stored list, split at "," with empty ones kept.
    static QStringList splitIpList(const QString &text);
    // The first item of a cleaned list that is not a dotted IPv4 address
    // (isValidIp); empty when every item is one (or there is none).
    static QString firstNonAddress(const QString &cleanedList);

    // The texts a check compares, from one reading of the clock.
    static QString currentTimeText(const QDateTime &now);
    static QString minuteKey(const QDateTime &now); // "yyyy-MM-dd hh:mm"
    static QString stampText(const QDateTime &now); // "yyyy-MM-dd hh:mm:ss"

    // Due in the minute of `now`: enabled, its weekdays hold today, its time
    // is exactly the current one, and its last firing is not in this minute.
    // Months and mode do not count: a task fires on its weekdays every month.
    static bool isDue(const SQLiteDB::PowerInfo &task, const QDateTime &now);
};
