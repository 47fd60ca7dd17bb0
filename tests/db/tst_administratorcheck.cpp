/*
 * Drives AdministratorCheck::confirm through timed sequences of answers and checks whether it
 * asks, what it returns and what the operator is told. Each scenario is a data row of three
 * parallel lists, walked step by step, with m_nowMs as the time the check sees. The clock and the
 * count of wrong answers live outside the test object, so init and cleanup both reset them;
 * otherwise one scenario's wait would carry into the next.
 */
#include <QtTest>

#include "app/passwordhash.h"
#include "db/administratorcheck.h"
#include "db/uidata.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

const QString kWrong = QStringLiteral("admin密码不正确，操作未执行!");

} // namespace

// The administrator's password asked for an action of the administrator's:
// every wrong answer in a row makes the next question wait longer, and a
// right one ends the row.
class TstAdministratorCheck : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db.reset(new TestDatabase);
        QVERIFY(m_db->isValid());
        QString stored;
        QVERIFY(PasswordHash::make(QStringLiteral("root1"), &stored));
        QVERIFY(m_db->exec("UPDATE dp_user SET pwd = ?1 WHERE id = 0", {stored}));
        // Any id but 0 will do here: user 0 passes without a question.
        UIData::getInstance()->m_currentUserId = -1;
        m_nowMs = 0;
        // The lambda reads m_nowMs at each call, so a test moves time by assigning the member and
        // never sleeps.
        AdministratorCheck::setClock([this] { return m_nowMs; });
        AdministratorCheck::forgetWrongAnswers();
    }
    void cleanup()
    {
        // The installed clock holds this object's pointer, so it is taken out before the object
        // can go.
        AdministratorCheck::setClock({});
        AdministratorCheck::forgetWrongAnswers();
        m_db.reset();
    }

    void wrongAnswersWaitLonger_data();
    void wrongAnswersWaitLonger();
    void theAdministratorIsNotAsked();

private:
    std::unique_ptr<TestDatabase> m_db;
    qint64 m_nowMs = 0;
};

void TstAdministratorCheck::wrongAnswersWaitLonger_data()
{
    // Each step: the time it comes at, the password typed ("" when no
    // question may come), and what the operator is told ("" for nothing).
    QTest::addColumn<QList<qint64>>("at");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("told");
    const QString wait1 = QStringLiteral("admin密码错误次数过多，请1秒后再试!");
    const QString wait2 = QStringLiteral("admin密码错误次数过多，请2秒后再试!");
    // At 500 ms half a second is left, told as 1; at exactly 1000 ms the question comes again.
    QTest::newRow("a second try within the first second")
        << QList<qint64>{0, 500, 1000} << QStringList{"guess", "", "root1"} << QStringList{kWrong, wait1, ""};
    QTest::newRow("twice as long after the second")
        << QList<qint64>{0, 1000, 2500, 3000} << QStringList{"guess", "guess", "", "root1"}
        << QStringList{kWrong, kWrong, wait1, ""};
    // The second wrong answer at 1000 blocks until 3000; at 1001 that leaves 1999 ms, told as 2
    // seconds.
    QTest::newRow("the time left, rounded up")
        << QList<qint64>{0, 1000, 1001} << QStringList{"guess", "guess", ""} << QStringList{kWrong, kWrong, wait2};
    // The wrong answer at 3000 counts as a first one again, so 500 ms later the wait is 1 second.
    QTest::newRow("a right answer ends the row")
        << QList<qint64>{0, 1000, 3000, 3000, 3500} << QStringList{"guess", "guess", "root1", "guess", ""}
        << QStringList{kWrong, kWrong, "", kWrong, wait1};
    // The waits double from 1 to 256 seconds (255000 to 511000), then stop at 300 instead of 512.
    QTest::newRow("eleven wrong answers")
        << QList<qint64>{0, 1000, 3000, 7000, 15000, 31000, 63000, 127000, 255000, 511000, 811000, 811000}
        << QStringList{"g", "g", "g", "g", "g", "g", "g", "g", "g", "g", "g", ""}
        << QStringList{kWrong, kWrong, kWrong, kWrong, kWrong, kWrong, kWrong, kWrong, kWrong, kWrong, kWrong,
                       QStringLiteral("admin密码错误次数过多，请300秒后再试!")};
}

void TstAdministratorCheck::wrongAnswersWaitLonger()
{
    QFETCH(QList<qint64>, at);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, told);
    for (int i = 0; i < at.size(); ++i) {
        m_nowMs = at.at(i);
        RecordingNotifier notifier;
        notifier.install();
        const bool asked = !typed.at(i).isEmpty();
        if (asked)
            notifier.answerNextText(typed.at(i));
        const bool allowed = AdministratorCheck::confirm(nullptr, "a test");
        QCOMPARE(notifier.textRequests.size(), asked ? 1 : 0);
        // A step inside the wait has an empty answer, so it must be refused too.
        QCOMPARE(allowed, typed.at(i) == QStringLiteral("root1"));
        // Information boxes are shown from the event queue.
        QCoreApplication::processEvents();
        QCOMPARE(notifier.texts(), told.at(i).isEmpty() ? QStringList() : QStringList{told.at(i)});
    }
}

// Logged in as admin nothing is asked, whatever came before.
void TstAdministratorCheck::theAdministratorIsNotAsked()
{
    RecordingNotifier notifier;
    notifier.install();
    notifier.answerNextText(QStringLiteral("guess"));
    QVERIFY(!AdministratorCheck::confirm(nullptr, "a test"));
    // The wrong answer above started a wait and the clock stands still, yet user 0 passes at once.
    UIData::getInstance()->m_currentUserId = 0;
    QVERIFY(AdministratorCheck::confirm(nullptr, "a test"));
    QCOMPARE(notifier.textRequests.size(), 1);
}

QTEST_GUILESS_MAIN(TstAdministratorCheck)
#include "tst_administratorcheck.moc"
