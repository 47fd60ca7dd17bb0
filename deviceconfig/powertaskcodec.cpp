/*
 * Converts the fields of a timed task between stored text and values, and decides from them
 * whether a task is due. The form writes with these methods and the checker reads with them, so
 * the spelling of times and lists has to match on both sides. Nothing here keeps state.
 */
#include "deviceconfig/powertaskcodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "app/iphelpers.h"

namespace {
const QLatin1Char kListSeparator(',');
const QLatin1Char kTimeSeparator(':');
// Must stay the beginning of kStampFormat, because isDue looks for the minute key inside the
// stored stamp.
const QLatin1String kMinuteKeyFormat("yyyy-MM-dd hh:mm");
const QLatin1String kStampFormat("yyyy-MM-dd hh:mm:ss");
const int kFirstWeekday = 1;
const int kLastWeekday = 7;

QByteArray command(const char *name)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("cmd"), QLatin1String(name)}}).toJson(QJsonDocument::Compact);
}
} // namespace

QByteArray PowerTaskCodec::resetCommand()
{
    return command("reset");
}

QByteArray PowerTaskCodec::rebootCommand()
{
    return command("reboot");
}

QString PowerTaskCodec::numberListText(const QVector<bool> &ticked)
{
    QString text;
    for (int i = 0; i < ticked.size(); ++i) {
        if (!ticked.at(i))
            continue;
        // Depends on the box position, not on whether text is empty. parseNumberList reads the
        // empty part before a leading comma as 0 and drops it.
        if (i > 0)
            text += kListSeparator;
        text += QString::number(i + 1);
    }
    return text;
}

// Order and duplicates are kept. min has to be at least 1, or parts that are no number would come
// through as 0.
QList<int> PowerTaskCodec::parseNumberList(const QString &text, int min, int max)
{
    QList<int> numbers;
    if (text.isEmpty())
        return numbers;
    for (const QString &part : text.split(kListSeparator, Qt::KeepEmptyParts)) {
        const int n = part.toInt();
        if (n >= min && n <= max)
            numbers << n;
    }
    return numbers;
}

// A time stored as "08:05" would never equal the "8:5" built here from the clock.
QString PowerTaskCodec::timeText(int hour, int minute)
{
    return QString::number(hour) + kTimeSeparator + QString::number(minute);
}

void PowerTaskCodec::parseTimeText(const QString &text, int *hour, int *minute)
{
    const QStringList parts = text.split(kTimeSeparator, Qt::KeepEmptyParts);
    *hour = parts.size() > 0 ? parts.at(0).toInt() : 0;
    *minute = parts.size() > 1 ? parts.at(1).toInt() : 0;
}

QString PowerTaskCodec::cleanIpList(const QString &text)
{
    // A whole run of commas and white space counts as one separator, so "a, b" followed by a line
    // break becomes "a,b".
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts).join(kListSeparator);
}

// An empty text gives one empty item, not an empty list.
QStringList PowerTaskCodec::splitIpList(const QString &text)
{
    return text.split(kListSeparator, Qt::KeepEmptyParts);
}

// Needs a list from cleanIpList: an empty item returned from here would read as no objection.
QString PowerTaskCodec::firstNonAddress(const QString &cleanedList)
{
    if (cleanedList.isEmpty())
        return QString();
    for (const QString &item : splitIpList(cleanedList)) {
        if (!isValidIp(item))
            return item;
    }
    return QString();
}

QString PowerTaskCodec::currentTimeText(const QDateTime &now)
{
    const QTime t = now.time();
    return timeText(t.hour(), t.minute());
}

QString PowerTaskCodec::minuteKey(const QDateTime &now)
{
    return now.toString(kMinuteKeyFormat);
}

QString PowerTaskCodec::stampText(const QDateTime &now)
{
    return now.toString(kStampFormat);
}

bool PowerTaskCodec::isDue(const SQLiteDB::PowerInfo &task, const QDateTime &now)
{
    if (task.status != 1)
        return false;
    const QList<int> weekdays = parseNumberList(QString::fromUtf8(task.week), kFirstWeekday, kLastWeekday);
    if (!weekdays.contains(now.date().dayOfWeek()))
        return false;
    if (QString::fromUtf8(task.time) != currentTimeText(now))
        return false;
    // A stamp "2024-05-06 08:05:02" contains the key "2024-05-06 08:05", so the task rests until
    // the minute is over.
    return task.excute_data_time.isEmpty() || !task.excute_data_time.contains(minuteKey(now));
}
