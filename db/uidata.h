#pragma once

#include <atomic>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include "app/globalsettings.h"
#include "db/sourceinfo.h"
#include "db/thirdpartydatatable.h"

class QLocale;
class QTranslator;

// Process-wide settings and shared state: the settings of "dp_sys_config"
// (sections "config" and "sys_setting"), the system font size of the user's
// "conf.ini", the language with its translator, the control-panel element
// values, a few run-time values shared between windows and the placeholder
// video frames. Other code reads the members directly; the setters write the
// database row first and then the member. The base library reads a few of
// them as GlobalSettings.
class UIData : public QObject, public GlobalSettings
{
    Q_OBJECT
public:
    // The one instance of the program, created and loaded on the first call.
    static UIData *getInstance();

    // Loads everything persistent from the database as it stands (the program
    // uses getInstance; tests build instances of their own). Needs the
    // database paths (GlobalData::initDbPath) for the stored values.
    UIData();
    ~UIData() override;

    // Brings the main database up to the current schema: creates the tables
    // that older files lack, drops obsolete columns, adds missing ones and
    // repairs incomplete wall cells. 1 when the database changed, else 0.
    // Touches no member.
    static int upgradeDbSchema();

    // GlobalSettings
    int languageIndex() const override { return m_languageIndex; }
    int systemFontSize() const override { return m_systemFontSize; }
    int vlanMode() const override { return m_vlanMode; }
    QString managerIp() const override { return m_managerIp; }

    // --- Loading (the settings model) ---
    void loadConfig();
    void loadSysSetting();
    // After a login, and after a whole database arrived from a management node.
    void reloadData();
    // The in-memory half of the restore-data action: defaults back, the user's
    // "conf.ini" deleted; the database is not touched.
    void resetData();

    // The device search's mode bits for the "search_mode" setting: 1
    // multicast only, 2 broadcast only, 3 both (any other setting).
    int searchModeBits() const;
    // Index 0..2: the three thinning limits, any other: the last one.
    int getMaxWindowVideoNum(int index) const;
    // 0 zh, 1 tw, 3 ru, any other: en.
    int getSupportLang(int language) const;
    // 0 source lists, 1 windows, any other: scenes.
    int getPreviewVal(int mode) const;
    // Whether some matrix / wall belongs to no place.
    bool hasMatrixWithoutPlace() const;
    bool hasWallWithoutPlace() const;

    // Language index for a locale: traditional Chinese 1, other Chinese 0,
    // Russian 3, anything else 2.
    static int languageIndexForLocale(const QLocale &locale);

    // --- Settings changes (each writes its row, then sets the member) ---
    void setSearchMode(int mode);
    void setSceneCallMode(int mode);
    void setSourceMode(int mode);
    void setMainWindowHideMode(int mode);
    void setShowWallNodeGrid(int show);
    void setPushStreamOpenMode(int mode);
    void setVlanMode(int mode);
    void setMcastVersion(int version);
    void setMaxWindowVideoNum(int index, int num);
    void setPreviewVal(int mode, int value);
    // Writes the row only; getSupportLang reports the new value after the
    // next load.
    void setSupportLang(int language, int value);
    // These two write nothing when the text is unchanged.
    void setStreamIp(const QString &ip);
    void setPreviewServerIp(const QString &ip);
    void setManagerIp(const QString &ips);

    void setDataChanged() { m_dataChanged = true; }
    // Renews "db_version" when local data changed: the time now in seconds, or
    // the stored stamp + 1 when that is not older, so it strictly increases.
    // True when nothing was to do or the new stamp was stored.
    bool updateDbVersion();
    // Puts back the "db_version" that a send which then failed had renewed,
    // so the nodes are not taken to hold what never reached them; the data
    // counts as changed again. True when the stamp was stored.
    bool restoreDbVersion(quint32 version);
    // Writes the default split layouts once per database.
    void initGrid();

    // --- Control-panel element values ---
    int getThirdPartyData(const QString &pageName, int groupId, const QString &elementName) const;
    // Stores the value and mirrors it to the management nodes.
    void setThirdPartyData(const QString &pageName, int groupId, const QString &elementName, int value);
    // Store a value received from a management node, mirroring nothing.
    void applyThirdPartyData(const QString &pageName, int groupId, const QString &elementName, int value);
    void applyThirdPartyStringData(const QString &pageName, int groupId, const QString &elementName,
                                   const QString &value);

    // --- Language, font size, placeholder frames, model names ---
    void loadTranslator();
    void setLanguage(int language);
    void saveLanguage();
    void loadFontSize();
    void setSystemFontSize(int size);
    void loadYuvPlaceholders();
    QString getDevModelName(unsigned model) const;

    const QTranslator *translator() const { return m_translator; }
    // Qt's own texts (standard buttons, file dialog) in the same language.
    const QTranslator *qtTranslator() const { return m_qtTranslator; }
    // Planar YUV 4:2:0 pictures of m_yuvWidth x m_yuvHeight that live as long
    // as this object; video widgets keep these addresses.
    const unsigned char *noInputFrame() const { return m_noInputYuv.data(); }
    const unsigned char *offlineFrame() const { return m_offlineYuv.data(); }
    int yuvFrameSize() const { return m_yuvWidth * m_yuvHeight * 3 / 2; }

    // Members in the order the settings model names them. Worker threads read
    // the VLAN mode and the window limits, hence the atomics.
    // The source last chosen in a source list (an empty id: none), and the
    // same for the preset-layout editors.
    SourceInfo m_selectedSource{};
    SourceInfo m_selectedLayoutSource{};
    int m_currentUserId = -1;
    int m_sceneCallMode = 0;
    int m_sourceMode = 0;
    int m_searchMode = 0;
    int m_mcastVersion = 0;
    int m_showWallNodeGrid = 0;
    std::atomic<int> m_maxWindowVideoNum0{16};
    std::atomic<int> m_maxWindowVideoNum1{24};
    std::atomic<int> m_maxWindowVideoNum2{32};
    std::atomic<int> m_maxWindowVideoNum{64};
    int m_deviceNameMode = 0;
    int m_sourcePreviewVal = 1;
    int m_windowPreviewVal = 1;
    int m_scenePreviewVal = 1;
    int m_supportLangZh = 1;
    int m_supportLangTw = 1;
    int m_supportLangEn = 1;
    int m_supportLangRu = 1;
    int m_systemFontSize = 12;
    std::atomic<int> m_vlanMode{0};
    int m_languageIndex = 2;
    int m_accessLevel = 0;
    int m_extraControl = 0;
    int m_mainWindowHideMode = 0;
    quint32 m_dbVersion = 0;
    int m_initGrid = 0;
    bool m_dataChanged = false;
    QString m_previewServerIp;
    int m_pushStreamOpenMode = 0;
    QString m_streamIp;
    QList<SQLiteDB::ThirdPartyDataInfo> m_thirdPartyDataList;
    int m_syncMode = 0;
    int m_syncMethod = 0;
    int m_appWindowMode = 0;
    QString m_managerIp;
    QString m_webUrl;
    int m_yuvWidth = 256;
    int m_yuvHeight = 144;

private:
    void applyConfigValue(const QByteArray &key, const QByteArray &value);
    void applySysSettingValue(const QByteArray &key, const QByteArray &value);
    void loadThirdPartyData();
    void removeTranslator();
    // Finds or appends the element's record and writes it; the record stored.
    SQLiteDB::ThirdPartyDataInfo storeElement(const QString &pageName, int groupId, const QString &elementName,
                                              int elementType, const QByteArray &value, QStringList &sqlTexts,
                                              int *result);

    QTranslator *m_translator = nullptr;
    QTranslator *m_qtTranslator = nullptr;
    std::vector<unsigned char> m_noInputYuv;
    std::vector<unsigned char> m_offlineYuv;
};
