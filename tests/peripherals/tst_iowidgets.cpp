/*
 * Checks three settings widgets from outside: radio buttons are found by object name, then driven
 * through setters or real clicks, and the result is read back through getters, enabled states and
 * signal spies. Two behaviours run through the cases: setters stay silent while clicks emit, and
 * getters return a value even when no button is selected. Each case builds its own widget on the
 * stack, so no state passes from one to the next.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "peripherals/ioirwidget.h"
#include "peripherals/iowidget.h"
#include "peripherals/relaywidget.h"

class TstIoWidgets : public QObject
{
    Q_OBJECT
private slots:
    void freshWidgetsReportTheirDefaults();
    void ioWidgetSetters_data();
    void ioWidgetSetters();
    void ioWidgetClicks();
    void ioIrSetters();
    void ioIrClicks();
    void relayWidget();

private:
    // Object names from the widget forms are part of what these tests depend on: renaming a button
    // there breaks the lookup. The returned button stays owned by w, so it must not be used after
    // w is gone.
    static QRadioButton *radio(QWidget *w, const char *name)
    {
        auto *r = w->findChild<QRadioButton *>(QString::fromLatin1(name));
        Q_ASSERT(r);
        return r;
    }
};

void TstIoWidgets::freshWidgetsReportTheirDefaults()
{
    IOIRWidget ioir;
    // With no button selected the getters still answer 1, which the unchecked test below confirms
    // is a default and not a selection.
    QCOMPARE(ioir.getIOInType(), 1);
    QCOMPARE(ioir.getIOOutType(), 1);
    QCOMPARE(ioir.getIOOutVal(), 1);
    for (const char *name : {"ioInHigh", "ioInLow", "ioOutHigh", "ioOutLow"})
        QVERIFY2(!radio(&ioir, name)->isEnabled(), name);
    for (const char *name : {"ioInSel", "irInSel", "ioOutSel", "irOutSel"})
        QVERIFY2(!radio(&ioir, name)->isChecked(), name);
    QCOMPARE(ioir.findChild<QGroupBox *>("groupBox")->title(), QStringLiteral("IO-In/IR-In"));
    QCOMPARE(ioir.findChild<QGroupBox *>("groupBox_2")->title(), QStringLiteral("IO-Out/IR-Out"));

    IOWidget io;
    // Direction falls back to 0 and level to 1 here, and unlike the level buttons above, these
    // four start out enabled.
    QCOMPARE(io.getIODir(), 0);
    QCOMPARE(io.getIOVal(), 1);
    QCOMPARE(io.title(), QStringLiteral("IO-00"));
    for (const char *name : {"outputSel", "inputSel", "highSel", "lowSel"}) {
        QVERIFY2(radio(&io, name)->isEnabled(), name);
        QVERIFY2(!radio(&io, name)->isChecked(), name);
    }
    io.setTitle(QStringLiteral("IO01设置"));
    QCOMPARE(io.title(), QStringLiteral("IO01设置"));
}

void TstIoWidgets::ioWidgetSetters_data()
{
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("val");
    QTest::addColumn<int>("gotDir");
    QTest::addColumn<int>("gotVal");
    QTest::addColumn<bool>("levelsEnabled");
    // The setters take out-of-range numbers: level 5 reads back as 1, and in the last row
    // direction 2 reads back as 0, which is output. Choosing input also disables both level
    // buttons.
    QTest::newRow("input high") << 1 << 5 << 1 << 1 << false;
    QTest::newRow("output low") << 0 << 0 << 0 << 0 << true;
    QTest::newRow("2 is output") << 2 << 1 << 0 << 1 << true;
}

void TstIoWidgets::ioWidgetSetters()
{
    QFETCH(int, dir);
    QFETCH(int, val);
    QFETCH(int, gotDir);
    QFETCH(int, gotVal);
    QFETCH(bool, levelsEnabled);
    IOWidget io;
    // The spy must exist before the setters run, otherwise an emission from them would go
    // unnoticed and the final count of 0 would prove nothing.
    QSignalSpy spy(&io, &IOWidget::signalIODirSel);
    io.setIODir(dir);
    io.setIOVal(val);
    QCOMPARE(io.getIODir(), gotDir);
    QCOMPARE(io.getIOVal(), gotVal);
    QCOMPARE(radio(&io, "highSel")->isEnabled(), levelsEnabled);
    QCOMPARE(radio(&io, "lowSel")->isEnabled(), levelsEnabled);
    QCOMPARE(spy.count(), 0);
}

void TstIoWidgets::ioWidgetClicks()
{
    IOWidget io;
    QSignalSpy spy(&io, &IOWidget::signalIODirSel);
    radio(&io, "inputSel")->click();
    QVERIFY(!radio(&io, "highSel")->isEnabled());
    radio(&io, "outputSel")->click();
    QVERIFY(radio(&io, "highSel")->isEnabled());
    QCOMPARE(spy.count(), 2);
    // spy.at(n).at(0) is the first argument of emission n, so input is announced as 1 and output
    // as 0, in click order.
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
    // Direction and level are separate choices.
    QSignalSpy levels(&io, &IOWidget::signalIOValSel);
    radio(&io, "lowSel")->click();
    // If all four buttons shared one exclusive group, choosing a level would clear the direction.
    QVERIFY(radio(&io, "outputSel")->isChecked());
    QCOMPARE(io.getIOVal(), 0);
    QCOMPARE(spy.count(), 2);
    radio(&io, "highSel")->click();
    QCOMPARE(levels.count(), 2);
    QCOMPARE(levels.at(0).at(0).toInt(), 0);
    QCOMPARE(levels.at(1).at(0).toInt(), 1);
    // The setters emit nothing.
    io.setIOVal(0);
    io.setIODir(1);
    QCOMPARE(levels.count(), 2);
    QCOMPARE(spy.count(), 2);
}

void TstIoWidgets::relayWidget()
{
    RelayWidget relay;
    QCOMPARE(relay.findChild<QLabel *>("name")->text(), QStringLiteral("TextLabel"));
    relay.setName(QStringLiteral("继电器"));
    QCOMPARE(relay.findChild<QLabel *>("name")->text(), QStringLiteral("继电器"));
    // Neither state selected counts as closed.
    QVERIFY(!radio(&relay, "radioButton")->isChecked() && !radio(&relay, "radioButton_2")->isChecked());
    QCOMPARE(relay.isChecked(), 1);
    QSignalSpy chosen(&relay, &RelayWidget::signalStatusSel);
    relay.setChecked(0);
    QCOMPARE(relay.isChecked(), 0);
    // Any value other than 0 is expected to mean closed, with 7 as the sample, and the getter
    // normalises it to 1.
    relay.setChecked(7);
    QCOMPARE(relay.isChecked(), 1);
    QVERIFY(!radio(&relay, "radioButton")->isChecked());
    QCOMPARE(chosen.count(), 0);
    radio(&relay, "radioButton")->click();
    QCOMPARE(relay.isChecked(), 0);
    QVERIFY(!radio(&relay, "radioButton_2")->isChecked());
    // The click also deselects the other button, yet one user action must give one signal.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 0);
}

void TstIoWidgets::ioIrSetters()
{
    IOIRWidget w;
    QSignalSpy in(&w, &IOIRWidget::signalIOInTypeSel);
    QSignalSpy out(&w, &IOIRWidget::signalIOOutTypeSel);
    QSignalSpy val(&w, &IOIRWidget::signalIOOutValSel);
    // Setter and getter numbers differ for the output: 2 selects IR, and 3 further down selects
    // IO, which reads back as 0.
    w.setIOOutType(2);
    QVERIFY(radio(&w, "irOutSel")->isChecked());
    QVERIFY(!radio(&w, "ioOutHigh")->isEnabled());
    // A level can still be set while the levels are disabled.
    w.setIOOutVal(0);
    QVERIFY(radio(&w, "ioOutLow")->isChecked());
    QCOMPARE(w.getIOOutVal(), 0);
    w.setIOOutType(3);
    QCOMPARE(w.getIOOutType(), 0);
    QVERIFY(radio(&w, "ioOutHigh")->isEnabled());
    w.setIOOutVal(7);
    QVERIFY(radio(&w, "ioOutHigh")->isChecked());
    QVERIFY(!radio(&w, "ioOutLow")->isChecked());
    w.setIOInType(3);
    QCOMPARE(w.getIOInType(), 0);
    w.setIOInType(1);
    QCOMPARE(w.getIOInType(), 1);
    w.setIOInVal(1);
    QVERIFY(radio(&w, "ioInHigh")->isChecked());
    // Setting the input level marks a button but leaves it disabled, so it is shown and cannot be
    // chosen by the user.
    QVERIFY(!radio(&w, "ioInHigh")->isEnabled());
    QCOMPARE(in.count() + out.count() + val.count(), 0);
}

void TstIoWidgets::ioIrClicks()
{
    IOIRWidget w;
    QSignalSpy in(&w, &IOIRWidget::signalIOInTypeSel);
    QSignalSpy out(&w, &IOIRWidget::signalIOOutTypeSel);
    QSignalSpy val(&w, &IOIRWidget::signalIOOutValSel);
    radio(&w, "irInSel")->click();
    radio(&w, "ioInSel")->click();
    // Unlike the output side, choosing IO for the input does not unlock its level buttons.
    QVERIFY(!radio(&w, "ioInHigh")->isEnabled());
    QVERIFY(!radio(&w, "ioInLow")->isEnabled());
    QCOMPARE(in.count(), 2);
    QCOMPARE(in.at(0).at(0).toInt(), 1);
    QCOMPARE(in.at(1).at(0).toInt(), 0);

    radio(&w, "ioOutSel")->click();
    QVERIFY(radio(&w, "ioOutLow")->isEnabled());
    // takeFirst removes the record, so the same call after the next type click sees that click's
    // emission.
    QCOMPARE(out.takeFirst().at(0).toInt(), 0);
    radio(&w, "ioOutLow")->click();
    QCOMPARE(val.count(), 1);
    QCOMPARE(val.at(0).at(0).toInt(), 1);
    QCOMPARE(w.getIOOutVal(), 0);
    radio(&w, "irOutSel")->click();
    QVERIFY(!radio(&w, "ioOutLow")->isEnabled());
    QCOMPARE(out.takeFirst().at(0).toInt(), 1);
}

// The test class has Q_OBJECT inside a .cpp, so the moc output must be included after it for the
// slots to be found and linked.
QTEST_MAIN(TstIoWidgets)
#include "tst_iowidgets.moc"
