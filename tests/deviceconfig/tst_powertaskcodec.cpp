/*
 * Pins down the texts a task is stored and sent as, and the rule that decides when it is due. The
 * number list and time tests cover both directions, writing and parsing, and show that parsing
 * accepts more than writing produces. The due check is stricter: it compares the stored time as
 * text, so a time that loads well may still not match. The functions take their input as
 * arguments, the current time included, so the tests need no setup and can run in any order.
 */
#include <QtTest>

#include <cstring>

#include "deviceconfig/powertaskcodec.h"

namespace {
// Fills in what the due tests vary and leaves the other fields as constructed. strcpy does not
// check lengths, so both texts must fit their fixed arrays together with the closing zero.
SQLiteDB::PowerInfo task(const char *week, const char *time, int status, const QString &fired = QString())
{
    SQLiteDB::PowerInfo t;
    std::strcpy(t.week, week);
    std::strcpy(t.time, time);
    t.status = status;
    t.excute_data_time = fired;
    return t;
}

// 2024-05-07 is a Tuesday.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

class TstPowerTaskCodec : public QObject
{
    Q_OBJECT
private slots:
    void commands();
    void numberListText_data();
    void numberListText();
    void parseNumberList_data();
    void parseNumberList();
    void timeTexts_data();
    void timeTexts();
    void cleanIpList_data();
    void cleanIpList();
    void isDue_data();
    void isDue();
};

// The sizes show that nothing follows the closing brace, such as a line break or a zero byte.
// Splitting keeps empty items, and an empty text gives one empty item, not an empty list.
void TstPowerTaskCodec::commands()
{
    QCOMPARE(PowerTaskCodec::resetCommand(), QByteArray(R"({"cmd":"reset"})"));
    QCOMPARE(PowerTaskCodec::resetCommand().size(), 15);
    QCOMPARE(PowerTaskCodec::rebootCommand(), QByteArray(R"({"cmd":"reboot"})"));
    QCOMPARE(PowerTaskCodec::rebootCommand().size(), 16);
    QCOMPARE(PowerTaskCodec::splitIpList("a,,b"), (QStringList {"a", "", "b"}));
    QCOMPARE(PowerTaskCodec::splitIpList(""), QStringList {""});
}

// Index i stands for the number i + 1. Number 1 is written bare and the others with a comma before
// them, so {1, 3} gives "1,3" while {2, 4} gives ",2,4".
void TstPowerTaskCodec::numberListText_data()
{
    QTest::addColumn<QVector<bool>>("ticked");
    QTest::addColumn<QString>("text");
    QTest::newRow("Monday and Wednesday") << QVector<bool> {true, false, true, false, false, false, false} << "1,3";
    QTest::newRow("Tuesday and Thursday: leading comma")
        << QVector<bool> {false, true, false, true, false, false, false} << ",2,4";
    QTest::newRow("Sunday alone") << QVector<bool> {false, false, false, false, false, false, true} << ",7";
    QTest::newRow("nothing") << QVector<bool>(7, false) << "";
    QVector<bool> months(12, false);
    // Indexes 2 and 11 are the months 3 and 12.
    months[2] = months[11] = true;
    QTest::newRow("March and December") << months << ",3,12";
    QTest::newRow("every month") << QVector<bool>(12, true) << "1,2,3,4,5,6,7,8,9,10,11,12";
}

void TstPowerTaskCodec::numberListText()
{
    QFETCH(QVector<bool>, ticked);
    QFETCH(QString, text);
    QCOMPARE(PowerTaskCodec::numberListText(ticked), text);
}

// Accepts lists with and without the leading comma, since the empty item it makes is dropped like
// other junk. In "0,8,x,5,,-1" just 5 is a number from 1 to 7.
void TstPowerTaskCodec::parseNumberList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("leading comma") << ",2,4" << 7 << QList<int> {2, 4};
    QTest::newRow("bare first") << "1,3" << 7 << QList<int> {1, 3};
    QTest::newRow("out of range and junk dropped") << "0,8,x,5,,-1" << 7 << QList<int> {5};
    QTest::newRow("months") << ",3,12,13" << 12 << QList<int> {3, 12};
    QTest::newRow("empty") << "" << 7 << QList<int>();
}

void TstPowerTaskCodec::parseNumberList()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QList<int>, numbers);
    // The lower bound is 1 for weekdays and months alike; the upper one comes from the data row.
    QCOMPARE(PowerTaskCodec::parseNumberList(text, 1, max), numbers);
}

// A part that is missing or not a number becomes 0, so "7" is 7:00 and "a:b" is midnight.
void TstPowerTaskCodec::timeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("five past eight") << "8:5" << 8 << 5;
    QTest::newRow("midnight") << "0:0" << 0 << 0;
    QTest::newRow("leading zeros load") << "08:05" << 8 << 5;
    QTest::newRow("no minute") << "7" << 7 << 0;
    QTest::newRow("not numbers") << "a:b" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TstPowerTaskCodec::timeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    // Starts at -1 so that an expected 0 proves that the parser wrote the value.
    int h = -1;
    int m = -1;
    PowerTaskCodec::parseTimeText(text, &h, &m);
    QCOMPARE(h, hour);
    QCOMPARE(m, minute);
    // Written without padding, which is the form the due check needs.
    QCOMPARE(PowerTaskCodec::timeText(8, 5), QString("8:5"));
    QCOMPARE(PowerTaskCodec::timeText(23, 59), QString("23:59"));
}

// Commas and line breaks both separate items; blanks around an item and empty items are dropped. A
// malformed item is kept, so that a later check can still name it.
void TstPowerTaskCodec::cleanIpList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("already clean") << "10.0.0.1,10.0.0.2" << "10.0.0.1,10.0.0.2";
    QTest::newRow("blanks around items") << " 10.0.0.1 , 10.0.0.2 " << "10.0.0.1,10.0.0.2";
    QTest::newRow("empty items") << ",10.0.0.1,,10.0.0.2," << "10.0.0.1,10.0.0.2";
    QTest::newRow("one a line") << "10.0.0.1\n10.0.0.2\r\n\t10.0.0.3\n" << "10.0.0.1,10.0.0.2,10.0.0.3";
    QTest::newRow("malformed item kept") << "10.0.0.1, host-a" << "10.0.0.1,host-a";
    QTest::newRow("nothing") << " ,\n " << "";
}

void TstPowerTaskCodec::cleanIpList()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(PowerTaskCodec::cleanIpList(typed), stored);
}

// The rows turn on one condition at a time: the weekday, the time text, status 1 and no firing in
// the current minute. The seconds do not count, so 08:05:59 is still due.
void TstPowerTaskCodec::isDue_data()
{
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fired");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("due");
    QTest::newRow("Tuesday 8:5 at 08:05:03") << ",2,4" << "8:5" << 1 << "" << "2024-05-07 08:05:03" << true;
    QTest::newRow("Thursday too") << ",2,4" << "8:5" << 1 << "" << "2024-05-09 08:05:59" << true;
    QTest::newRow("not on Wednesday") << ",2,4" << "8:5" << 1 << "" << "2024-05-08 08:05:03" << false;
    // The time of day is compared as "8:5", so a stored "08:05" does not equal it at any moment.
    QTest::newRow("leading zeros never match") << ",2" << "08:05" << 1 << "" << "2024-05-07 08:05:03" << false;
    QTest::newRow("another minute") << ",2" << "8:5" << 1 << "" << "2024-05-07 08:06:00" << false;
    QTest::newRow("disabled") << ",2" << "8:5" << 0 << "" << "2024-05-07 08:05:03" << false;
    QTest::newRow("status 2") << ",2" << "8:5" << 2 << "" << "2024-05-07 08:05:03" << false;
    // The two times differ by two seconds but share the minute, which is enough to hold the task
    // back.
    QTest::newRow("fired in this minute") << ",2" << "8:5" << 1 << "2024-05-07 08:05:03" << "2024-05-07 08:05:05"
                                          << false;
    // Same weekday, hour and minute, but another date, so the old stamp does not block it.
    QTest::newRow("fired a week ago") << ",2" << "8:5" << 1 << "2024-04-30 08:05:03" << "2024-05-07 08:05:03"
                                      << true;
    // 2024-05-12 is a Sunday, which Qt's dayOfWeek numbers 7, not 0.
    QTest::newRow("Sunday is 7") << "7" << "23:59" << 1 << "" << "2024-05-12 23:59:01" << true;
    QTest::newRow("midnight") << "1" << "0:0" << 1 << "" << "2024-05-06 00:00:10" << true;
}

void TstPowerTaskCodec::isDue()
{
    QFETCH(QString, week);
    QFETCH(QString, time);
    QFETCH(int, status);
    QFETCH(QString, fired);
    QFETCH(QString, now);
    QFETCH(bool, due);
    // The Latin-1 temporaries live until the end of this statement, by which time task has copied
    // their bytes.
    const SQLiteDB::PowerInfo t = task(week.toLatin1().constData(), time.toLatin1().constData(), status, fired);
    QCOMPARE(PowerTaskCodec::isDue(t, at(now.toLatin1().constData())), due);
}

// No widgets are involved, so the tests run without a display.
QTEST_GUILESS_MAIN(TstPowerTaskCodec)
#include "tst_powertaskcodec.moc"
