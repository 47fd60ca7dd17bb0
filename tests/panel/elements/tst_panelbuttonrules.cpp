/*
 * Checks the rules behind the panel's buttons as plain functions, without a page or a widget: how
 * a link target becomes a page file, which addresses may open, how a command line is split, and
 * how modes and pop-up sizes are worked out. Most cases are rows of data, each giving an input and
 * its expected result. The last test covers the approvals of commands, which outlive the object
 * that stored them because they are kept in config.ini.
 */
#include <QtTest>

#include <QSettings>

#include "panel/elements/commandapprovals.h"
#include "panel/elements/panelbuttonrules.h"
#include "tests/support/testworkdir.h"

class TstPanelButtonRules : public QObject
{
    Q_OBJECT
private slots:
    void pageTarget_data();
    void pageTarget();
    void webAddresses_data();
    void webAddresses();
    void commandsSplitWithoutAShell_data();
    void commandsSplitWithoutAShell();
    void audioModes();
    void popupSizeScalesToThePage();
    void approvalsAreByExactTextAndStayLocal();
};

void TstPanelButtonRules::pageTarget_data()
{
    QTest::addColumn<int>("funcType");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("link gets the extension") << 0 << "settings" << "settings.json";
    QTest::newRow("extension is case sensitive") << 0 << "settings.JSON" << "settings.JSON.json";
    QTest::newRow("already a page file") << 0 << "main.json" << "main.json";
    QTest::newRow("empty stays empty") << 0 << "" << "";
    QTest::newRow("pop-up kind 1 gets it") << 1 << "help" << "help.json";
    // Function types 0 and 1 add ".json"; type 2 passes the target on untouched.
    QTest::newRow("other pop-up kinds keep the name") << 2 << "help" << "help";
}

void TstPanelButtonRules::pageTarget()
{
    QFETCH(int, funcType);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QCOMPARE(PanelButtonRules::pageTarget(funcType, target), expected);
}

void TstPanelButtonRules::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("http") << "http://127.0.0.1:1/x" << true;
    // The scheme is compared without regard to case, unlike the page extension above.
    QTest::newRow("https, capital scheme") << "HTTPS://127.0.0.1/a?b=c" << true;
    QTest::newRow("file") << "file:///x" << false;
    QTest::newRow("script") << "javascript:x" << false;
    QTest::newRow("share") << "smb://h/s" << false;
    // The scheme alone is not enough; an address without a host is refused.
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("plain path") << "/etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
}

void TstPanelButtonRules::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(PanelButtonRules::isWebAddress(address), opens);
}

void TstPanelButtonRules::commandsSplitWithoutAShell_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("quotes group") << "tool --a \"b c\"" << true << "tool" << QStringList{"--a", "b c"};
    // No shell reads the line, so the semicolon stays part of the program's name and the rest are
    // plain arguments.
    QTest::newRow("shell syntax is only text") << "tool; rm -rf x" << true << "tool;" << QStringList{"rm", "-rf", "x"};
    QTest::newRow("blanks only") << "   " << false << "" << QStringList{};
    QTest::newRow("empty") << "" << false << "" << QStringList{};
}

void TstPanelButtonRules::commandsSplitWithoutAShell()
{
    QFETCH(QString, command);
    QFETCH(bool, ok);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // Both outputs start with a leftover value, so the rows that fail also show that splitCommand
    // empties them instead of leaving old content.
    QString gotProgram = QStringLiteral("stale");
    QStringList gotArguments{QStringLiteral("stale")};
    QCOMPARE(PanelButtonRules::splitCommand(command, &gotProgram, &gotArguments), ok);
    QCOMPARE(gotProgram, program);
    QCOMPARE(gotArguments, arguments);
}

void TstPanelButtonRules::audioModes()
{
    // Modes 0 to 2 pass unchanged; 3, 5 and -1 fall back to 0.
    const QVector<QPair<int, int>> cases{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto &c : cases)
        QCOMPARE(PanelButtonRules::audioMode(c.first), c.second);
}

void TstPanelButtonRules::popupSizeScalesToThePage()
{
    QCOMPARE(PanelButtonRules::scaleToPage(800, 1920, 1920), 800);
    // 400 * 1040 / 1080 is 385.2, cut to 385. In the next check 1079 * 1000 / 1080 gives 999,
    // whereas the integer division 1000 / 1080 done first would give 0.
    QCOMPARE(PanelButtonRules::scaleToPage(400, 1040, 1080), 385);
    // Multiplying first keeps what dividing first would lose.
    QCOMPARE(PanelButtonRules::scaleToPage(1079, 1000, 1080), 999);
    // A page height or width of 0 gives 0 instead of a division by zero.
    QCOMPARE(PanelButtonRules::scaleToPage(100, 1000, 0), 0);
}

void TstPanelButtonRules::approvalsAreByExactTextAndStayLocal()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const QString command = QStringLiteral("tool --a \"b c\"");
    {
        // The block ends this object's life before the file is read. Allowing the command twice
        // must still leave a single entry in the stored list.
        CommandApprovals approvals;
        QVERIFY(!approvals.isAllowed(command));
        approvals.allow(command);
        approvals.allow(command);
        QVERIFY(approvals.isAllowed(command));
        QVERIFY(!approvals.isAllowed(QStringLiteral("tool --a \"b d\"")));
        QVERIFY(!approvals.isAllowed(QString()));
    }
    // Kept in the local settings file, once, and read again by a new reader.
    const QSettings settings(dir.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("panel/allowed_commands")).toStringList(), QStringList{command});
    QVERIFY(CommandApprovals().isAllowed(command));
}

// These rules need no widgets, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TstPanelButtonRules)
#include "tst_panelbuttonrules.moc"
