/*
 * Checks what the program reads and writes at start-up: the defaults of config.ini, the version
 * file, the application's name and version, the scale factors per screen and the registered meta
 * types. Tests that need files place them in a fresh TestWorkDir and then pass relative names to
 * the functions. This works because the folder is the current one while the object lives, so it
 * has to be created before the function under test is called.
 */
#include <QtTest>

#include "app/startup.h"
#include "tests/support/testworkdir.h"

// Lets the type be held in a QVariant. QList of a declared type then needs no declaration of its
// own, which the "screens" column relies on.
Q_DECLARE_METATYPE(ScreenWidth)

class TstStartup : public QObject
{
    Q_OBJECT
private slots:
    void configDefaultsOnFirstRun();
    void configValues_data();
    void configValues();
    void existingConfigLeftAlone();
    void softwareVersion_data();
    void softwareVersion();
    void appIdentity();
    void screenScaleText_data();
    void screenScaleText();
    void metaTypes();
};

void TstStartup::configDefaultsOnFirstRun()
{
    TestWorkDir dir;
    writeConfigDefaultsIfMissing("config.ini");
    QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
    // Comparing the whole list also shows that no further group was written.
    QCOMPARE(ini.childGroups(), QStringList({"av_log", "log", "setting"}));
    QCOMPARE(ini.value("av_log/on").toInt(), 1);
    QCOMPARE(ini.value("log/on").toInt(), 1);
    QCOMPARE(ini.value("setting/openwall").toInt(), 1);
    QCOMPARE(ini.value("setting/ipc_num").toInt(), 200);
    QCOMPARE(openWallFromConfig("config.ini"), 1);
    QCOMPARE(ipcNumFromConfig("config.ini"), 200);
}

void TstStartup::configValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("openWall");
    QTest::addColumn<int>("ipcNum");
    // Two different fallbacks exist: a missing file is written with 200, while a present file
    // whose number is 0, absent or unreadable yields 50.
    QTest::newRow("ipc_num 0 gives 50") << QByteArray("[setting]\nopenwall=1\nipc_num=0\n") << 1 << 50;
    // The value 2 is not cut down to 1; it reads as 0.
    QTest::newRow("openwall 2 gives 0") << QByteArray("[setting]\nopenwall=2\nipc_num=8\n") << 0 << 8;
    QTest::newRow("keys missing") << QByteArray("[log]\non=1\n") << 0 << 50;
    QTest::newRow("openwall not a number") << QByteArray("[setting]\nopenwall=x\n") << 0 << 50;
}

void TstStartup::configValues()
{
    QFETCH(QByteArray, content);
    QFETCH(int, openWall);
    QFETCH(int, ipcNum);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("config.ini", content));
    // The file exists already, so this call must add no defaults; otherwise the "keys missing" row
    // would read 1 and 200 in place of 0 and 50.
    writeConfigDefaultsIfMissing("config.ini");
    QCOMPARE(openWallFromConfig("config.ini"), openWall);
    QCOMPARE(ipcNumFromConfig("config.ini"), ipcNum);
}

void TstStartup::existingConfigLeftAlone()
{
    TestWorkDir dir;
    const QByteArray content("[log]\non=abc\n");
    QVERIFY(dir.writeFile("config.ini", content));
    writeConfigDefaultsIfMissing("config.ini");
    QCOMPARE(dir.readFile("config.ini"), content);
}

void TstStartup::softwareVersion_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first line") << QByteArray("3.1.7\nrest") << "3.1.7";
    QTest::newRow("crlf") << QByteArray("3.1.8\r\nrest") << "3.1.8";
    // An empty first line is the answer; the search does not go on to the next line.
    QTest::newRow("empty first line") << QByteArray("\n3.1.7\n") << "";
}

void TstStartup::softwareVersion()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("Resources/assets/etc/version.txt", content));
    QCOMPARE(readSoftwareVersion("./Resources/assets/etc/version.txt"), expected);
    // A missing file gives an empty version too, so a caller cannot tell it from an empty first
    // line.
    QCOMPARE(readSoftwareVersion("./Resources/assets/etc/none.txt"), QString());
}

void TstStartup::appIdentity()
{
    TestWorkDir dir;
    QString name, version;
    // There is no conf.ini yet, and this is the case in which the passed name is used.
    readAppIdentity("./Resources/assets/etc/conf.ini", "objname", &name, &version);
    QCOMPARE(name, QString("objname"));
    QCOMPARE(version, QString());

    QVERIFY(dir.writeFile("Resources/assets/etc/conf.ini", "[setting]\nexistAppVersion=2.0\n"));
    readAppIdentity("./Resources/assets/etc/conf.ini", "objname", &name, &version);
    // The variable still held "objname" from the call before. A file without appname overwrites it
    // with an empty name and does not fall back.
    QCOMPARE(name, QString());
    QCOMPARE(version, QString("2.0"));

    QVERIFY(dir.writeFile("Resources/assets/etc/conf.ini", "[setting]\nappname=Wall\n"));
    readAppIdentity("./Resources/assets/etc/conf.ini", "objname", &name, &version);
    QCOMPARE(name, QString("Wall"));
}

void TstStartup::screenScaleText_data()
{
    QTest::addColumn<QList<ScreenWidth>>("screens");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no screen") << QList<ScreenWidth>{} << QByteArray();
    QTest::newRow("1920") << QList<ScreenWidth>{{"A", 1920}} << QByteArray("A=1");
    // The step lies just above 1920: that width still gives 1, 1921 gives 1.5, and 3840 gives no
    // more than 1.5.
    QTest::newRow("1921") << QList<ScreenWidth>{{"A", 1921}} << QByteArray("A=1.5");
    QTest::newRow("two") << QList<ScreenWidth>{{"A", 1280}, {"B", 3840}} << QByteArray("A=1;B=1.5");
}

void TstStartup::screenScaleText()
{
    QFETCH(QList<ScreenWidth>, screens);
    QFETCH(QByteArray, expected);
    const QByteArray text = screenScaleFactorsText(screens);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains('\0'));
}

void TstStartup::metaTypes()
{
    registerMetaTypes();
    for (const char *name : {"QList<QString>", "DevInputState", "DevNode", "RespMsg"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
