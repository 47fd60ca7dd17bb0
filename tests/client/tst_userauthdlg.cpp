/*
 * Tests a dialog that turns a typed access code into a level, using a code table made here. The
 * cases type into the line edit and press the buttons as a user would, then read m_level, the
 * dialog result and the message boxes caught by RecordingNotifier. Boxes arrive through the event
 * loop, so a check on them has to let events run first.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/userauthdlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"

namespace {

// A table of the tests' own: two codes per level, as the program's are made.
AccessCodeTable codes()
{
    // Level 4 has no entry. The second argument differs from entry to entry, and the third is the
    // code a user types.
    return AccessCodeTable({
        AccessCodeTable::makeEntry(1, "s1", QStringLiteral("lvone11")),
        AccessCodeTable::makeEntry(1, "s2", QStringLiteral("1111111")),
        AccessCodeTable::makeEntry(2, "s3", QStringLiteral("lvtwo22")),
        AccessCodeTable::makeEntry(2, "s4", QStringLiteral("2222222")),
        AccessCodeTable::makeEntry(3, "s5", QStringLiteral("levelthree")),
        AccessCodeTable::makeEntry(3, "s6", QStringLiteral("3333333")),
        AccessCodeTable::makeEntry(5, "s7", QStringLiteral("lvfive5")),
        AccessCodeTable::makeEntry(5, "s8", QStringLiteral("5555555")),
    });
}

QLineEdit *edit(UserAuthDlg &dlg)
{
    return dlg.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

void confirm(UserAuthDlg &dlg)
{
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("confirmBtn")), Qt::LeftButton);
}

} // namespace

class TestUserAuthDlg : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Information boxes are queued: none of a previous case may arrive here.
        QCoreApplication::processEvents();
    }

    void theForm()
    {
        UserAuthDlg dlg(codes());
        QCOMPARE(dlg.size(), QSize(401, 116));
        QCOMPARE(dlg.m_level, 0);
        QCOMPARE(edit(dlg)->echoMode(), QLineEdit::Password);
        // Of the nine characters typed, the hyphen, exclamation mark, space and underscore are
        // dropped, which leaves abcd9.
        QTest::keyClicks(edit(dlg), QStringLiteral("ab-c! d_9"));
        QCOMPARE(edit(dlg)->text(), QStringLiteral("abcd9"));
    }

    void eachCodeGrantsItsLevel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::newRow("level 1 word") << QStringLiteral("lvone11") << 1;
        QTest::newRow("level 1 number") << QStringLiteral("1111111") << 1;
        QTest::newRow("level 2 word") << QStringLiteral("lvtwo22") << 2;
        QTest::newRow("level 2 number") << QStringLiteral("2222222") << 2;
        QTest::newRow("level 3 word") << QStringLiteral("levelthree") << 3;
        QTest::newRow("level 3 number") << QStringLiteral("3333333") << 3;
        QTest::newRow("level 5 word") << QStringLiteral("lvfive5") << 5;
        QTest::newRow("level 5 number") << QStringLiteral("5555555") << 5;
        // From here on the rows are refusals: a code must match in full and in case, and level 0
        // stands for nothing granted.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one character more") << QStringLiteral("lvone11x") << 0;
        QTest::newRow("one digit more") << QStringLiteral("11111111") << 0;
        QTest::newRow("a letter in the other case") << QStringLiteral("lvOne11") << 0;
        QTest::newRow("all upper case") << QStringLiteral("LEVELTHREE") << 0;
    }

    void eachCodeGrantsItsLevel()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        RecordingNotifier notifier;
        notifier.install();
        UserAuthDlg dlg(codes());
        dlg.show();
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        QTest::keyClicks(edit(dlg), code);
        confirm(dlg);
        QCOMPARE(dlg.m_level, level);
        if (level) {
            QCOMPARE(accepted.count(), 1);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // A box would arrive only with the event loop, so without this call the next check
            // would pass even if one had been queued.
            QCoreApplication::processEvents();
        QVERIFY(notifier.boxes.isEmpty());
        } else {
            // A refused code leaves the dialog open for another try.
            QCOMPARE(accepted.count(), 0);
            QVERIFY(dlg.isVisible());
            QTRY_COMPARE(notifier.texts(), QStringList{"口令不正确"});
            QCOMPARE(notifier.boxes.at(0).title, QStringLiteral("提示"));
        }
    }

    void aWrongCodeThenARightOne()
    {
        RecordingNotifier notifier;
        notifier.install();
        UserAuthDlg dlg(codes());
        int result = -1;
        // The callback is set before exec(), which does not return until the dialog is closed from
        // inside it.
        onNextModal([&](QWidget *) {
            QTest::keyClicks(edit(dlg), QStringLiteral("lvone12"));
            confirm(dlg);
            QCOMPARE(dlg.m_level, 0);
            // Key clicks add to the text already there, so without clearing, the second try would
            // be lvone12lvtwo22.
            edit(dlg)->clear();
            QTest::keyClicks(edit(dlg), QStringLiteral("lvtwo22"));
            confirm(dlg);
        });
        result = dlg.exec();
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dlg.m_level, 2);
        // The one box belongs to the wrong code; the right one adds none.
        QTRY_COMPARE(notifier.boxes.size(), 1);
    }

    void cancelAfterAWrongCodeRejects()
    {
        RecordingNotifier notifier;
        notifier.install();
        UserAuthDlg dlg(codes());
        onNextModal([&](QWidget *) {
            QTest::keyClicks(edit(dlg), QStringLiteral("nope"));
            confirm(dlg);
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cancelBtn")), Qt::LeftButton);
        });
        // The refused code does not end exec(); the cancel button does, and the level stays 0.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(dlg.m_level, 0);
    }
};

QTEST_MAIN(TestUserAuthDlg)
#include "tst_userauthdlg.moc"
