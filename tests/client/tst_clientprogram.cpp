/*
 * Runs the client executable as a child process in a temporary working folder and judges it by its
 * output, its exit code and what it wrote to the database. The settings file, the administrator's
 * password and the places must be in place before run() starts the program. run() steers it
 * through environment variables and returns when the process has ended, so the login count is read
 * after that.
 */
#include <QProcess>
#include <QtTest>

#include "app/passwordcipher.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

// The client program as a whole, in a prepared working folder: its welcome
// dialog is entered, the administrator logs in and its main window shows the
// administrator's places.
class TstClientProgram : public QObject
{
    Q_OBJECT
private slots:
    void welcomeLoginMainWindow();
};

namespace {
// Puts -1 into exitCode when the program crashed or had to be killed after 60 seconds, so such an
// end cannot pass for the expected 3.
QString run(TestDatabase &db, const QString &login, int *exitCode)
{
    QProcess program;
    program.setWorkingDirectory(db.dir().path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plugin lets the client open its windows on a machine without a
    // display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRIVANE_TEST_CLIENT_LOGIN", login);
    env.insert("TRIVANE_TEST_QUIT_AFTER_MS", "500");
    // An ordinary exit gives 0, so a 3 at the end shows that the program left by way of this
    // setting.
    env.insert("TRIVANE_TEST_EXIT_CODE", "3");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TRIVANE_CLIENT_EXE), QStringList());
    if (!program.waitForFinished(60000)) {
        program.kill();
        // Waits again after the kill, so that exit status and output are final when they are read
        // below.
        program.waitForFinished();
    }
    *exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return QString::fromUtf8(program.readAll());
}
} // namespace

void TstClientProgram::welcomeLoginMainWindow()
{
    TRIVANE_REQUIRE_NETNS();
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.dir().writeFile("config.ini", "[log]\non=0\n[av_log]\non=0\n"));
    QString stored;
    QVERIFY(encryptPasswordToStored(QStringLiteral("Adm1n"), &stored));
    QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE name = 'admin'", {stored}));
    // Both places are linked to user 0, and the checks below look for both names among the labels.
    QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'language', '0');"
                    "INSERT INTO dp_place (id, name, sort) VALUES (1, 'Lobby', 1), (2, 'Hall B', 2);"
                    "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 1), (0, 2);"));
    int code = 0;
    const QString out = run(db, QStringLiteral("admin:Adm1n"), &code);
    QVERIFY2(out.contains(QStringLiteral("test hook: welcome \"欢迎\"")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("test hook: login \"用户登录\"")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("test hook: window \"场所\"")), qPrintable(out));
    QVERIFY2(out.contains("test hook: label \"Lobby\""), qPrintable(out));
    QVERIFY2(out.contains("test hook: label \"Hall B\""), qPrintable(out));
    QVERIFY2(out.contains("---------->exit"), qPrintable(out));
    QCOMPARE(code, 3);
    // The login was recorded.
    QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE name = 'admin'"), QStringLiteral("1"));
}

// Only the child process needs a GUI; the test itself runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TstClientProgram)
#include "tst_clientprogram.moc"
