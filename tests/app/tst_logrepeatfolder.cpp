#include <QtTest>

#include "app/logrepeatfolder.h"

namespace {
// Plays "<text>@<ms>" (a line offered) and "tick@<ms>" (the timer asking for
// what is due) through a folder with a 1000 ms interval and returns what is
// written: a line's text, or "<text> x<count>" for a summary.
QStringList play(const QStringList &events)
{
    LogRepeatFolder folder(1000);
    QStringList written;
    auto summary = [&written](const LogRepeatFolder::Summary &s) {
        written << QString::fromStdString(s.where) + " x" + QString::number(s.count) + (s.period == 2 ? " in turn" : "");
    };
    for (const QString &event : events) {
        const QStringList parts = event.split('@');
        const std::int64_t now = parts.at(1).toLongLong();
        LogRepeatFolder::Summary s;
        if (parts.at(0) == "tick") {
            if (folder.takeDue(now, &s))
                summary(s);
            continue;
        }
        if (parts.at(0) == "flush") {
            if (folder.takePending(&s))
                summary(s);
            continue;
        }
        // The place stands for the line in the summary, so tests can tell
        // which run a count belongs to.
        const std::string text = parts.at(0).toStdString();
        if (folder.offer(0, text, text, now, &s)) {
            if (s.count > 0)
                summary(s);
            written << parts.at(0);
        }
    }
    return written;
}
} // namespace

class TstLogRepeatFolder : public QObject
{
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void sameTextOtherLevelOrPlace();
    void nextDue();
    void summaryText();
};

void TstLogRepeatFolder::folding_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("different lines all written")
        << QStringList{"a@0", "b@1", "a@2"} << QStringList{"a", "b", "a"};
    QTest::newRow("repeats counted until a different line")
        << QStringList{"a@0", "a@1", "a@2", "a@3", "b@4"} << QStringList{"a", "a x3", "b"};
    QTest::newRow("one repeat still summarised") << QStringList{"a@0", "a@1", "b@2"}
                                                 << QStringList{"a", "a x1", "b"};
    QTest::newRow("not due before the interval")
        << QStringList{"a@0", "a@10", "tick@999"} << QStringList{"a"};
    QTest::newRow("due an interval after the line")
        << QStringList{"a@0", "a@10", "tick@1000", "b@1001"} << QStringList{"a", "a x1", "b"};
    QTest::newRow("a steady flood gives one count per interval")
        << QStringList{"a@0",   "a@100",  "a@900",  "tick@1000", "a@1100", "a@1500",
                       "a@1999", "tick@2000", "tick@2500", "b@2600"}
        << QStringList{"a", "a x2", "a x3", "b"};
    QTest::newRow("nothing counted, no summary on a tick") << QStringList{"a@0", "tick@5000"} << QStringList{"a"};
    QTest::newRow("a repeat long after the line is written again")
        << QStringList{"a@0", "a@5000", "a@5001", "b@5002"} << QStringList{"a", "a", "a x1", "b"};
    QTest::newRow("flush writes the count and the run goes on")
        << QStringList{"a@0", "a@1", "flush@2", "a@3", "b@4"} << QStringList{"a", "a x1", "a x1", "b"};
    QTest::newRow("flush with nothing counted") << QStringList{"a@0", "flush@1", "b@2"} << QStringList{"a", "b"};
    // Two lines in turn are folded once they have alternated.
    QTest::newRow("two lines in turn")
        << QStringList{"a@0", "b@1", "a@2", "b@3", "a@4", "b@5", "c@6"} << QStringList{"a", "b", "a", "b x3 in turn", "c"};
    QTest::newRow("a line that breaks the turn ends it and is written")
        << QStringList{"a@0", "b@1", "a@2", "b@3", "a@4", "a@5", "a@6", "b@7"}
        << QStringList{"a", "b", "a", "b x2 in turn", "a", "a x1", "b"};
    QTest::newRow("one line, then two in turn")
        << QStringList{"a@0", "a@1", "a@2", "b@3", "a@4", "b@5", "flush@6"}
        << QStringList{"a", "a x2", "b", "a", "b x1 in turn"};
    QTest::newRow("two lines in turn, counted per interval")
        << QStringList{"a@0", "b@1", "a@2", "b@3", "a@500", "tick@1002", "b@1100", "a@1200", "c@1300"}
        << QStringList{"a", "b", "a", "b x2 in turn", "b x2 in turn", "c"};
    QTest::newRow("three lines in turn are not folded")
        << QStringList{"a@0", "b@1", "c@2", "a@3", "b@4", "c@5"} << QStringList{"a", "b", "c", "a", "b", "c"};
}

void TstLogRepeatFolder::folding()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, written);
    QCOMPARE(play(events), written);
}

void TstLogRepeatFolder::sameTextOtherLevelOrPlace()
{
    LogRepeatFolder folder;
    LogRepeatFolder::Summary s;
    QVERIFY(folder.offer(0, "f.cpp:1, f", "x", 0, &s));
    QVERIFY(folder.offer(1, "f.cpp:1, f", "x", 1, &s));
    QVERIFY(folder.offer(1, "f.cpp:2, f", "x", 2, &s));
    QVERIFY(!folder.offer(1, "f.cpp:2, f", "x", 3, &s));
    QVERIFY(folder.offer(1, "f.cpp:2, f", "y", 4, &s));
    QCOMPARE(s.count, std::int64_t(1));
    QCOMPARE(s.type, 1);
    QCOMPARE(s.where, std::string("f.cpp:2, f"));
    // A new folder forgets the run: its first line is written.
    folder.reset();
    QVERIFY(folder.offer(1, "f.cpp:2, f", "y", 5, &s));
    QCOMPARE(s.count, std::int64_t(0));
}

void TstLogRepeatFolder::nextDue()
{
    LogRepeatFolder folder(250);
    LogRepeatFolder::Summary s;
    QCOMPARE(folder.nextDueMs(), std::int64_t(-1));
    folder.offer(0, "w", "x", 100, &s);
    QCOMPARE(folder.nextDueMs(), std::int64_t(-1));
    folder.offer(0, "w", "x", 120, &s);
    QCOMPARE(folder.nextDueMs(), std::int64_t(350));
    QVERIFY(folder.takeDue(350, &s));
    QCOMPARE(folder.nextDueMs(), std::int64_t(-1));
}

void TstLogRepeatFolder::summaryText()
{
    QCOMPARE(QString::fromStdString(LogRepeatFolder::summaryText(12)), QString::fromUtf8("… repeated 12 times"));
    QCOMPARE(QString::fromStdString(LogRepeatFolder::summaryText(12, 2)),
             QString::fromUtf8("… the last 2 lines repeated in turn, 12 more lines"));
}

QTEST_GUILESS_MAIN(TstLogRepeatFolder)
#include "tst_logrepeatfolder.moc"
