/*
 * Builds every page of the configuration dialog and nine other dialogs in four interface
 * languages, and fails when CaptionFit reports a cut caption. initTestCase copies the translations
 * and the style sheet into the test database's folder, then sets up style, fonts and the recording
 * notifier once for all rows. Each row switches the language first and only then constructs its
 * window, shows it, lets the layout settle and collects the faults. The dialogs come from
 * factories in the data table, so none exists before its own row runs.
 */
#include <QtTest>

#include <QApplication>
#include <QTabWidget>

#include <functional>
#include <memory>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "client/adduserdlg.h"
#include "client/configdlg.h"
#include "db/datassvsourcedevinfo.h"
#include "matrix/addmatrixnodedlg.h"
#include "matrix/genmatrixwalldlg.h"
#include "scenes/newplanframe.h"
#include "scenes/newsceneframe.h"
#include "sources/ipcuserdlg.h"
#include "sources/placesourcedlg.h"
#include "tests/support/captionfit.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/addrtspdlg.h"
#include "wallnodes/createscreendlg.h"

using Make = std::function<QWidget *()>;
// Test data columns travel through the meta-type system, so the factory type must be declared
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Make)

// Every language the program ships, with its font and style sheet: no caption
// of the configuration dialog's pages or of the wall, matrix, scene, user and
// source dialogs is wider than its widget shows.
class TstCaptionsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void configurationPages_data();
    void configurationPages();
    void dialogs_data();
    void dialogs();

private:
    void useLanguage(int index);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

namespace {
struct Language
{
    int index;
    const char *name;
};
// UIData's language indexes.
const Language kLanguages[] = {{0, "simplified Chinese"}, {1, "traditional Chinese"}, {2, "English"}, {3, "Russian"}};

// The factories in dialogs_data run later, inside dialogs(), and pass the addresses of these two
// objects. They live at file scope so that the pointers are still valid then.
DataSSV_Source_DevInfo g_record;
QList<SQLiteDB::UserInfo> g_users;
} // namespace

void TstCaptionsFit::initTestCase()
{
    // The matrix binding dialog asks its outputs at once (nobody there).
    TRIVANE_REQUIRE_NETNS();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    for (const char *file : {"Resources/assets/lang/language_cn.qm", "Resources/assets/lang/language_zh_tw.qm",
                             "Resources/assets/lang/language_en.qm", "Resources/assets/lang/language_ru.qm",
                             "Resources/data/assets/qss/trivane.qss"})
        QVERIFY(m_db->dir().copyRunFile(QString::fromLatin1(file)));
    AppStyle::install();
    GlobalData::getInstance()->initStyleSheet();
    GlobalData::getInstance()->initFonts();
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // User 0 gets all ten tabs, the number configurationPages counts on. cleanupTestCase puts back
    // -1, which stands for no login.
    UIData::getInstance()->m_currentUserId = 0;
}

void TstCaptionsFit::cleanupTestCase()
{
    m_notifier.reset();
    UIData::getInstance()->m_currentUserId = -1;
    m_db.reset();
}

void TstCaptionsFit::useLanguage(int index)
{
    // loadTranslator takes no argument, so the index must be set before it. Both come before a
    // window is built, because captions looked up during construction use the translator installed
    // at that moment.
    UIData::getInstance()->m_languageIndex = index;
    UIData::getInstance()->loadTranslator();
}

void TstCaptionsFit::configurationPages_data()
{
    QTest::addColumn<int>("language");
    for (const Language &l : kLanguages)
        QTest::newRow(l.name) << l.index;
}

void TstCaptionsFit::configurationPages()
{
    QFETCH(int, language);
    useLanguage(language);
    // The size the main window opens it at on the smallest screen it allows.
    ConfigDlg dlg;
    dlg.resize(1366, 740);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTabWidget *tabs = dlg.tabWidget();
    // The loop below checks just the tabs that exist, so without this count a lost page would pass
    // unnoticed.
    QCOMPARE(tabs->count(), 10);
    QStringList faults;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Handling one layout request can post further ones. Several rounds let nested layouts
        // reach their final widths before they are measured.
        for (int n = 0; n < 5; ++n)
            QCoreApplication::processEvents();
        for (const QString &cut : CaptionFit::cutCaptions(tabs->widget(i)))
            faults << tabs->tabText(i) + QStringLiteral(": ") + cut;
    }
    // This second pass over the whole dialog finds captions outside the pages, such as those of
    // the corner buttons. A page's fault is already listed as "tab: caption", so the substring
    // test keeps it from being added again without its tab.
    for (const QString &cut : CaptionFit::cutCaptions(&dlg)) {
        if (!faults.join(QLatin1Char('\n')).contains(cut))
            faults << cut;
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TstCaptionsFit::dialogs_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<Make>("make");
    const QList<QPair<const char *, Make>> dialogs{
        {"wall", [] { return new CreateScreenDlg; }},
        {"matrix", [] { return new GenMatrixWallDlg; }},
        {"matrix binding", [] { return new AddMatrixNodeDlg(1, 0); }},
        {"scene", [] { return new NewSceneFrame; }},
        {"polling plan", [] { return new NewPlanFrame; }},
        {"user", [] { return new AddUserDlg(&g_users); }},
        {"stream source", [] { return new AddRtspDlg(&g_record); }},
        {"camera password", [] { return new IpcUserDlg; }},
        {"place sources", [] { return new PlaceSourceDlg; }},
    };
    // Four languages times nine dialogs give 36 rows, named like "wall, English".
    for (const Language &l : kLanguages) {
        for (const auto &d : dialogs)
            QTest::addRow("%s, %s", d.first, l.name) << l.index << d.second;
    }
}

void TstCaptionsFit::dialogs()
{
    QFETCH(int, language);
    QFETCH(Make, make);
    useLanguage(language);
    // The stream source dialog gets a pointer to this record. Clearing it before make() means that
    // nothing an earlier row left there can change the captions.
    std::memset(&g_record, 0, sizeof g_record);
    // The owner deletes the window on every way out, also when a QVERIFY below returns early.
    std::unique_ptr<QWidget> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int n = 0; n < 5; ++n)
        QCoreApplication::processEvents();
    const QStringList faults = CaptionFit::cutCaptions(window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstCaptionsFit)
#include "tst_captionsfit.moc"
