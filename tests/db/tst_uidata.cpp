/*
 * Exercises UIData, which loads settings, panel values, translations, font size and placeholder
 * frames when it is constructed. Each test builds a Fixture, prepares rows or files, and only then
 * creates a UIData, because what is prepared later is not seen until a reload or another instance.
 * Setters are checked twice, in the member and in the stored row, since the two can differ when a
 * write fails. The panel value tests also record the commands meant for other nodes. Translators
 * and the default locale are shared by the whole process, so tests that depend on a language set
 * it themselves.
 */
#include <QtTest>

#include <cstring>
#include <functional>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTranslator>

#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "app/inifile.h"
#include "app/timehelpers.h"
#include "db/dbtable.h"
#include "db/uidata.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/testdatabase.h"

using Action = std::function<void(UIData &)>;
// Lets QTest::addColumn and QFETCH carry a callable, so a table row can hold the setter call it
// tests.
Q_DECLARE_METATYPE(Action)

namespace {

const char kNoInputPath[] = "Resources/data/assets/img/yuv/noinput.yuv";
const char kOfflinePath[] = "Resources/data/assets/img/yuv/offline.yuv";
const char kLangDir[] = "Resources/assets/lang/";
// Listed in the order of the language indexes 0 to 3, though here the list only drives the
// copying.
const char *const kLanguageFiles[] = {"language_cn.qm", "language_zh_tw.qm", "language_en.qm", "language_ru.qm"};

// A shipped database with an empty settings table, the user data folder in
// the working folder, and the built translation files.
class Fixture
{
public:
    Fixture()
    {
        // Set before a test creates its UIData, which looks for conf.ini below this folder. The
        // member db is already built when this body runs.
        GlobalData::getInstance()->m_userDataDir = db.dir().filePath(QStringLiteral("home/Documents/Trivane"));
        // The shipped settings would otherwise override the defaults the tests expect. A failure
        // is collected in ok, which each test checks first because a constructor cannot fail a
        // test by itself.
        ok = db.isValid() && db.exec("DELETE FROM dp_sys_config");
        for (const char *file : kLanguageFiles)
            ok = ok && db.dir().copyRunFile(QString::fromLatin1(kLangDir) + QString::fromLatin1(file));
    }
    QString setting(const QByteArray &section, const QByteArray &key)
    {
        return db.value("SELECT value FROM dp_sys_config WHERE name = ?1 AND key = ?2", {section, key});
    }
    // The table accepts two rows for the same section and key, so a count is needed to show that a
    // setter updates its row instead of adding another.
    int settingRows(const QByteArray &section, const QByteArray &key)
    {
        return db.value("SELECT count(*) FROM dp_sys_config WHERE name = ?1 AND key = ?2", {section, key}).toInt();
    }
    QString confIni() const { return GlobalData::getInstance()->getConfigFilePath(); }

    TestDatabase db;
    bool ok = false;
};

// Every persistent setting by its key.
QVariantMap settingsOf(const UIData &u)
{
    return {
        {"language", u.m_languageIndex},
        {"sync_mode", u.m_syncMode},
        {"sync_method", u.m_syncMethod},
        {"manager_ip", u.m_managerIp},
        {"init_grid", u.m_initGrid},
        {"search_mode", u.m_searchMode},
        {"scene_call_mode", u.m_sceneCallMode},
        {"source_mode", u.m_sourceMode},
        {"app_window_mode", u.m_appWindowMode},
        {"mainwindow_hide_mode", u.m_mainWindowHideMode},
        {"max_window_video_num_0", u.m_maxWindowVideoNum0.load()},
        {"max_window_video_num_1", u.m_maxWindowVideoNum1.load()},
        {"max_window_video_num_2", u.m_maxWindowVideoNum2.load()},
        {"max_window_video_num", u.m_maxWindowVideoNum.load()},
        {"support_lang_zh", u.m_supportLangZh},
        {"support_lang_tw", u.m_supportLangTw},
        {"support_lang_en", u.m_supportLangEn},
        {"support_lang_ru", u.m_supportLangRu},
        {"source_preview_val", u.m_sourcePreviewVal},
        {"window_preview_val", u.m_windowPreviewVal},
        {"scene_preview_val", u.m_scenePreviewVal},
        {"vlan_mode", u.m_vlanMode.load()},
        {"device_name_mode", u.m_deviceNameMode},
        {"mcast_version", u.m_mcastVersion},
        {"db_version", u.m_dbVersion},
        {"stream_ip", u.m_streamIp},
        {"web_url", u.m_webUrl},
        {"preview_server_ip", u.m_previewServerIp},
        {"show_wall_node_grid", u.m_showWallNodeGrid},
        {"push_stream_open_mode", u.m_pushStreamOpenMode},
    };
}

QVariantMap defaultSettings()
{
    QVariantMap m;
    for (const char *key : {"sync_mode", "sync_method", "init_grid", "search_mode", "scene_call_mode", "source_mode",
                            "app_window_mode", "mainwindow_hide_mode", "vlan_mode", "device_name_mode",
                            "mcast_version", "show_wall_node_grid", "push_stream_open_mode"})
        m.insert(key, 0);
    for (const char *key : {"manager_ip", "stream_ip", "web_url", "preview_server_ip"})
        m.insert(key, QString());
    m.insert("max_window_video_num_0", 16);
    m.insert("max_window_video_num_1", 24);
    m.insert("max_window_video_num_2", 32);
    m.insert("max_window_video_num", 64);
    for (const char *key : {"support_lang_zh", "support_lang_tw", "support_lang_en", "support_lang_ru",
                            "source_preview_val", "window_preview_val", "scene_preview_val"})
        m.insert(key, 1);
    // Unsigned, because stamps may exceed the range of int; a stored 3000000000 is one of the
    // cases below.
    m.insert("db_version", quint32(0));
    // The default depends on the machine running the tests. QLocale::system() is not affected by a
    // default locale set while loading a translator, so the result does not depend on which test
    // ran before.
    m.insert("language", UIData::languageIndexForLocale(QLocale::system()));
    return m;
}

QByteArray frameOf(const unsigned char *data, int size)
{
    return QByteArray(reinterpret_cast<const char *>(data), size);
}

// Compares the raw bytes of the struct, so a leftover in any field counts, even one behind a
// terminator.
bool isZero(const SourceInfo &source)
{
    return QByteArray(reinterpret_cast<const char *>(&source), sizeof source) == QByteArray(sizeof source, '\0');
}

// Gives a selection that is visibly not zero, so that a later isZero check proves the selection
// was cleared.
SourceInfo someSource()
{
    SourceInfo source{};
    source.dev_id = 4;
    std::strcpy(source.id, "5d41402abc4b2a76b9719d911017c592");
    return source;
}

// Black in planar 4:2:0 YUV: 256 * 144 = 36864 luma bytes of 16, then half as many, 18432, chroma
// bytes of 128. Together that is 55296, the size yuvFrameSize reports.
QByteArray blackFrame()
{
    return QByteArray(256 * 144, char(16)) + QByteArray(256 * 144 / 2, char(128));
}

// Asks the translators installed in the application. When none of them knows the text, the source
// text itself comes back, which several tests rely on.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

class TstUIData : public QObject
{
    Q_OBJECT
private slots:
    void emptyTableGivesDefaults();
    void languageFollowsLocale_data();
    void languageFollowsLocale();
    void storedValuesLoad_data();
    void storedValuesLoad();
    void unknownKeysAndRepeatedKeys();
    void mappingBounds_data();
    void mappingBounds();
    void settersWriteRowThenMember_data();
    void settersWriteRowThenMember();
    void setterEdgeCases();
    void reloadAndInitGrid();
    void resetData();
    void placeChecks_data();
    void placeChecks();
    void updateDbVersion_data();
    void updateDbVersion();
    void updateDbVersionStrictlyIncreases();
    void updateDbVersionFailures();
    void setThirdPartyDataMirrorsExecsql();
    void setThirdPartyDataSendsNothingWhenTheWriteFails_data();
    void setThirdPartyDataSendsNothingWhenTheWriteFails();
    void thirdPartyLookupsAndApply();
    void devModelName_data();
    void devModelName();
    void translatorPerLanguage_data();
    void translatorPerLanguage();
    void setLanguageReplacesTranslator();
    void fontSize_data();
    void fontSize();
    void placeholdersAbsent();
    void placeholdersFromFiles();
    void upgradeRunsBeforePanelRowsAreRead();
};

void TstUIData::emptyTableGivesDefaults()
{
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // Construction alone leaves init_grid at 0 here; the default layouts are written by a reload,
    // as reloadAndInitGrid shows.
    QCOMPARE(settingsOf(u), defaultSettings());
    QVERIFY(isZero(u.m_selectedSource));
    QVERIFY(isZero(u.m_selectedLayoutSource));
    QCOMPARE(u.m_currentUserId, -1);
    QCOMPARE(u.m_systemFontSize, 12);
    QCOMPARE(u.m_accessLevel, 0);
    QCOMPARE(u.m_extraControl, 0);
    QCOMPARE(u.m_dataChanged, false);
    QVERIFY(u.m_thirdPartyDataList.isEmpty());
    QCOMPARE(u.m_yuvWidth, 256);
    QCOMPARE(u.m_yuvHeight, 144);
    QCOMPARE(u.yuvFrameSize(), 55296);
}

void TstUIData::languageFollowsLocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("index");
    QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8" << 0;
    QTest::newRow("zh_SG") << "zh_SG" << 0;
    QTest::newRow("zh") << "zh" << 0;
    QTest::newRow("zh_TW.UTF-8") << "zh_TW.UTF-8" << 1;
    QTest::newRow("zh_HK") << "zh_HK" << 1;
    // The script outweighs the country: traditional characters give index 1 even for China.
    QTest::newRow("zh_Hant_CN") << "zh_Hant_CN" << 1;
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8" << 3;
    QTest::newRow("ru_UA") << "ru_UA" << 3;
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << 2;
    // A language other than Chinese or Russian falls back to English, and so does the plain "C"
    // locale.
    QTest::newRow("de_DE") << "de_DE" << 2;
    QTest::newRow("C") << "C" << 2;
}

void TstUIData::languageFollowsLocale()
{
    QFETCH(QString, lang);
    QFETCH(int, index);
    QCOMPARE(UIData::languageIndexForLocale(QLocale(lang)), index);
}

void TstUIData::storedValuesLoad_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QVariant>("expected");
    const char *const intKeys[] = {"init_grid",          "search_mode",        "scene_call_mode",
                                   "source_mode",        "app_window_mode",    "mainwindow_hide_mode",
                                   "max_window_video_num_0", "max_window_video_num_1", "max_window_video_num_2",
                                   "max_window_video_num", "support_lang_zh",  "support_lang_tw",
                                   "support_lang_en",    "support_lang_ru",    "source_preview_val",
                                   "window_preview_val", "scene_preview_val",  "vlan_mode",
                                   "device_name_mode",   "mcast_version",      "show_wall_node_grid",
                                   "push_stream_open_mode"};
    // 7 is not the default of any of these keys, so a key that is ignored or stored in another
    // member cannot pass by chance.
    for (const char *key : intKeys)
        QTest::newRow(key) << QByteArray("sys_setting") << QByteArray(key) << QByteArray("7") << QVariant(7);
    for (const char *key : {"stream_ip", "web_url", "preview_server_ip"})
        QTest::newRow(key) << QByteArray("sys_setting") << QByteArray(key) << QByteArray("10.0.0.5")
                           << QVariant(QString("10.0.0.5"));
    QTest::newRow("db_version") << QByteArray("sys_setting") << QByteArray("db_version") << QByteArray("1700000000")
                                << QVariant(quint32(1700000000));
    // 3000000000 is above 2147483647, so reading it through a signed 32-bit integer would lose the
    // value.
    QTest::newRow("db_version above the signed range")
        << QByteArray("sys_setting") << QByteArray("db_version") << QByteArray("3000000000")
        << QVariant(quint32(3000000000u));
    QTest::newRow("language") << QByteArray("config") << QByteArray("language") << QByteArray("3") << QVariant(3);
    QTest::newRow("sync_mode") << QByteArray("config") << QByteArray("sync_mode") << QByteArray("1") << QVariant(1);
    QTest::newRow("sync_method") << QByteArray("config") << QByteArray("sync_method") << QByteArray("1")
                                 << QVariant(1);
    QTest::newRow("manager_ip") << QByteArray("config") << QByteArray("manager_ip")
                                << QByteArray("10.0.0.1,10.0.0.2") << QVariant(QString("10.0.0.1,10.0.0.2"));
    // An unreadable number becomes 0 and does not fall back to the default of 64.
    QTest::newRow("not a number reads 0") << QByteArray("sys_setting") << QByteArray("max_window_video_num")
                                          << QByteArray("many") << QVariant(0);
    // Loading does not correct an unknown mode. It is only interpreted on use, where
    // searchModeBits treats 5 like 0.
    QTest::newRow("search_mode 5 kept as stored") << QByteArray("sys_setting") << QByteArray("search_mode")
                                                  << QByteArray("5") << QVariant(5);
}

void TstUIData::storedValuesLoad()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, stored);
    QFETCH(QVariant, expected);
    Fixture f;
    QVERIFY(f.ok);
    // Inserted before the UIData is created, because its constructor does the loading.
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES (?1, ?2, ?3)", {section, key, stored}));
    UIData u;
    QVariantMap want = defaultSettings();
    want.insert(QString::fromLatin1(key), expected);
    // The key sets its own member and no other.
    QCOMPARE(settingsOf(u), want);
}

void TstUIData::unknownKeysAndRepeatedKeys()
{
    Fixture f;
    QVERIFY(f.ok);
    // Each row is either in the wrong section, unknown, or overridden. For vlan_mode the first row
    // says 1 and the second 0, so the result equals the default only when the later row wins.
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES "
                      "('sys_setting', 'no_such_key', '9'), ('config', 'search_mode', '2'), "
                      "('config', 'mystery', 'x'), ('remember_account', 'language', '3'), "
                      "('sys_setting', 'language', '3'), "
                      "('sys_setting', 'vlan_mode', '1'), ('sys_setting', 'vlan_mode', '0')"));
    UIData u;
    // Keys count only in their own section; of two rows for one key the later wins.
    QCOMPARE(settingsOf(u), defaultSettings());
}

void TstUIData::mappingBounds_data()
{
    QTest::addColumn<int>("kind"); // 0 window limits, 1 languages, 2 preview, 3 search mode bits
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("expected");
    QTest::newRow("limit 0") << 0 << 0 << 101;
    QTest::newRow("limit 1") << 0 << 1 << 102;
    QTest::newRow("limit 2") << 0 << 2 << 103;
    // An index outside 0 to 2 selects the general limit, negative ones included.
    QTest::newRow("limit 3 is the last") << 0 << 3 << 104;
    QTest::newRow("limit 99 is the last") << 0 << 99 << 104;
    QTest::newRow("limit -1 is the last") << 0 << -1 << 104;
    QTest::newRow("lang zh") << 1 << 0 << 11;
    QTest::newRow("lang tw") << 1 << 1 << 12;
    QTest::newRow("lang en") << 1 << 2 << 13;
    QTest::newRow("lang ru") << 1 << 3 << 14;
    // Unknown language indexes use the English switch, the same fallback as for locales.
    QTest::newRow("lang 7 is en") << 1 << 7 << 13;
    QTest::newRow("lang -1 is en") << 1 << -1 << 13;
    QTest::newRow("preview sources") << 2 << 0 << 21;
    QTest::newRow("preview windows") << 2 << 1 << 22;
    QTest::newRow("preview scenes") << 2 << 2 << 23;
    QTest::newRow("preview 5 is scenes") << 2 << 5 << 23;
    // The result is a bit set: 1 for multicast, 2 for broadcast, 3 for both. Modes other than 1
    // and 2 give both, so a bad stored value still searches.
    QTest::newRow("search 0 both") << 3 << 0 << 3;
    QTest::newRow("search 1 multicast") << 3 << 1 << 1;
    QTest::newRow("search 2 broadcast") << 3 << 2 << 2;
    QTest::newRow("search 3 both") << 3 << 3 << 3;
    QTest::newRow("search 5 both") << 3 << 5 << 3;
    QTest::newRow("search -1 both") << 3 << -1 << 3;
}

void TstUIData::mappingBounds()
{
    QFETCH(int, kind);
    QFETCH(int, argument);
    QFETCH(int, expected);
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // Each member gets its own number, so the value returned tells which member was read: limit 99
    // must give 104, the general limit.
    u.m_maxWindowVideoNum0 = 101;
    u.m_maxWindowVideoNum1 = 102;
    u.m_maxWindowVideoNum2 = 103;
    u.m_maxWindowVideoNum = 104;
    u.m_supportLangZh = 11;
    u.m_supportLangTw = 12;
    u.m_supportLangEn = 13;
    u.m_supportLangRu = 14;
    u.m_sourcePreviewVal = 21;
    u.m_windowPreviewVal = 22;
    u.m_scenePreviewVal = 23;
    u.m_searchMode = argument;
    switch (kind) {
    case 0: QCOMPARE(u.getMaxWindowVideoNum(argument), expected); break;
    case 1: QCOMPARE(u.getSupportLang(argument), expected); break;
    case 2: QCOMPARE(u.getPreviewVal(argument), expected); break;
    default: QCOMPARE(u.searchModeBits(), expected); break;
    }
}

void TstUIData::settersWriteRowThenMember_data()
{
    // Holds the setter call itself. It runs twice on one UIData, so it has to give the same result
    // when repeated.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("member"); // the member after the call (by key)
    auto row = [](const char *name, Action a, const char *section, const char *key, const char *stored,
                  QVariant member) {
        QTest::newRow(name) << a << QByteArray(section) << QByteArray(key) << QString::fromUtf8(stored) << member;
    };
    // The values passed here and below differ from the defaults, so a setter that does nothing is
    // noticed.
    row("search mode", [](UIData &u) { u.setSearchMode(2); }, "sys_setting", "search_mode", "2", 2);
    row("scene call mode", [](UIData &u) { u.setSceneCallMode(1); }, "sys_setting", "scene_call_mode", "1", 1);
    row("source mode", [](UIData &u) { u.setSourceMode(1); }, "sys_setting", "source_mode", "1", 1);
    row("main window hide mode", [](UIData &u) { u.setMainWindowHideMode(1); }, "sys_setting",
        "mainwindow_hide_mode", "1", 1);
    row("wall node grid", [](UIData &u) { u.setShowWallNodeGrid(1); }, "sys_setting", "show_wall_node_grid", "1", 1);
    row("push stream open mode", [](UIData &u) { u.setPushStreamOpenMode(1); }, "sys_setting",
        "push_stream_open_mode", "1", 1);
    row("vlan mode", [](UIData &u) { u.setVlanMode(1); }, "sys_setting", "vlan_mode", "1", 1);
    row("mcast version", [](UIData &u) { u.setMcastVersion(1); }, "sys_setting", "mcast_version", "1", 1);
    row("window limit 0", [](UIData &u) { u.setMaxWindowVideoNum(0, 8); }, "sys_setting", "max_window_video_num_0",
        "8", 8);
    row("window limit 2", [](UIData &u) { u.setMaxWindowVideoNum(2, 40); }, "sys_setting",
        "max_window_video_num_2", "40", 40);
    // The setter maps an index beyond the last named limit to the general one, just as the getter
    // does.
    row("window limit 7 is the last", [](UIData &u) { u.setMaxWindowVideoNum(7, 80); }, "sys_setting",
        "max_window_video_num", "80", 80);
    // The preview values start at 1, so 0 is the value that shows a change.
    row("preview 1", [](UIData &u) { u.setPreviewVal(1, 0); }, "sys_setting", "window_preview_val", "0", 0);
    row("preview 9 is scenes", [](UIData &u) { u.setPreviewVal(9, 0); }, "sys_setting", "scene_preview_val", "0",
        0);
    // The language switch is stored, the member follows only at the next load.
    row("support lang ru", [](UIData &u) { u.setSupportLang(3, 0); }, "sys_setting", "support_lang_ru", "0", 1);
    row("support lang tw", [](UIData &u) { u.setSupportLang(1, 0); }, "sys_setting", "support_lang_tw", "0", 1);
    row("stream ip", [](UIData &u) { u.setStreamIp("10.1.1.1"); }, "sys_setting", "stream_ip", "10.1.1.1",
        QString("10.1.1.1"));
    row("preview server ip", [](UIData &u) { u.setPreviewServerIp("10.1.1.2"); }, "sys_setting",
        "preview_server_ip", "10.1.1.2", QString("10.1.1.2"));
    row("manager ip", [](UIData &u) { u.setManagerIp("10.1.1.3,10.1.1.4"); }, "config", "manager_ip",
        "10.1.1.3,10.1.1.4", QString("10.1.1.3,10.1.1.4"));
}

void TstUIData::settersWriteRowThenMember()
{
    QFETCH(Action, action);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, member);
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    action(u);
    QCOMPARE(f.setting(section, key), stored);
    QCOMPARE(f.settingRows(section, key), 1);
    // For the language switches this is still the old value 1, although the row already holds 0.
    QCOMPARE(settingsOf(u).value(QString::fromLatin1(key)), member);
    // Writing again updates the one row.
    action(u);
    QCOMPARE(f.settingRows(section, key), 1);
    // A fresh load reads what the setter stored.
    UIData reloaded;
    // Compared as text because the rows store text. The support language keys show their new value
    // here, since a new instance has loaded the row.
    QCOMPARE(settingsOf(reloaded).value(QString::fromLatin1(key)).toString(), stored);
}

void TstUIData::setterEdgeCases()
{
    Fixture f;
    QVERIFY(f.ok);
    UIData u;

    // Unchanged texts write nothing; the manager list is written all the same.
    u.setStreamIp(QString());
    u.setPreviewServerIp(QString());
    QCOMPARE(f.settingRows("sys_setting", "stream_ip"), 0);
    QCOMPARE(f.settingRows("sys_setting", "preview_server_ip"), 0);
    u.setManagerIp(QString());
    QCOMPARE(f.settingRows("config", "manager_ip"), 1);

    // setSupportLang outside 0..3 names no key.
    u.setSupportLang(4, 0);
    u.setSupportLang(-1, 0);
    // The setter differs from getSupportLang, where an index outside the range reads the English
    // switch: here nothing is written at all.
    QCOMPARE(f.db.value("SELECT count(*) FROM dp_sys_config WHERE key LIKE 'support_lang%'"), QString("0"));

    // A value longer than the stored field is refused, never cut: the row keeps
    // its old value, the member takes the new one.
    u.setManagerIp("10.0.0.1");
    QString longList;
    // Builds 30 entries: ten of 11 characters and twenty of 12, 350 bytes in all, well beyond the
    // 255 checked below.
    for (int i = 0; i < 30; ++i)
        longList += QStringLiteral("10.0.%1.%2,").arg(i).arg(i + 100);
    QVERIFY(longList.toUtf8().size() > 255);
    u.setManagerIp(longList);
    // Row and member now differ on purpose; a truncated list would have named wrong addresses
    // without any sign of it.
    QCOMPARE(f.setting("config", "manager_ip"), QString("10.0.0.1"));
    QCOMPARE(u.m_managerIp, longList);

    // A setter whose write fails still sets the member.
    resetDbPaths();
    // With the database paths cleared the write cannot succeed, yet the running program keeps the
    // user's choice.
    u.setSearchMode(1);
    QCOMPARE(u.m_searchMode, 1);
    QVERIFY(f.db.initPaths());
    // The failed write is not repeated once the database is back, so the choice is lost at the
    // next load.
    QCOMPARE(f.settingRows("sys_setting", "search_mode"), 0);
}

void TstUIData::reloadAndInitGrid()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'init_grid', '1')"));
    // Emptied so that a layout written by mistake would show up in the count.
    QVERIFY(f.db.exec("DELETE FROM dp_grid"));
    UIData u;
    QCOMPARE(u.m_initGrid, 1);
    // A selection may refer to something that is gone after a reload, so both must be cleared by
    // it; they start out non-zero to make that visible.
    u.m_selectedSource = someSource();
    u.m_selectedLayoutSource = someSource();

    // Reload reads changed rows, and with "init_grid" 1 writes no layout.
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'search_mode', '2'), "
                      "('sys_setting', 'support_lang_en', '0')"));
    QVERIFY(f.db.exec("INSERT INTO dp_thirdparty_data (groupId, element_type, element_name, data, page_name) "
                      "VALUES (1, 0, 'slider', '30', 'main.json')"));
    u.reloadData();
    QVERIFY(isZero(u.m_selectedSource));
    QVERIFY(isZero(u.m_selectedLayoutSource));
    QCOMPARE(u.m_searchMode, 2);
    QCOMPARE(u.getSupportLang(2), 0);
    // Read from the row inserted after construction, so the reload has refreshed the panel list as
    // well as the settings.
    QCOMPARE(u.getThirdPartyData("main.json", 1, "slider"), 30);
    QCOMPARE(f.db.value("SELECT count(*) FROM dp_grid"), QString("0"));

    // With "init_grid" 0 the next reload writes the default layouts once.
    QVERIFY(f.db.exec("UPDATE dp_sys_config SET value = '0' WHERE key = 'init_grid'"));
    u.reloadData();
    // The flag is raised in the member and in the row together with the layouts, which is what
    // stops later reloads from writing them again.
    QCOMPARE(u.m_initGrid, 1);
    QCOMPARE(f.setting("sys_setting", "init_grid"), QString("1"));
    QCOMPARE(f.db.value("SELECT count(*) FROM dp_grid"), QString("8"));
    QCOMPARE(f.db.value("SELECT name FROM dp_grid WHERE id = 4"), QString("2x2"));
    QVERIFY(f.db.exec("DELETE FROM dp_grid"));
    // The table stays empty because the flag is now 1, so layouts a user deletes do not come back.
    u.reloadData();
    QCOMPARE(f.db.value("SELECT count(*) FROM dp_grid"), QString("0"));
}

void TstUIData::resetData()
{
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // Creates conf.ini so that its removal by resetData can be seen; the check after this line
    // makes sure the file was really there.
    writeIniInt(f.confIni(), "system_fontsize", 20);
    QVERIFY(QFile::exists(f.confIni()));
    u.setThirdPartyData("main.json", 1, "switch", 1);
    u.m_currentUserId = 5;
    u.m_selectedSource = someSource();
    u.m_selectedLayoutSource = someSource();
    // The members are set directly, bypassing the setters, so no settings row follows these
    // changes.
    u.m_languageIndex = 2;
    u.m_accessLevel = 2;
    u.m_extraControl = 1;
    u.m_systemFontSize = 20;
    u.m_searchMode = 2;
    u.m_vlanMode = 1;
    u.m_dbVersion = 99;
    u.m_initGrid = 1;
    u.m_maxWindowVideoNum = 5;
    u.m_scenePreviewVal = 0;
    u.m_supportLangRu = 0;
    u.m_streamIp = "10.0.0.1";
    u.m_managerIp = "10.0.0.2";
    u.m_mcastVersion = 1;
    u.m_showWallNodeGrid = 1;
    u.m_mainWindowHideMode = 1;
    u.m_pushStreamOpenMode = 1;
    u.m_syncMethod = 1;
    u.setDataChanged();
    // Taken after the changes and compared at the end, to show that resetData works on memory and
    // conf.ini and leaves the stored settings alone.
    const QString before = f.db.value("SELECT group_concat(name || key || value) FROM dp_sys_config");

    u.resetData();
    QVariantMap want = defaultSettings();
    // A reset chooses index 0, whatever the locale, unlike a first load from an empty table.
    want.insert("language", 0);
    // Left as they are.
    want.insert("mcast_version", 1);
    want.insert("show_wall_node_grid", 1);
    want.insert("mainwindow_hide_mode", 1);
    want.insert("push_stream_open_mode", 1);
    want.insert("sync_method", 1);
    QCOMPARE(settingsOf(u), want);
    QCOMPARE(u.m_accessLevel, 0);
    QCOMPARE(u.m_extraControl, 0);
    QCOMPARE(u.m_systemFontSize, 12);
    QVERIFY(isZero(u.m_selectedSource));
    QVERIFY(isZero(u.m_selectedLayoutSource));
    // The logged-in user, the change mark and the panel values outlive a reset.
    QCOMPARE(u.m_currentUserId, 5);
    QCOMPARE(u.m_dataChanged, true);
    QCOMPARE(u.m_thirdPartyDataList.size(), 1);
    QVERIFY(!QFile::exists(f.confIni()));
    QCOMPARE(f.db.value("SELECT group_concat(name || key || value) FROM dp_sys_config"), before);
}

void TstUIData::placeChecks_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("wall") << QByteArray("dp_wall");
    QTest::newRow("matrix") << QByteArray("dp_matrix");
}

void TstUIData::placeChecks()
{
    QFETCH(QByteArray, table);
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // Picks the check that belongs to the table under test, so both run through the same steps.
    auto check = [&]() { return table == "dp_wall" ? u.hasWallWithoutPlace() : u.hasMatrixWithoutPlace(); };
    QCOMPARE(check(), false);
    QVERIFY(f.db.exec("INSERT INTO " + table + " (id, name, place_id) VALUES (1, 'a', 3), (2, 'b', 4)"));
    QCOMPARE(check(), false);
    // A place_id of 0 means that no place is assigned. One such row among the placed ones is
    // enough.
    QVERIFY(f.db.exec("INSERT INTO " + table + " (id, name, place_id) VALUES (3, 'c', 0)"));
    QCOMPARE(check(), true);
    // The other table is not looked at.
    QCOMPARE(table == "dp_wall" ? u.hasMatrixWithoutPlace() : u.hasWallWithoutPlace(), false);
    resetDbPaths();
    // Without a database the answer is false, so a caller cannot tell a failed query from a table
    // in which everything has a place.
    QCOMPARE(check(), false);
}

void TstUIData::updateDbVersion_data()
{
    QTest::addColumn<QString>("stored"); // empty: no row
    QTest::addColumn<qint64>("aheadOfNow"); // expected stamp: stored + 1, or (-1) the time now
    // The leading plus marks an offset from the time the test starts, resolved in the test body. A
    // stamp 3600 seconds ahead must become 3601 ahead, since stamps may not go back to the clock.
    QTest::newRow("stamp an hour ahead") << "+3600" << qint64(3601);
    QTest::newRow("no stamp") << "" << qint64(-1);
    // The clock is far beyond 1001, so the current time is used instead of the old stamp plus one.
    QTest::newRow("stamp in the past") << "1000" << qint64(-1);
    QTest::newRow("stamp not a number") << "soon" << qint64(-1);
}

void TstUIData::updateDbVersion()
{
    QFETCH(QString, stored);
    QFETCH(qint64, aheadOfNow);
    Fixture f;
    QVERIFY(f.ok);
    const quint32 start = quint32(getCurrentSecs());
    // Turned into an absolute time here rather than in the data function, so the offset is
    // measured from the same start value as the expectation.
    if (stored.startsWith('+'))
        stored = QString::number(start + stored.mid(1).toUInt());
    if (!stored.isEmpty())
        QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'db_version', ?1)",
                          {stored}));
    UIData u;
    // Without this mark updateDbVersion returns true and writes nothing.
    u.setDataChanged();
    QVERIFY(u.updateDbVersion());
    const quint32 end = quint32(getCurrentSecs());
    const quint32 version = f.setting("sys_setting", "db_version").toUInt();
    if (aheadOfNow >= 0) {
        QCOMPARE(version, quint32(start + aheadOfNow));
    } else {
        // The second may change while the test runs, so any time between the two clock readings is
        // accepted.
        QVERIFY2(version >= start && version <= end, qPrintable(QString::number(version)));
    }
    QCOMPARE(u.m_dbVersion, version);
    QCOMPARE(u.m_dataChanged, false);
    QCOMPARE(f.settingRows("sys_setting", "db_version"), 1);
}

void TstUIData::updateDbVersionStrictlyIncreases()
{
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // With the flag clear nothing is written.
    QVERIFY(u.updateDbVersion());
    QCOMPARE(f.settingRows("sys_setting", "db_version"), 0);
    QList<quint32> stamps;
    // The rounds usually fall within one second, where the clock alone would give equal stamps.
    // Adding one to the previous stamp yields for example t, t + 1 and t + 2, so other nodes can
    // see each change.
    for (int i = 0; i < 3; ++i) {
        u.setDataChanged();
        QVERIFY(u.updateDbVersion());
        stamps << f.setting("sys_setting", "db_version").toUInt();
    }
    QVERIFY2(stamps[0] < stamps[1] && stamps[1] < stamps[2],
             qPrintable(QStringLiteral("%1 %2 %3").arg(stamps[0]).arg(stamps[1]).arg(stamps[2])));
    QCOMPARE(u.m_dbVersion, stamps[2]);
}

void TstUIData::updateDbVersionFailures()
{
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    u.m_dbVersion = 7;
    u.setDataChanged();
    // No database: the stamp was not stored, so it is not reported as renewed
    // and the change stays marked for the next call.
    resetDbPaths();
    QCOMPARE(u.updateDbVersion(), false);
    QCOMPARE(u.m_dbVersion, quint32(7));
    QCOMPARE(u.m_dataChanged, true);
    QVERIFY(f.db.initPaths());
    // Called without marking the change again: it succeeds only because the failed call left the
    // mark set.
    QVERIFY(u.updateDbVersion());
    QCOMPARE(u.m_dataChanged, false);
    QVERIFY(u.m_dbVersion > 7);
}

void TstUIData::setThirdPartyDataMirrorsExecsql()
{
    Fixture f;
    QVERIFY(f.ok);
    RecordingSyncManager sync;
    // Installed before the first panel value is set, so the outgoing command lands in
    // sync.commands.
    sync.install();
    UIData u;
    // Quotes in both names separate the two encodings: the SQL text must double the single quotes,
    // while the JSON fields carry the names unchanged.
    const QString page = QStringLiteral("O'Brien \"main\".json");
    const QString element = QStringLiteral("switch'1");
    u.setThirdPartyData(page, 3, element, 42);

    QCOMPARE(sync.commands.size(), 1);
    // The value is quoted here because the data column is text, while func_data below carries it
    // as the number 42.
    const QString insert = QStringLiteral("insert into `dp_thirdparty_data` (`groupId`, `element_type`, "
                                          "`element_name`, `data`, `page_name`) values(3, 0, 'switch''1', '42', "
                                          "'O''Brien \"main\".json')");
    const QJsonObject expected{
        {"cmd", "execsql"},
        {"sqlcmd", QJsonArray{insert}},
        {"func_cmd", "set_third_party_data"},
        {"func_data", QJsonObject{{"group_id", 3}, {"element_type", 0}, {"page_name", page},
                                  {"element_name", element}, {"data", 42}}},
    };
    // QJsonObject keeps its keys sorted, so the comparison does not depend on the order in which
    // they were inserted. Comparing text also makes a failure readable.
    QCOMPARE(QJsonDocument(sync.commands.first()).toJson(), QJsonDocument(expected).toJson());
    const QByteArray rowsQuery("SELECT groupId, element_type, element_name, data, page_name FROM dp_thirdparty_data");
    const QList<QStringList> rows = f.db.rows(rowsQuery);
    QCOMPARE(rows, QList<QStringList>({{"3", "0", element, "42", page}}));

    // A node that runs the forwarded text gets the same row.
    QVERIFY(f.db.exec("DELETE FROM dp_thirdparty_data"));
    // Runs the text through the same call a node uses for plain statements, which proves that its
    // escaping is complete.
    QCOMPARE(SQLiteDB::DbTable().execSql(insert.toUtf8().constData()), 0);
    QCOMPARE(f.db.rows(rowsQuery), rows);

    // The same element under another group: the one record and row are
    // updated, and an UPDATE goes out.
    u.setThirdPartyData(page, 5, element, -1);
    // Page and element name identify a record; the group is only one of its values, so no second
    // record appears.
    QCOMPARE(u.m_thirdPartyDataList.size(), 1);
    QCOMPARE(u.m_thirdPartyDataList.first().groupId, 5);
    QCOMPARE(sync.commands.size(), 2);
    const QJsonObject second = sync.commands.at(1);
    QCOMPARE(second.value("sqlcmd").toArray().size(), 1);
    // Only group, type and value are set. The two names stand in the condition, so the statement
    // has an effect only on a node that already has the row.
    QCOMPARE(second.value("sqlcmd").toArray().first().toString(),
             QStringLiteral("update `dp_thirdparty_data` set `groupId` = 5, `element_type` = 0, `data` = '-1' where "
                            "`element_name` = 'switch''1' and `page_name` = 'O''Brien \"main\".json'"));
    QCOMPARE(second.value("func_data").toObject().value("group_id").toInt(), 5);
    QCOMPARE(second.value("func_data").toObject().value("data").toInt(), -1);
    QCOMPARE(f.db.rows(rowsQuery), QList<QStringList>({{"5", "0", element, "-1", page}}));
    QCOMPARE(u.getThirdPartyData(page, 5, element), -1);
}

void TstUIData::setThirdPartyDataSendsNothingWhenTheWriteFails_data()
{
    QTest::addColumn<bool>("noDatabase");
    QTest::newRow("database cannot be opened") << true;
    QTest::newRow("statement fails") << false;
}

void TstUIData::setThirdPartyDataSendsNothingWhenTheWriteFails()
{
    QFETCH(bool, noDatabase);
    Fixture f;
    QVERIFY(f.ok);
    RecordingSyncManager sync;
    sync.install();
    UIData u;
    // Broken only after construction, which needs the database to load. The two cases fail at
    // different points, one on opening and one on the insert itself.
    if (noDatabase)
        resetDbPaths();
    else
        QVERIFY(f.db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_thirdparty_data "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    u.setThirdPartyData("main.json", 1, "switch", 1);
    // Other nodes must not receive a value that was not stored here, or their databases would
    // drift away from this one.
    QVERIFY(sync.commands.isEmpty());
    // The value is kept in memory all the same.
    QCOMPARE(u.getThirdPartyData("main.json", 1, "switch"), 1);
    // Brings back the paths cleared in the first case, so the count can be read.
    QVERIFY(f.db.initPaths());
    QCOMPARE(f.db.value("SELECT count(*) FROM dp_thirdparty_data"), QString("0"));
}

void TstUIData::thirdPartyLookupsAndApply()
{
    Fixture f;
    QVERIFY(f.ok);
    RecordingSyncManager sync;
    sync.install();
    // Type 0 holds numbers and type 1 texts. The third row is a number element whose text is no
    // number.
    QVERIFY(f.db.exec("INSERT INTO dp_thirdparty_data (groupId, element_type, element_name, data, page_name) VALUES "
                      "(3, 0, 'volume', '42', 'main.json'), (3, 1, 'label', '17', 'main.json'), "
                      "(3, 0, 'broken', 'abc', 'main.json')"));
    UIData u;
    QCOMPARE(u.m_thirdPartyDataList.size(), 3);
    QCOMPARE(u.getThirdPartyData("main.json", 3, "volume"), 42);
    // A lookup needs page, group and name to match, although a write finds its record by page and
    // name alone. A miss returns 0, the same as a stored 0.
    QCOMPARE(u.getThirdPartyData("main.json", 4, "volume"), 0);  // other group
    QCOMPARE(u.getThirdPartyData("other.json", 3, "volume"), 0); // other page
    QCOMPARE(u.getThirdPartyData("main.json", 3, "label"), 0);   // a text element
    QCOMPARE(u.getThirdPartyData("main.json", 3, "broken"), 0);  // not a number

    // Values from a node are stored, never sent back.
    u.applyThirdPartyData("main.json", 4, "volume", 7);
    // The single quote and the Chinese character check that a text value is stored exactly as it
    // was received.
    u.applyThirdPartyStringData("main.json", 3, "label", QStringLiteral("开'启"));
    u.applyThirdPartyStringData("main.json", 3, "title", QStringLiteral("new"));
    QVERIFY(sync.commands.isEmpty());
    // Three loaded records plus "title" make four: "volume" moved to group 4 and "label" was
    // overwritten, neither adding a record.
    QCOMPARE(u.m_thirdPartyDataList.size(), 4);
    QCOMPARE(u.getThirdPartyData("main.json", 4, "volume"), 7);
    // Also shows that a record created by the text call gets type 1, while "volume" keeps type 0
    // and its place in the row order.
    QCOMPARE(f.db.rows("SELECT groupId, element_type, element_name, data FROM dp_thirdparty_data ORDER BY rowid"),
             QList<QStringList>({{"4", "0", "volume", "7"},
                                 {"3", "1", "label", QStringLiteral("开'启")},
                                 {"3", "0", "broken", "abc"},
                                 {"3", "1", "title", "new"}}));

    // Names longer than the record fields are cut where they are stored, and
    // the cut names find the same record again.
    const QString longPage = QString(70, QChar(0x9875)); // 3 UTF-8 bytes each
    u.applyThirdPartyData(longPage, 1, "x", 5);
    u.applyThirdPartyData(longPage, 1, "x", 6);
    QCOMPARE(u.m_thirdPartyDataList.size(), 5);
    // The 70 characters take 210 bytes, and 63 of them fit, which is exactly 21 whole characters.
    // Without the same cut in the lookup, the second call would have added a sixth record.
    QCOMPARE(QByteArray(u.m_thirdPartyDataList.last().page_name).size(), 63);
    QCOMPARE(u.getThirdPartyData(longPage, 1, "x"), 6);
}

void TstUIData::devModelName_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1u << "RV17";
    QTest::newRow("2") << 2u << "T620-1080P";
    QTest::newRow("10") << 10u << "R3606C";
    QTest::newRow("32") << 32u << "RZ747C";
    QTest::newRow("52") << 52u << "W4703N";
    QTest::newRow("53 shares 52's name") << 53u << "W4703N";
    QTest::newRow("57") << 57u << "WT4730N";
    QTest::newRow("64") << 64u << "WTP4730N";
    // The remaining codes lie outside the list or in its gaps; the last one would be negative as a
    // signed integer.
    QTest::newRow("0") << 0u << "unknow-type";
    QTest::newRow("7") << 7u << "unknow-type";
    QTest::newRow("33") << 33u << "unknow-type";
    QTest::newRow("63") << 63u << "unknow-type";
    QTest::newRow("65") << 65u << "unknow-type";
    QTest::newRow("huge") << 0xFFFFFFFFu << "unknow-type";
}

void TstUIData::devModelName()
{
    QFETCH(uint, code);
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.ok);
    UIData u;
    // Chinese: the model codes have no translation, the fallback is translated.
    u.m_languageIndex = 0;
    // Setting the member changes no text by itself; the translator has to be loaded again each
    // time.
    u.loadTranslator();
    // "unknow-type" is the source text, so it appears only when no translation is found. Model
    // names must come out the same in both languages.
    QCOMPARE(u.getDevModelName(code), name == "unknow-type" ? QStringLiteral("未知类型") : name);
    u.m_languageIndex = 2;
    u.loadTranslator();
    QCOMPARE(u.getDevModelName(code), name == "unknow-type" ? QStringLiteral("Unknown type") : name);
}

void TstUIData::translatorPerLanguage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption");
    // Qt's own texts: a standard button and a file dialog caption.
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("0 simplified") << 0 << "language_cn.qm" << "zh_CN" << QStringLiteral("设备信息")
                                  << QStringLiteral("是(&Y)") << QStringLiteral("查找范围：");
    QTest::newRow("1 traditional") << 1 << "language_zh_tw.qm" << "zh_TW" << QStringLiteral("設備信息")
                                   << QStringLiteral("是(&Y)") << QStringLiteral("尋找於：");
    QTest::newRow("2 english") << 2 << "language_en.qm" << "en_US" << QStringLiteral("Device Information")
                               << "&Yes" << "Look in:";
    QTest::newRow("3 russian") << 3 << "language_ru.qm" << "ru_RU" << QStringLiteral("Сведения об устройстве")
                               << QStringLiteral("&Да") << QStringLiteral("Перейти к:");
    // Unknown indexes load English, in line with the fallback in getSupportLang.
    QTest::newRow("9 english") << 9 << "language_en.qm" << "en_US" << QStringLiteral("Device Information")
                               << "&Yes" << "Look in:";
    QTest::newRow("-1 english") << -1 << "language_en.qm" << "en_US" << QStringLiteral("Device Information")
                                << "&Yes" << "Look in:";
}

void TstUIData::translatorPerLanguage()
{
    QFETCH(int, index);
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    QFETCH(QString, yes);
    QFETCH(QString, lookIn);
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'language', ?1)",
                      {QString::number(index)}));
    UIData u;
    // The stored index is kept as it is, even 9 or -1; only the choice of file falls back.
    QCOMPARE(u.m_languageIndex, index);
    QVERIFY(u.translator());
    QCOMPARE(QFileInfo(u.translator()->filePath()).fileName(), file);
    // A QLocale without arguments is the default locale of the process, so loading a translator
    // must set that too, for dates and numbers.
    QCOMPARE(QLocale().name(), locale);
    // The source text is itself Chinese, so only the traditional, English and Russian rows prove
    // that the application's file was used.
    QCOMPARE(translated("DeviceParamSettingWidget", "设备信息"), caption);
    QVERIFY(u.qtTranslator());
    // These contexts belong to Qt, whose texts come from a second translator. In English a missing
    // translation would look the same, as the source text is English.
    QCOMPARE(translated("QPlatformTheme", "&Yes"), yes);
    QCOMPARE(translated("QFileDialog", "Look in:"), lookIn);
}

void TstUIData::setLanguageReplacesTranslator()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'language', '2')"));
    UIData u;
    // Confirms that English has this caption; otherwise the later check for its absence would
    // prove nothing.
    QCOMPARE(translated("ProgressDialog", "取消"), QString("Cancel"));

    // The current language: nothing written, the same translator.
    QVERIFY(f.db.exec("DELETE FROM dp_sys_config"));
    // With the rows removed, a needless write would show up as a new one, and the pointer reveals
    // a needless reload.
    const QTranslator *english = u.translator();
    u.setLanguage(2);
    QCOMPARE(f.settingRows("config", "language"), 0);
    QCOMPARE(u.translator(), english);

    // Another language: stored, and the English translator is gone, so
    // captions the new file does not translate show in Chinese, not English.
    u.setLanguage(0);
    QCOMPARE(f.setting("config", "language"), QString("0"));
    // Qt asks installed translators in turn, so an English one left installed would still answer
    // "Cancel" here.
    QCOMPARE(translated("ProgressDialog", "取消"), QStringLiteral("取消"));
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    // Qt's own texts switch with it.
    QCOMPARE(translated("QPlatformTheme", "&No"), QStringLiteral("否(&N)"));
    // Going from Chinese to Russian and back shows that Qt's own texts are replaced each time and
    // not just added once.
    u.setLanguage(3);
    QCOMPARE(translated("QPlatformTheme", "&No"), QStringLiteral("&Нет"));
    u.setLanguage(0);

    // The same after a reload that loads the translator again.
    u.setLanguage(2);
    // Makes the member differ from the stored 2, so the reload has something to correct.
    u.m_languageIndex = 0;
    u.reloadData();
    QCOMPARE(u.m_languageIndex, 2); // as stored
    u.m_languageIndex = 0;
    u.loadTranslator();
    // Loaded directly after English, so the English caption would show here if its translator had
    // been left in place.
    QCOMPARE(translated("DeviceParamSettingWidget", "设备信息"), QStringLiteral("设备信息"));

    u.m_languageIndex = 3;
    // Stores the member as it stands, with no new index passed in.
    u.saveLanguage();
    QCOMPARE(f.setting("config", "language"), QString("3"));
}

void TstUIData::fontSize_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<int>("size");
    QTest::newRow("no file") << QByteArray() << 12;
    QTest::newRow("no key") << QByteArray("[General]\nother=3\n") << 12;
    // Sizes of zero or below are treated like a missing entry, so text cannot become invisible.
    QTest::newRow("zero") << QByteArray("[General]\nsystem_fontsize=0\n") << 12;
    QTest::newRow("negative") << QByteArray("[General]\nsystem_fontsize=-3\n") << 12;
    QTest::newRow("not a number") << QByteArray("[General]\nsystem_fontsize=big\n") << 12;
    QTest::newRow("14") << QByteArray("[General]\nsystem_fontsize=14\n") << 14;
    // Only the key under [General] counts.
    QTest::newRow("in a group is another key") << QByteArray("[font]\nsystem_fontsize=14\n") << 12;
}

void TstUIData::fontSize()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, size);
    Fixture f;
    QVERIFY(f.ok);
    // Written before the UIData exists, because the size is read during construction.
    if (!ini.isEmpty())
        QVERIFY(f.db.dir().writeFile("home/Documents/Trivane/conf.ini", ini));
    UIData u;
    QCOMPARE(u.m_systemFontSize, size);
    u.setSystemFontSize(16);
    QCOMPARE(u.m_systemFontSize, 16);
    // The setter writes the file at once and creates it where there was none, as in the first row.
    QCOMPARE(readIniInt(f.confIni(), "system_fontsize"), 16);
    UIData again;
    QCOMPARE(again.m_systemFontSize, 16);
}

void TstUIData::placeholdersAbsent()
{
    Fixture f;
    QVERIFY(f.ok);
    // Created before the UIData, so messages logged while it loads the frames are caught.
    LogCapture log;
    UIData u;
    // A missing file still gives a complete frame, so a caller can always draw yuvFrameSize bytes.
    QCOMPARE(frameOf(u.noInputFrame(), u.yuvFrameSize()), blackFrame());
    QCOMPARE(frameOf(u.offlineFrame(), u.yuvFrameSize()), blackFrame());
    const QStringList lines = log.lines();
    // The message is compared word for word, path included, so a change to the log text has to be
    // made here as well.
    QVERIFY2(lines.contains("m_nosignalYuvPath file is not exit ./Resources/data/assets/img/yuv/noinput.yuv"),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("m_offlineYuvPath file is not exit ./Resources/data/assets/img/yuv/offline.yuv"),
             qPrintable(lines.join('\n')));
}

void TstUIData::placeholdersFromFiles()
{
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db.dir().copyRunFile(kNoInputPath));
    QVERIFY(f.db.dir().copyRunFile(kOfflinePath));
    const QByteArray noInput = f.db.dir().readFile(kNoInputPath);
    const QByteArray offline = f.db.dir().readFile(kOfflinePath);
    QCOMPARE(noInput.size(), 55296);
    QCOMPARE(offline.size(), 55296);
    // The two pictures must differ, or frames loaded the wrong way round would pass unnoticed.
    QVERIFY(noInput != offline);
    LogCapture log;
    {
        // Ends its life before the files are replaced below; the next instance has to read the new
        // ones.
        UIData u;
        QCOMPARE(frameOf(u.noInputFrame(), u.yuvFrameSize()), noInput);
        QCOMPARE(frameOf(u.offlineFrame(), u.yuvFrameSize()), offline);
        // Both missing-file messages contain "YuvPath", so an empty result means that neither was
        // logged.
        QVERIFY(log.lines().filter("YuvPath").isEmpty());
    }

    // A short file fills the start of its frame; the rest stays black, and a
    // longer one gives only one frame.
    QVERIFY(f.db.dir().writeFile(kNoInputPath, QByteArray(100, char(0xEB))));
    // 60000 bytes are 4704 more than a frame holds, and the excess must not be copied past the
    // buffer.
    QVERIFY(f.db.dir().writeFile(kOfflinePath, QByteArray(60000, char(0x51))));
    UIData u;
    // The first 100 bytes come from the file and the remaining 55196 from the black frame the
    // buffer was filled with.
    QCOMPARE(frameOf(u.noInputFrame(), u.yuvFrameSize()), QByteArray(100, char(0xEB)) + blackFrame().mid(100));
    QCOMPARE(frameOf(u.offlineFrame(), u.yuvFrameSize()), QByteArray(55296, char(0x51)));
}

void TstUIData::upgradeRunsBeforePanelRowsAreRead()
{
    Fixture f;
    QVERIFY(f.ok);
    // An older file: the panel table without page_name, holding two values.
    QVERIFY(f.db.exec("DROP TABLE dp_thirdparty_data; "
                      "CREATE TABLE dp_thirdparty_data (groupId integer, element_type integer, element_name text, "
                      "data text); "
                      "INSERT INTO dp_thirdparty_data VALUES (1, 0, 'volume', '42'), (1, 1, 'label', 'on')"));
    UIData u;
    // ThirdPartyDataTable cannot read a table without page_name, so both values are present only
    // if the column was added before the rows were read, within the same construction.
    QCOMPARE(u.m_thirdPartyDataList.size(), 2);
    QCOMPARE(f.db.value("SELECT count(*) FROM pragma_table_info('dp_thirdparty_data') WHERE name = 'page_name'"),
             QString("1"));
    // The added column's default is the text "0", so that is the page name.
    QCOMPARE(u.getThirdPartyData("0", 1, "volume"), 42);
}

// A QCoreApplication is enough, since translators need an application object but no window.
QTEST_GUILESS_MAIN(TstUIData)
#include "tst_uidata.moc"
