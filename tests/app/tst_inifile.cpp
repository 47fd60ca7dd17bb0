#include <QtTest>

#include "app/inifile.h"
#include "tests/support/testworkdir.h"

class TstIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readInt_data();
    void readInt();
    void writeThenRead();
    void missingFile();
};

void TstIniFile::readInt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("[log]\non=1\n") << "/log/on" << 1;
    QTest::newRow("negative") << QByteArray("[setting]\nipc_num=-3\n") << "/setting/ipc_num" << -3;
    QTest::newRow("not a number reads 0") << QByteArray("[log]\non=yes\n") << "/log/on" << 0;
    QTest::newRow("missing key reads 0") << QByteArray("[log]\non=1\n") << "/log/off" << 0;
    QTest::newRow("missing section reads 0") << QByteArray("[other]\non=1\n") << "/log/on" << 0;
}

void TstIniFile::readInt()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(int, expected);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("a.ini", content));
    QCOMPARE(readIniInt(dir.filePath("a.ini"), key), expected);
}

void TstIniFile::writeThenRead()
{
    TestWorkDir dir;
    const QString file = dir.filePath("b.ini");
    writeIniInt(file, "/setting/ipc_num", 200);
    // On disk at once, not only in the process's settings cache.
    QVERIFY(dir.readFile("b.ini").contains("ipc_num=200"));
    QCOMPARE(readIniInt(file, "/setting/ipc_num"), 200);
    QCOMPARE(readIniString(file, "/setting/ipc_num"), QString("200"));
    writeIniInt(file, "/setting/ipc_num", 7);
    QCOMPARE(readIniInt(file, "/setting/ipc_num"), 7);
}

void TstIniFile::missingFile()
{
    TestWorkDir dir;
    QCOMPARE(readIniInt(dir.filePath("none.ini"), "/a/b"), 0);
    QCOMPARE(readIniString(dir.filePath("none.ini"), "/a/b"), QString());
    QVERIFY(!QFile::exists(dir.filePath("none.ini")));
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
