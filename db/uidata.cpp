/*
 * Keeps the program's settings in memory and writes changes back to the database, and brings older
 * database files up to the present schema. The constructor upgrades the schema before it reads the
 * rows, then fills members from two sections of settings rows, the font size from an ini file, the
 * control-panel records, the translators and two placeholder pictures. The key texts tie loading
 * to saving: a setter writes a row under the same key that the load functions compare against. A
 * language index, with English for unknown values, selects the translation files. A changed-data
 * flag decides whether the database's version stamp is renewed, and control-panel values changed
 * locally are also sent to the peers as SQL texts.
 */
#include "db/uidata.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "app/inifile.h"
#include "app/peercommandsink.h"
#include "app/timehelpers.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/dbtable.h"
#include "db/matrixtable.h"
#include "db/placetable.h"
#include "db/recordfield.h"
#include "db/sysconfigtable.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"

namespace {

// Tables that older database files lack. The shipped schema
// (db/schema/trivane.sql) holds the same statements.
const char kCreateIr[] = "CREATE TABLE \"dp_ir\" (\n"
                         "  \"id\" integer NOT NULL,\n"
                         "  \"name\" text NOT NULL DEFAULT '',\n"
                         "  \"carrierfrequency\" integer NOT NULL DEFAULT 38000,\n"
                         "  \"data\" text NOT NULL DEFAULT '',\n"
                         "  \"sort\" integer NOT NULL DEFAULT 0,\n"
                         "  PRIMARY KEY (\"id\")\n"
                         ");";
// There is no primary key or unique constraint, so the table itself accepts several rows with the
// same source_id and sub_source_id. SQLite doesn't enforce the length in text(33) either; code
// that writes rows has to keep both rules if it relies on them.
const char kCreateSourceSplicing[] = "CREATE TABLE \"dp_source_splicing\" (\n"
                                     "  \"source_id\" text(33) NOT NULL,\n"
                                     "  \"sub_source_id\" text(33) NOT NULL,\n"
                                     "  \"row\" integer NOT NULL DEFAULT 10,\n"
                                     "  \"col\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"left\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"top\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"width\" integer NOT NULL DEFAULT 3840,\n"
                                     "  \"height\" integer NOT NULL DEFAULT 2160\n"
                                     ");";
// Already contains excute_data_time, which addedColumns also lists for files whose dp_power is
// older. The spelling has to stay the same in both places, or a new table and an upgraded one
// would differ.
const char kCreatePower[] = "CREATE TABLE  if not exists 'dp_power' (\n"
                            "  'id' integer NOT NULL,\n"
                            "  'name' text NOT NULL DEFAULT '',\n"
                            "  'ip' text NOT NULL DEFAULT '',\n"
                            "  'mouth' text NOT NULL,\n"
                            "  'week' text NOT NULL DEFAULT '',\n"
                            "  'time' text NOT NULL DEFAULT '',\n"
                            "  'mode' integer NOT NULL DEFAULT 0,\n"
                            "  'sort' integer NOT NULL DEFAULT 0,\n"
                            "  'status' integer NOT NULL DEFAULT 0,\n"
                            "  'action' integer NOT NULL DEFAULT 0,\n"
                            "  'excute_data_time' text NOT NULL DEFAULT '',\n"
                            "  PRIMARY KEY ('id')\n"
                            ");";
// Leaves out source_name and trans_type, the two columns that droppedColumns removes from older
// files, so a table created here has nothing to drop.
const char kCreatePlaceSource[] = "CREATE TABLE \"dp_place_source\" (\n"
                                  "  \"place_id\" integer(16) NOT NULL,\n"
                                  "  \"source_id\" text(64) NOT NULL\n"
                                  ");";
const char kCreatePlaceSourceGroup[] = "CREATE TABLE \"dp_place_sourcegroup\" (\n"
                                       "  \"place_id\" integer(16) NOT NULL,\n"
                                       "  \"group_id\" INTEGER NOT NULL\n"
                                       ");";

using SQLiteDB::TableFieldSpec;

// Obsolete columns.
const QList<TableFieldSpec> &droppedColumns()
{
    // Built on the first call and then shared. Each entry gives the column's type, its table and
    // its name; schemaIsCurrent and DelFields receive this same list, so the check and the step
    // cannot drift apart.
    static const QList<TableFieldSpec> list{
        {SQLiteDB::kFieldText, "dp_place_source", "source_name"},
        {SQLiteDB::kFieldInteger, "dp_place_source", "trans_type"},
    };
    return list;
}

// Columns that older files lack, in the order they are added.
const QList<TableFieldSpec> &addedColumns()
{
    using SQLiteDB::kFieldInteger;
    using SQLiteDB::kFieldText;
    // A column added here must also go into the shipped schema and into any CREATE text above for
    // the same table. The list serves both as the test for an outdated file in schemaIsCurrent and
    // as the work list of AddFields.
    static const QList<TableFieldSpec> list{
        {kFieldInteger, "dp_wall", "edge_left"},
        {kFieldInteger, "dp_wall", "edge_top"},
        {kFieldInteger, "dp_wall", "edge_right"},
        {kFieldInteger, "dp_wall", "edge_bottom"},
        {kFieldInteger, "dp_wall", "kvm_mode"},
        {kFieldInteger, "dp_wall_node", "edge_left"},
        {kFieldInteger, "dp_wall_node", "edge_top"},
        {kFieldInteger, "dp_wall_node", "edge_right"},
        {kFieldInteger, "dp_wall_node", "edge_bottom"},
        {kFieldInteger, "dp_wall_node", "unit_w"},
        {kFieldInteger, "dp_wall_node", "unit_h"},
        {kFieldInteger, "dp_wall_osd", "bold"},
        {kFieldInteger, "dp_matrix_output_osd", "bold"},
        {kFieldInteger, "dp_matrix_outputs", "kvm_mode"},
        {kFieldInteger, "dp_source_extension", "rel_mode"},
        {kFieldText, "dp_source_extension", "rel_ip"},
        {kFieldText, "dp_thirdparty_data", "page_name"},
        {kFieldText, "dp_power", "excute_data_time"},
    };
    return list;
}


// The two section names split the rows between loadConfig and loadSysSetting. A key written under
// the wrong section would be stored but not recognised on the next load, because each section has
// its own list of keys.
const char kConfigSection[] = "config";
const char kSysSettingSection[] = "sys_setting";
const char kFontSizeKey[] = "system_fontsize";
const char kNoInputYuvPath[] = "./Resources/data/assets/img/yuv/noinput.yuv";
const char kOfflineYuvPath[] = "./Resources/data/assets/img/yuv/offline.yuv";

// Black in the video range of planar YUV 4:2:0 (all-zero bytes show green).
const unsigned char kBlackY = 16;
const unsigned char kBlackUV = 128;

// Field widths of ThirdPartyDataInfo, as texts without the terminating zero.
const int kPageNameMax = 63;
const int kElementNameMax = 127;
const int kDataMax = 255;

struct ModelName
{
    unsigned code;
    const char *name;
};

// The codes have gaps (6 is followed by 8, 10 by 32), so getDevModelName compares codes instead of
// indexing. Two codes may share a name, as 52 and 53 do, so a name cannot be turned back into one
// code.
const ModelName kModelNames[] = {
    {1, "RV17"},     {2, "T620-1080P"}, {3, "T620-4K"},  {4, "PW4730K"},  {5, "NV584S"},   {6, "Y7302C"},
    {8, "R4719C"},   {9, "LQ850S"},     {10, "R3606C"},  {32, "RZ747C"},  {48, "K4730C"},  {49, "K4703C"},
    {50, "K4730N"},  {51, "K4703N"},    {52, "W4703N"},  {53, "W4703N"},  {54, "WP4703N"}, {55, "KT4730C"},
    {56, "KT4703C"}, {57, "WT4730N"},   {64, "WTP4730N"},
};

// What loadTranslator needs for one language: the program's own catalogue, the default locale to
// set and the name of Qt's catalogue without its .qm ending.
struct LanguageFile
{
    const char *path;
    QLocale locale;
    // Qt's own texts (standard buttons, file dialog) in that language, from
    // the catalogue Qt installs with its translations.
    const char *qtCatalogue;
};

LanguageFile languageFile(int index)
{
    // The indexes are those of languageIndexForLocale. English is index 2 and also the default, so
    // a stored value outside the known range, say 7, still yields a usable set of files.
    switch (index) {
    case 0:
        return {"./Resources/assets/lang/language_cn.qm",
                QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), "qt_zh_CN"};
    case 1:
        return {"./Resources/assets/lang/language_zh_tw.qm",
                QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), "qt_zh_TW"};
    case 3:
        return {"./Resources/assets/lang/language_ru.qm", QLocale(QLocale::Russian, QLocale::AnyCountry), "qt_ru"};
    default:
        return {"./Resources/assets/lang/language_en.qm", QLocale(QLocale::English, QLocale::AnyCountry), "qt_en"};
    }
}

// Stored setting texts: a decimal number, anything else reads as 0.
int toInt(const QByteArray &text)
{
    // The whole trimmed text must be a number within the range of int: " 12 " gives 12, while
    // "12x", an empty text and "3000000000" give 0. A stored 0 and an unreadable text therefore
    // look the same to the caller.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

quint32 toUInt(const QByteArray &text)
{
    // Separate from toInt because the version stamp uses the full unsigned range: "3000000000" is
    // kept here, where toInt would return 0.
    bool ok = false;
    const uint n = text.trimmed().toUInt(&ok);
    return ok ? n : 0;
}

// Writes one settings row. An over-long value is refused (a cut address list
// would name another node); the caller sets its member all the same.
bool writeSetting(const char *section, const char *key, const QByteArray &value)
{
    // The record is zeroed first so that fields not set below, and the bytes behind the short
    // texts, hold no leftover stack data when it goes to insertOne. False means that the value did
    // not fit or the row was not written; the version functions depend on that result, while the
    // plain setters ignore it.
    SQLiteDB::SysConfigInfo info;
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.name, section);
    SQLiteDB::setField(info.key, key);
    if (!SQLiteDB::setField(info.value, value)) {
        qWarning() << "setting value too long, not stored:" << section << key << value.size() << "bytes";
        return false;
    }
    return SQLiteDB::SysConfigTable().insertOne(&info) == SQLiteDB::kOk;
}

bool writeSetting(const char *section, const char *key, int value)
{
    return writeSetting(section, key, QByteArray::number(value));
}

const char *maxWindowVideoNumKey(int index)
{
    // The branches must match those of setMaxWindowVideoNum, so that the row written belongs to
    // the member set. Index 3 and any other index share the last key, and applySysSettingValue
    // looks for these same four texts.
    switch (index) {
    case 0: return "max_window_video_num_0";
    case 1: return "max_window_video_num_1";
    case 2: return "max_window_video_num_2";
    default: return "max_window_video_num";
    }
}

const char *previewValKey(int mode)
{
    // Pairs with the switch in setPreviewVal: modes 0 and 1 have their own row, and any other mode
    // uses the scene row.
    switch (mode) {
    case 0: return "source_preview_val";
    case 1: return "window_preview_val";
    default: return "scene_preview_val";
    }
}

} // namespace

UIData *UIData::getInstance()
{
    // The first call constructs the object, and C++ makes other threads wait until that is done.
    // Nothing run by the constructor may call getInstance again, since re-entering the
    // initialisation of a local static is undefined. The object is not deleted here, so its
    // destructor does not run when statics are destroyed at exit.
    static UIData *instance = new UIData;
    return instance;
}

namespace {
// The base library reads these settings through GlobalSettings, which finds
// the program's instance (created and loaded on first use, as before) once
// this file is linked in.
GlobalSettings *programSettings()
{
    return UIData::getInstance();
}
// The comma expression calls setProvider during static initialisation and yields true for the
// constant. Only the function's address is handed over, so no UIData is constructed and no
// database is opened at that point.
[[maybe_unused]] const bool kSettingsProviderSet = (GlobalSettings::setProvider(&programSettings), true);
} // namespace

UIData::UIData()
{
    // The buffers get their final size here, 256 * 144 * 3 / 2 = 55296 bytes each. They must not
    // be resized afterwards, because noInputFrame and offlineFrame hand out their addresses.
    m_noInputYuv.resize(static_cast<std::size_t>(yuvFrameSize()));
    m_offlineYuv.resize(static_cast<std::size_t>(yuvFrameSize()));
    // Only a starting value: a "language" row read by loadConfig replaces it. It therefore has to
    // come before loadConfig, and loadTranslator has to come after both.
    m_languageIndex = languageIndexForLocale(QLocale::system());
    // The upgrade runs first: an older file lacks dp_thirdparty_data.page_name,
    // and the panel rows could not be read before it is added.
    upgradeDbSchema();
    loadConfig();
    loadSysSetting();
    loadFontSize();
    loadThirdPartyData();
    loadTranslator();
    loadYuvPlaceholders();
}

UIData::~UIData()
{
    removeTranslator();
}

int UIData::languageIndexForLocale(const QLocale &locale)
{
    // For Chinese the script decides, not the country, so Taiwan and Hong Kong locales both give 1
    // and a mainland locale gives 0. A German locale, for instance, falls through to 2, English.
    switch (locale.language()) {
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalHanScript ? 1 : 0;
    case QLocale::Russian:
        return 3;
    default:
        return 2;
    }
}

// --- Loading ---

void UIData::loadConfig()
{
    QList<SQLiteDB::SysConfigInfo> rows;
    // On a failed read the members keep what they held: the starting values during construction,
    // the previous settings during a reload. The same holds for a single row that is absent.
    if (SQLiteDB::SysConfigTable().getList(kConfigSection, rows) != SQLiteDB::kOk)
        return;
    for (const SQLiteDB::SysConfigInfo &row : qAsConst(rows))
        applyConfigValue(QByteArray(row.key), QByteArray(row.value));
}

void UIData::loadSysSetting()
{
    QList<SQLiteDB::SysConfigInfo> rows;
    if (SQLiteDB::SysConfigTable().getList(kSysSettingSection, rows) != SQLiteDB::kOk)
        return;
    for (const SQLiteDB::SysConfigInfo &row : qAsConst(rows))
        applySysSettingValue(QByteArray(row.key), QByteArray(row.value));
}

void UIData::applyConfigValue(const QByteArray &key, const QByteArray &value)
{
    // Keys that match nothing are ignored, so a database with additional rows still loads. The
    // texts "language" and "manager_ip" are also written by the setters below and have to be
    // changed in both places.
    if (key == "language")
        m_languageIndex = toInt(value);
    else if (key == "sync_mode")
        m_syncMode = toInt(value);
    else if (key == "sync_method")
        m_syncMethod = toInt(value);
    else if (key == "manager_ip")
        m_managerIp = QString::fromUtf8(value);
}

void UIData::applySysSettingValue(const QByteArray &key, const QByteArray &value)
{
    // Converted once for all the numeric keys. For text rows such as "stream_ip" the result is
    // simply not used, and "db_version" is converted again with toUInt because its value may
    // exceed the range of int.
    const int n = toInt(value);
    if (key == "init_grid")
        m_initGrid = n;
    else if (key == "search_mode")
        m_searchMode = n;
    else if (key == "scene_call_mode")
        m_sceneCallMode = n;
    else if (key == "source_mode")
        m_sourceMode = n;
    else if (key == "app_window_mode")
        m_appWindowMode = n;
    else if (key == "mainwindow_hide_mode")
        m_mainWindowHideMode = n;
    else if (key == "max_window_video_num_0")
        m_maxWindowVideoNum0 = n;
    else if (key == "max_window_video_num_1")
        m_maxWindowVideoNum1 = n;
    else if (key == "max_window_video_num_2")
        m_maxWindowVideoNum2 = n;
    else if (key == "max_window_video_num")
        m_maxWindowVideoNum = n;
    else if (key == "support_lang_zh")
        m_supportLangZh = n;
    else if (key == "support_lang_tw")
        m_supportLangTw = n;
    else if (key == "support_lang_en")
        m_supportLangEn = n;
    else if (key == "support_lang_ru")
        m_supportLangRu = n;
    else if (key == "source_preview_val")
        m_sourcePreviewVal = n;
    else if (key == "window_preview_val")
        m_windowPreviewVal = n;
    else if (key == "scene_preview_val")
        m_scenePreviewVal = n;
    else if (key == "vlan_mode")
        m_vlanMode = n;
    else if (key == "device_name_mode")
        m_deviceNameMode = n;
    else if (key == "mcast_version")
        m_mcastVersion = n;
    else if (key == "db_version")
        m_dbVersion = toUInt(value);
    else if (key == "stream_ip")
        m_streamIp = QString::fromUtf8(value);
    else if (key == "web_url")
        m_webUrl = QString::fromUtf8(value);
    else if (key == "preview_server_ip")
        m_previewServerIp = QString::fromUtf8(value);
    else if (key == "show_wall_node_grid")
        m_showWallNodeGrid = n;
    else if (key == "push_stream_open_mode")
        m_pushStreamOpenMode = n;
}

void UIData::loadThirdPartyData()
{
    // Emptied first so that records of a replaced database do not remain beside the new ones.
    // Pointers or references into the list are invalid after this.
    m_thirdPartyDataList.clear();
    SQLiteDB::ThirdPartyDataTable().getList(m_thirdPartyDataList);
}

void UIData::reloadData()
{
    // The remembered sources belong to the data held before the reload and may have no counterpart
    // in the new database, so both go back to an empty choice.
    m_selectedSource = SourceInfo{};
    m_selectedLayoutSource = SourceInfo{};
    loadConfig();
    loadSysSetting();
    loadFontSize();
    loadThirdPartyData();
    // Needs the language index that loadConfig has just read. initGrid after it likewise depends
    // on the "init_grid" value read by loadSysSetting.
    loadTranslator();
    initGrid();
}

void UIData::resetData()
{
    m_selectedSource = SourceInfo{};
    m_selectedLayoutSource = SourceInfo{};
    m_sceneCallMode = 0;
    m_sourceMode = 0;
    m_searchMode = 0;
    m_appWindowMode = 0;
    m_deviceNameMode = 0;
    m_vlanMode = 0;
    m_initGrid = 0;
    m_syncMode = 0;
    m_accessLevel = 0;
    m_extraControl = 0;
    m_dbVersion = 0;
    m_languageIndex = 0;
    // These limits, the preview and language switches and the font size repeat the initialisers in
    // the header, and the two sets should be changed together. The language index differs: it is 0
    // here and 2 there, and the installed translators stay in place until loadTranslator runs.
    m_maxWindowVideoNum0 = 16;
    m_maxWindowVideoNum1 = 24;
    m_maxWindowVideoNum2 = 32;
    m_maxWindowVideoNum = 64;
    m_sourcePreviewVal = 1;
    m_windowPreviewVal = 1;
    m_scenePreviewVal = 1;
    m_supportLangZh = 1;
    m_supportLangTw = 1;
    m_supportLangEn = 1;
    m_supportLangRu = 1;
    m_systemFontSize = 12;
    m_webUrl.clear();
    m_streamIp.clear();
    m_previewServerIp.clear();
    m_managerIp.clear();
    // The font size is stored in this file and not in the database, so without the deletion the
    // next loadFontSize would bring the old size back.
    removeFile(GlobalData::getInstance()->getConfigFilePath());
}

int UIData::searchModeBits() const
{
    // The result is a bit mask with 1 for multicast and 2 for broadcast, and 3 is both bits. A
    // setting of 0 or 7 gives 3, so an unknown value widens the search and does not switch it off.
    return (m_searchMode == 1 || m_searchMode == 2) ? m_searchMode : 3;
}

int UIData::getMaxWindowVideoNum(int index) const
{
    switch (index) {
    case 0: return m_maxWindowVideoNum0;
    case 1: return m_maxWindowVideoNum1;
    case 2: return m_maxWindowVideoNum2;
    default: return m_maxWindowVideoNum;
    }
}

int UIData::getSupportLang(int language) const
{
    switch (language) {
    case 0: return m_supportLangZh;
    case 1: return m_supportLangTw;
    case 3: return m_supportLangRu;
    default: return m_supportLangEn;
    }
}

int UIData::getPreviewVal(int mode) const
{
    switch (mode) {
    case 0: return m_sourcePreviewVal;
    case 1: return m_windowPreviewVal;
    default: return m_scenePreviewVal;
    }
}

bool UIData::hasMatrixWithoutPlace() const
{
    // Place id 0 stands for no place. Any result other than kOk counts as no, so a query that
    // fails also answers false.
    return SQLiteDB::MatrixTable().checkPlaceBind(0) == SQLiteDB::kOk;
}

bool UIData::hasWallWithoutPlace() const
{
    return SQLiteDB::WallTable().checkPlaceBind(0) == SQLiteDB::kOk;
}

// --- Settings changes ---

void UIData::setSearchMode(int mode)
{
    // This setter and those after it do not touch m_dataChanged. Code that wants the change to
    // renew "db_version" has to call setDataChanged itself.
    writeSetting(kSysSettingSection, "search_mode", mode);
    m_searchMode = mode;
}

void UIData::setSceneCallMode(int mode)
{
    writeSetting(kSysSettingSection, "scene_call_mode", mode);
    m_sceneCallMode = mode;
}

void UIData::setSourceMode(int mode)
{
    writeSetting(kSysSettingSection, "source_mode", mode);
    m_sourceMode = mode;
}

void UIData::setMainWindowHideMode(int mode)
{
    writeSetting(kSysSettingSection, "mainwindow_hide_mode", mode);
    m_mainWindowHideMode = mode;
}

void UIData::setShowWallNodeGrid(int show)
{
    writeSetting(kSysSettingSection, "show_wall_node_grid", show);
    m_showWallNodeGrid = show;
}

void UIData::setPushStreamOpenMode(int mode)
{
    writeSetting(kSysSettingSection, "push_stream_open_mode", mode);
    m_pushStreamOpenMode = mode;
}

void UIData::setVlanMode(int mode)
{
    // The member is atomic because worker threads read it while this runs. The row and the member
    // are still two separate steps, so a reader may see the old mode after the new one is stored.
    writeSetting(kSysSettingSection, "vlan_mode", mode);
    m_vlanMode = mode;
}

void UIData::setMcastVersion(int version)
{
    writeSetting(kSysSettingSection, "mcast_version", version);
    m_mcastVersion = version;
}

void UIData::setMaxWindowVideoNum(int index, int num)
{
    // The key and the member are chosen by two switches with the same branches: index 1 writes
    // "max_window_video_num_1" and sets m_maxWindowVideoNum1, index 9 goes to the common last
    // limit in both.
    writeSetting(kSysSettingSection, maxWindowVideoNumKey(index), num);
    switch (index) {
    case 0: m_maxWindowVideoNum0 = num; break;
    case 1: m_maxWindowVideoNum1 = num; break;
    case 2: m_maxWindowVideoNum2 = num; break;
    default: m_maxWindowVideoNum = num; break;
    }
}

void UIData::setPreviewVal(int mode, int value)
{
    writeSetting(kSysSettingSection, previewValKey(mode), value);
    switch (mode) {
    case 0: m_sourcePreviewVal = value; break;
    case 1: m_windowPreviewVal = value; break;
    default: m_scenePreviewVal = value; break;
    }
}

void UIData::setSupportLang(int language, int value)
{
    // The array order is the language index: 0 zh, 1 tw, 2 en, 3 ru. The range check below has to
    // come before the lookup. An index outside 0 to 3 is ignored here, whereas getSupportLang
    // answers it with the English value.
    static const char *const keys[] = {"support_lang_zh", "support_lang_tw", "support_lang_en", "support_lang_ru"};
    if (language < 0 || language > 3)
        return;
    writeSetting(kSysSettingSection, keys[language], value);
}

void UIData::setStreamIp(const QString &ip)
{
    // Comparing first saves a database write when a dialog hands back the same text.
    if (ip == m_streamIp)
        return;
    writeSetting(kSysSettingSection, "stream_ip", ip.toUtf8());
    m_streamIp = ip;
}

void UIData::setPreviewServerIp(const QString &ip)
{
    if (ip == m_previewServerIp)
        return;
    writeSetting(kSysSettingSection, "preview_server_ip", ip.toUtf8());
    m_previewServerIp = ip;
}

void UIData::setManagerIp(const QString &ips)
{
    writeSetting(kConfigSection, "manager_ip", ips.toUtf8());
    m_managerIp = ips;
}

bool UIData::updateDbVersion()
{
    // With no change recorded there is nothing to stamp, and that counts as success, so callers
    // may call this before each send without raising the version.
    if (!m_dataChanged)
        return true;
    SQLiteDB::SysConfigInfo stored;
    // Zeroed so that value reads as an empty text if getOne fills nothing in. A database without a
    // stamp then simply gets the present time.
    std::memset(&stored, 0, sizeof stored);
    SQLiteDB::SysConfigTable().getOne(kSysSettingSection, "db_version", &stored);
    const quint32 now = static_cast<quint32>(getCurrentSecs());
    quint32 version = now;
    if (stored.value[0] != '\0') {
        const quint32 storedVersion = toUInt(QByteArray(stored.value));
        // Covers a clock that was set back and two renewals within one second. With now = 1000, a
        // stored 990 gives 1000, a stored 1000 gives 1001 and a stored 1500 gives 1501, so the new
        // stamp is above the stored one.
        if (storedVersion >= now)
            version = storedVersion + 1;
    }
    // A stamp that was not stored is not reported as renewed: the flag stays
    // set, so the next call tries again.
    if (!writeSetting(kSysSettingSection, "db_version", QByteArray::number(version)))
        return false;
    m_dbVersion = version;
    m_dataChanged = false;
    return true;
}

bool UIData::restoreDbVersion(quint32 version)
{
    // The row is written first: if that fails, neither the member nor the flag changes and memory
    // still agrees with the database. After success the flag is set, so the next updateDbVersion
    // produces a fresh stamp. For example, 1000 put back to 990 becomes 1005 when renewed at
    // second 1005.
    if (!writeSetting(kSysSettingSection, "db_version", QByteArray::number(version)))
        return false;
    m_dbVersion = version;
    m_dataChanged = true;
    return true;
}

void UIData::initGrid()
{
    // A non-zero value means that the layouts were written before, and writing them again is
    // skipped. If insertDefaultGrids fails, the member stays 0 and the next reloadData tries
    // again.
    if (m_initGrid != 0)
        return;
    // The same default layouts as the restore-data action; the operation also
    // stores "init_grid" = "1".
    if (SQLiteDB::DbTable().insertDefaultGrids() == SQLiteDB::kOk)
        m_initGrid = 1;
}

// --- Control-panel element values ---

int UIData::getThirdPartyData(const QString &pageName, int groupId, const QString &elementName) const
{
    // The names are cut to the same limits as in storeElement. Without this, a page name of 70
    // bytes would be stored with at most 63 and would never match its own record again.
    const QByteArray page = cutUtf8(pageName.toUtf8(), kPageNameMax);
    const QByteArray element = cutUtf8(elementName.toUtf8(), kElementNameMax);
    for (const SQLiteDB::ThirdPartyDataInfo &info : m_thirdPartyDataList) {
        // Only integer elements (type 0) are considered, and the group has to match as well. A
        // result of 0 can mean a stored 0, a text that is no number or an element that does not
        // exist.
        if (info.element_type == 0 && info.groupId == groupId && page == info.page_name
            && element == info.element_name)
            return toInt(QByteArray(info.data));
    }
    return 0;
}

SQLiteDB::ThirdPartyDataInfo UIData::storeElement(const QString &pageName, int groupId, const QString &elementName,
                                                  int elementType, const QByteArray &value, QStringList &sqlTexts,
                                                  int *result)
{
    const QByteArray page = cutUtf8(pageName.toUtf8(), kPageNameMax);
    const QByteArray element = cutUtf8(elementName.toUtf8(), kElementNameMax);
    SQLiteDB::ThirdPartyDataInfo *record = nullptr;
    for (SQLiteDB::ThirdPartyDataInfo &info : m_thirdPartyDataList) {
        // Type, page and element name identify a record; the group is left out on purpose of the
        // comparison. A call with another group finds the same record and moves it to that group
        // below, instead of adding a second one.
        if (info.element_type == elementType && page == info.page_name && element == info.element_name) {
            record = &info;
            break;
        }
    }
    if (!record) {
        SQLiteDB::ThirdPartyDataInfo info;
        // Zeroed before the append, so that the fields not set here start at zero and the texts
        // are terminated.
        std::memset(&info, 0, sizeof info);
        info.element_type = elementType;
        copyUtf8Field(info.page_name, page);
        copyUtf8Field(info.element_name, element);
        m_thirdPartyDataList.append(info);
        // The pointer goes into the list itself and stays valid only until the list is next
        // changed, so nothing may be appended between here and its last use below.
        record = &m_thirdPartyDataList.last();
    }
    record->groupId = groupId;
    // The data is cut to 255 bytes where writeSetting would refuse a long value. The list is
    // updated before the database is asked, so the new value stays in memory even when *result
    // reports a failure.
    copyUtf8Field(record->data, cutUtf8(value, kDataMax));
    // A copy goes to insertOne and back to the caller, so that neither holds a reference into a
    // list that a later append or reload may move. It carries the names and data as cut, which is
    // what setThirdPartyData has to send.
    const SQLiteDB::ThirdPartyDataInfo stored = *record;
    *result = SQLiteDB::ThirdPartyDataTable().insertOne(&stored, sqlTexts);
    return stored;
}

void UIData::setThirdPartyData(const QString &pageName, int groupId, const QString &elementName, int value)
{
    QStringList sqlTexts;
    int result = 0;
    // insertOne puts the SQL it used into sqlTexts, and the same texts are sent on below, so the
    // peers run the statements that this database ran.
    const SQLiteDB::ThirdPartyDataInfo stored =
        storeElement(pageName, groupId, elementName, 0, QByteArray::number(value), sqlTexts, &result);
    // Only what this database holds is mirrored: a failed statement would
    // give the nodes a value this installation does not have.
    if (result != SQLiteDB::kOk || sqlTexts.isEmpty())
        return;
    // Describes the change a second time as plain fields, next to the SQL. The names come from the
    // stored record and not from the arguments, so they are the shortened ones that a lookup will
    // find.
    QJsonObject funcData;
    funcData.insert(QStringLiteral("group_id"), stored.groupId);
    funcData.insert(QStringLiteral("element_type"), 0);
    funcData.insert(QStringLiteral("page_name"), QString::fromUtf8(stored.page_name));
    funcData.insert(QStringLiteral("element_name"), QString::fromUtf8(stored.element_name));
    funcData.insert(QStringLiteral("data"), value);
    QJsonObject cmd;
    cmd.insert(QStringLiteral("cmd"), QStringLiteral("execsql"));
    cmd.insert(QStringLiteral("sqlcmd"), QJsonArray::fromStringList(sqlTexts));
    cmd.insert(QStringLiteral("func_cmd"), QStringLiteral("set_third_party_data"));
    cmd.insert(QStringLiteral("func_data"), funcData);
    // Without a sink the value is still stored locally; it just isn't sent to anyone.
    if (PeerCommandSink *sink = PeerCommandSink::current())
        sink->sendCmdToAll(cmd);
}

void UIData::applyThirdPartyData(const QString &pageName, int groupId, const QString &elementName, int value)
{
    QStringList sqlTexts;
    int result = 0;
    // The SQL texts and the result are dropped deliberately. Sending them on, as setThirdPartyData
    // does, would pass a received value back to the nodes.
    storeElement(pageName, groupId, elementName, 0, QByteArray::number(value), sqlTexts, &result);
}

void UIData::applyThirdPartyStringData(const QString &pageName, int groupId, const QString &elementName,
                                       const QString &value)
{
    QStringList sqlTexts;
    int result = 0;
    // Type 1 marks a text element. It may share page and name with an integer element without
    // overwriting it, and getThirdPartyData does not return it.
    storeElement(pageName, groupId, elementName, 1, value.toUtf8(), sqlTexts, &result);
}

// --- Language, font size, placeholder frames, model names ---

void UIData::removeTranslator()
{
    // Works on the addresses of the two members so that each can be set to null after deletion.
    // That makes a repeated call harmless, which matters because loadTranslator and the destructor
    // both call this.
    for (QTranslator **translator : {&m_translator, &m_qtTranslator}) {
        if (!*translator)
            continue;
        QCoreApplication::removeTranslator(*translator);
        delete *translator;
        *translator = nullptr;
    }
}

void UIData::loadTranslator()
{
    // One translator at a time: one left behind the new one would answer the
    // texts the new language leaves untranslated, in the old language.
    removeTranslator();
    const LanguageFile lang = languageFile(m_languageIndex);
    m_qtTranslator = new QTranslator(this);
    if (!m_qtTranslator->load(QString::fromLatin1(lang.qtCatalogue),
                              QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qWarning("Qt's own texts stay in English: no %s.qm in %s", lang.qtCatalogue,
                 qUtf8Printable(QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
    // Qt asks the translator installed last first. Installing Qt's catalogue before the program's
    // own lets the program's texts win where both contain an entry.
    QCoreApplication::installTranslator(m_qtTranslator);
    m_translator = new QTranslator(this);
    // A missing file leaves the Chinese texts; the translator is installed anyway.
    m_translator->load(GlobalData::programFile(QString::fromLatin1(lang.path)));
    QCoreApplication::installTranslator(m_translator);
    // Affects QLocale objects created by default from now on, such as those used for number and
    // date formats. QLocale::system() is not changed by it.
    QLocale::setDefault(lang.locale);
}

void UIData::setLanguage(int language)
{
    // Avoids reloading the catalogues for an unchanged language. It also means that an index taken
    // from the system locale gets no row by choosing that same language; saveLanguage writes the
    // row in that case.
    if (language == m_languageIndex)
        return;
    writeSetting(kConfigSection, "language", language);
    m_languageIndex = language;
    loadTranslator();
}

void UIData::saveLanguage()
{
    writeSetting(kConfigSection, "language", m_languageIndex);
}

void UIData::loadFontSize()
{
    const int size = readIniInt(GlobalData::getInstance()->getConfigFilePath(), QString::fromLatin1(kFontSizeKey));
    // Zero or a negative number is not a usable size, so the size already set stays, which is 12
    // after construction.
    if (size > 0)
        m_systemFontSize = size;
}

void UIData::setSystemFontSize(int size)
{
    writeIniInt(GlobalData::getInstance()->getConfigFilePath(), QString::fromLatin1(kFontSizeKey), size);
    m_systemFontSize = size;
}

namespace {

// Black, then as much of the file as there is (a short file leaves black).
void loadFrame(std::vector<unsigned char> &frame, int width, int height, const char *path, const char *logName)
{
    // The frame must already hold at least width * height bytes. For 256 x 144 the first 36864
    // bytes are the Y plane, and the remaining 18432 hold the U and V planes, which take the same
    // neutral value and can be filled in one go.
    const std::size_t ySize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::fill(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(ySize), kBlackY);
    std::fill(frame.begin() + static_cast<std::ptrdiff_t>(ySize), frame.end(), kBlackUV);
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QString::fromLatin1(logName) + QStringLiteral(" file is not exit ")
                                    + QString::fromLatin1(path);
        return;
    }
    // Reads at most the size of the buffer, so a longer file is cut off. The data is written in
    // place without reallocating, which keeps the addresses held by the video widgets valid.
    file.read(reinterpret_cast<char *>(frame.data()), static_cast<qint64>(frame.size()));
}

} // namespace

void UIData::loadYuvPlaceholders()
{
    loadFrame(m_noInputYuv, m_yuvWidth, m_yuvHeight, kNoInputYuvPath, "m_nosignalYuvPath");
    loadFrame(m_offlineYuv, m_yuvWidth, m_yuvHeight, kOfflineYuvPath, "m_offlineYuvPath");
}

QString UIData::getDevModelName(unsigned model) const
{
    for (const ModelName &entry : kModelNames) {
        if (entry.code == model)
            return QString::fromLatin1(entry.name);
    }
    return tr("unknow-type");
}

int UIData::upgradeDbSchema()
{
    // The return value tells whether anything was changed, and the steps write only to the
    // database. Being static and free of member access, this can run before the settings are
    // loaded, as the constructor does.
    SQLiteDB::DbTable table;
    bool changed = false;
    bool placeLinksCreated = false;

    // Every start but the first finds the file up to date: one look at its
    // schema then replaces the steps below, which open the database each.
    if (!table.schemaIsCurrent({"dp_ir", "dp_source_splicing", "dp_power", "dp_place_source", "dp_place_sourcegroup"},
                               addedColumns(), droppedColumns())) {
        // The |= operator evaluates its right side even when changed is already true. Replacing it
        // with a short-circuiting || would skip the later steps after the first change.
        changed |= table.createTable("dp_ir", kCreateIr) == 1;
        changed |= table.createTable("dp_source_splicing", kCreateSourceSplicing) == 1;
        changed |= table.createTable("dp_power", kCreatePower) == 1;
        if (table.createTable("dp_place_source", kCreatePlaceSource) == 1)
            placeLinksCreated = true;
        if (table.createTable("dp_place_sourcegroup", kCreatePlaceSourceGroup) == 1)
            placeLinksCreated = true;
        changed |= placeLinksCreated;

        // The columns come after the tables, so that each table named in the lists above has had
        // its chance to be created first.
        changed |= table.DelFields(droppedColumns()) == 1;
        changed |= table.AddFields(addedColumns()) == 1;
    }
    // Runs even when the schema is up to date, because it concerns the rows of the wall cells and
    // not the tables or columns that schemaIsCurrent examines.
    changed |= SQLiteDB::WallNodeTable().checkWallNodeUnComplete() == 0;
    // New link tables start empty: every place then shows every source and group.
    if (placeLinksCreated)
        changed |= SQLiteDB::PlaceTable().grantAllToPlaces() == 0;
    return changed ? 1 : 0;
}
