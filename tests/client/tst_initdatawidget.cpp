/*
 * Drives the first-run dialogs, which restore the default data and choose the language, by
 * pressing their buttons and then looking at messages, files and database values. Each test starts
 * from two temporary folders that init() fills: a shipped one as the source and the test
 * database's folder as the target. The notifier records the message boxes and gives the answers
 * queued for them, so an answer has to be queued before the click that raises the question. The
 * chosen language lives in the UIData singleton and outlasts a test, which is why init() sets it
 * back.
 */
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocalServer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/dbpaths.h"
#include "app/filehelpers.h"
#include "db/uidata.h"
#include "client/initdatawidget.h"
#include "client/initdlg.h"
#include "client/selectlangdlg.h"
#include "client/selectlangwidget.h"
#include "sync/uploaddlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

class TstInitDataWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theForm();
    void noDefaultData();
    void restoreIntoAMissingFolder();
    void restoreOverAnExistingFolder_data();
    void restoreOverAnExistingFolder();
    void failedRestoreKeepsTheOldFolder();
    void unusableDefaultDataIsRefused_data();
    void unusableDefaultDataIsRefused();
    void uploadServiceDialog();
    void languagePage();
    void firstRunDialogsSpeakTheChosenLanguage_data();
    void firstRunDialogsSpeakTheChosenLanguage();

private:
    // Waits for a message box and checks that the latest one is a plain notice with this text and
    // only an Ok button.
    void answeredInfo(const QString &text);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // Source of a restore, with the same Resources/data layout as the work folder; tests spoil it
    // to make a restore fail.
    std::unique_ptr<QTemporaryDir> m_shipped;
    // Path of m_db's folder, so a restore replaces the data the test database lives in.
    QString m_work;
};

void TstInitDataWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
}

// The database comes first, because the work path and the shipped copies are both taken from it.
void TstInitDataWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_work = m_db->dir().path();
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData::getInstance()->m_languageIndex = 0;
    // The shipped data: the database the build made and a style sheet.
    m_shipped.reset(new QTemporaryDir);
    const QString data = m_shipped->filePath("Resources/data");
    QVERIFY(QDir().mkpath(data + "/database"));
    // A copy of a working database, so a restore succeeds unless a test damages the shipped files.
    QVERIFY(copyFile(m_db->path(), data + "/database/Trivane.db"));
    QVERIFY(copyFile(m_db->path(TestDatabase::Db::Log), data + "/database/Trivane_Log.db"));
    QVERIFY(m_db->dir().writeFile("mine.txt", "x")); // keeps the folder's own files apart
    QFile qss(data + "/shipped.qss");
    QVERIFY(qss.open(QIODevice::WriteOnly) && qss.write("QWidget{}") > 0);
}

void TstInitDataWidget::cleanup()
{
    m_notifier.reset();
    m_shipped.reset();
    // After a restore the paths name files in the work folder, so they are reset before that
    // folder goes with m_db.
    resetDbPaths();
    m_db.reset();
}

void TstInitDataWidget::answeredInfo(const QString &text)
{
    // The box may be queued and appear only after the click has returned, hence the wait. Any
    // earlier box satisfies it, so a test that expects a question first waits for two boxes before
    // calling this.
    QTRY_VERIFY(!m_notifier->boxes.isEmpty());
    QCOMPARE(m_notifier->boxes.last().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.last().text, text);
    QCOMPARE(m_notifier->boxes.last().buttons, int(Notifier::Ok));
}

void TstInitDataWidget::theForm()
{
    InitDlg dlg(m_shipped->path(), m_work);
    InitDataWidget *page = dlg.page();
    QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page->findChild<QPushButton *>("initBtn")->text(), QStringLiteral("初始化数据"));
    QCOMPARE(page->findChild<QPushButton *>("serverBtn")->text(), QStringLiteral("开启上传服务"));
    QCOMPARE(page->findChild<QPushButton *>("exitBtn")->text(), QStringLiteral("退出"));
    QCOMPARE(page->languageBox()->count(), 4);
    QCOMPARE(page->languageBox()->currentIndex(), 0);
    dlg.show();
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QTest::mouseClick(page->findChild<QPushButton *>("exitBtn"), Qt::LeftButton);
    // Exit accepts the dialog, just as a successful restore does, so the signal alone does not
    // tell the two apart.
    QCOMPARE(accepted.count(), 1);
}

void TstInitDataWidget::noDefaultData()
{
    // A valid folder without Resources/data in it, so there is nothing to restore from.
    QTemporaryDir empty;
    InitDataWidget page(empty.path(), m_work);
    const QByteArray before = m_db->fileBytes();
    page.findChild<QPushButton *>("initBtn")->click();
    answeredInfo(QStringLiteral("默认配置不存在"));
    QCOMPARE(m_db->fileBytes(), before);
}

void TstInitDataWidget::restoreIntoAMissingFolder()
{
    // With no old data there is nothing to overwrite: no answer is queued, and the first box is
    // already the result.
    QVERIFY(removeDir(m_work + "/Resources/data"));
    InitDlg dlg(m_shipped->path(), m_work);
    InitDataWidget &page = *dlg.page();
    dlg.show();
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    // English chosen before the data exists.
    page.languageBox()->setCurrentIndex(2);
    QCOMPARE(UIData::getInstance()->m_languageIndex, 2);
    page.findChild<QPushButton *>("initBtn")->click();
    // The text stays Chinese although English is chosen; only the language test at the end copies
    // the translation files into the folder.
    answeredInfo(QStringLiteral("初始化默认配置成功!"));
    // With the data in place the start goes on.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(QFileInfo::exists(m_work + "/Resources/data/shipped.qss"));
    // The choice was made while no database existed, so it has to be written into the restored one
    // afterwards.
    QCOMPARE(m_db->value("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'language'"),
             QStringLiteral("2"));
    // The program's database paths name the restored files.
    QCOMPARE(QFileInfo(dbPaths().mainDb).canonicalFilePath(),
             QFileInfo(m_work + "/Resources/data/database/Trivane.db").canonicalFilePath());
}

void TstInitDataWidget::restoreOverAnExistingFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Notifier::Yes);
    QTest::newRow("no") << int(Notifier::No);
    // The question's default, what Enter gives: the old data stays.
    QTest::newRow("unanswered") << int(Notifier::NoButton);
}

void TstInitDataWidget::restoreOverAnExistingFolder()
{
    QFETCH(int, answer);
    QVERIFY(m_db->dir().writeFile("Resources/data/notes/mine.txt", "not shipped"));
    InitDataWidget page(m_shipped->path(), m_work);
    // The shipped copy was taken in init(), before this choice, so the 3 must reach the new
    // database once the old one is replaced.
    page.languageBox()->setCurrentIndex(3);
    m_notifier->answerNext(answer);
    page.findChild<QPushButton *>("initBtn")->click();
    QTRY_VERIFY(!m_notifier->boxes.isEmpty());
    QCOMPARE(m_notifier->boxes[0].text, QStringLiteral("文件已经存在，是否删除原来文件，继续恢复默认文件?"));
    QCOMPARE(m_notifier->boxes[0].buttons, int(Notifier::Yes | Notifier::No));
    // NoButton takes this branch as well as No: without a clear Yes nothing may be deleted or
    // copied.
    if (answer != Notifier::Yes) {
        // A message would be queued by now.
        QCoreApplication::processEvents();
        QVERIFY2(m_notifier->boxes.size() == 1, qPrintable(m_notifier->texts().join('|')));
        QVERIFY(QFileInfo::exists(m_work + "/Resources/data/notes/mine.txt"));
        QVERIFY(!QFileInfo::exists(m_work + "/Resources/data/shipped.qss"));
        return;
    }
    // The question is box one and the result box two; without this wait answeredInfo() could look
    // at the question.
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    answeredInfo(QStringLiteral("初始化成功!"));
    // Restored whole: the folder's own files are gone, the shipped ones there.
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data/notes/mine.txt"));
    QVERIFY(QFileInfo::exists(m_work + "/Resources/data/shipped.qss"));
    // This file lies beside Resources, and a restore replaces nothing but Resources/data.
    QVERIFY(QFileInfo::exists(m_work + "/mine.txt"));
    QCOMPARE(m_db->value("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'language'"),
             QStringLiteral("3"));
}

void TstInitDataWidget::failedRestoreKeepsTheOldFolder()
{
    // A socket among the shipped files cannot be copied.
    QLocalServer socket;
    // Given a full path, listen() creates the socket file there on Unix. It is removed when the
    // server closes, so the object has to live until the restore has been tried.
    QVERIFY(socket.listen(m_shipped->filePath("Resources/data/zz.sock")));
    QVERIFY(m_db->dir().writeFile("Resources/data/notes/mine.txt", "kept"));
    const QByteArray before = m_db->fileBytes();
    InitDataWidget page(m_shipped->path(), m_work);
    m_notifier->answerNext(Notifier::Yes);
    page.findChild<QPushButton *>("initBtn")->click();
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    answeredInfo(QStringLiteral("初始化默认配置失败!"));
    QVERIFY(QFileInfo::exists(m_work + "/Resources/data/notes/mine.txt"));
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data/shipped.qss"));
    // Byte for byte the same, so neither the shipped database nor the language setting was written
    // into the old one.
    QCOMPARE(m_db->fileBytes(), before);
    // No data.restoring folder may stay behind beside the old data after a failure.
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data.restoring"));
}

void TstInitDataWidget::unusableDefaultDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("mainDb"); // written over the shipped Trivane.db; empty: kept
    QTest::addColumn<bool>("logDb");        // the shipped Trivane_Log.db is there
    QTest::newRow("not a database") << QByteArray("not a database file at all, just text") << true;
    // Empty but not null, so the test cuts the file to zero bytes, while the null QByteArray() in
    // the next row leaves it alone. SQLite opens a zero-byte file as a database without tables, so
    // a successful open is not enough to accept it.
    QTest::newRow("empty file") << QByteArray("\0", 0) << true;
    QTest::newRow("no log database") << QByteArray() << false;
}

void TstInitDataWidget::unusableDefaultDataIsRefused()
{
    QFETCH(QByteArray, mainDb);
    QFETCH(bool, logDb);
    const QString shipped = m_shipped->filePath("Resources/data/database/");
    // isNull() and not isEmpty(), or the "empty file" row would leave the good database in place.
    if (!mainDb.isNull()) {
        QFile file(shipped + "Trivane.db");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(mainDb), qint64(mainDb.size()));
    }
    if (!logDb)
        QVERIFY(QFile::remove(shipped + "Trivane_Log.db"));
    QVERIFY(m_db->dir().writeFile("Resources/data/notes/mine.txt", "kept"));
    const QByteArray before = m_db->fileBytes();
    InitDlg dlg(m_shipped->path(), m_work);
    dlg.show();
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    // Yes is queued so that the refusal comes from the state of the shipped data and not from the
    // answer.
    m_notifier->answerNext(Notifier::Yes);
    dlg.page()->findChild<QPushButton *>("initBtn")->click();
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    answeredInfo(QStringLiteral("初始化默认配置失败!"));
    // The old data stays, and the page stays open.
    QCOMPARE(m_db->fileBytes(), before);
    QVERIFY(QFileInfo::exists(m_work + "/Resources/data/notes/mine.txt"));
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data/shipped.qss"));
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data.restoring"));
    QCOMPARE(accepted.count(), 0);
}

void TstInitDataWidget::uploadServiceDialog()
{
    InitDataWidget page(m_shipped->path(), m_work);
    page.show();
    // A modal dialog keeps click() from returning, so the check on it is passed in as a callback.
    // The dialog must have no parent.
    const bool opened = withModal<UploadDlg>([&] { page.findChild<QPushButton *>("serverBtn")->click(); },
                                             [](UploadDlg *dlg) { QVERIFY(!dlg->parent()); });
    QVERIFY(opened);
}

void TstInitDataWidget::languagePage()
{
    SelectLangDlg dlg;
    SelectLangWidget *page = dlg.page();
    QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page->languageBox()->count(), 4);
    page->languageBox()->setCurrentIndex(2);
    // Choosing in the box takes effect at once, in memory and in the database, before Next is
    // pressed.
    QCOMPARE(UIData::getInstance()->m_languageIndex, 2);
    QCOMPARE(m_db->value("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'language'"),
             QStringLiteral("2"));
    dlg.show();
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QTest::mouseClick(page->findChild<QPushButton *>("nextBtn"), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
}

void TstInitDataWidget::firstRunDialogsSpeakTheChosenLanguage_data()
{
    // The number is both the index in the language box and the value kept in m_languageIndex.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions"); // title and heading, next, language label
    QTest::newRow("simplified Chinese") << 0 << QStringList{"选择语言", "下一步", "语言"};
    QTest::newRow("traditional Chinese") << 1 << QStringList{"選擇語言", "下一步", "語言"};
    QTest::newRow("English") << 2 << QStringList{"Select Language", "Next", "Language"};
    QTest::newRow("Russian") << 3 << QStringList{"Выбор языка", "Далее", "Язык"};
}

// Whatever the desktop's language was, both first-run dialogs show every
// caption in the language chosen on the first of them.
void TstInitDataWidget::firstRunDialogsSpeakTheChosenLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    // The translations have to be in the test's folder before a language is set.
    for (const char *file : {"language_cn.qm", "language_zh_tw.qm", "language_en.qm", "language_ru.qm"})
        QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + QLatin1String(file)));
    // Chosen away from some other language.
    UIData::getInstance()->setLanguage(language == 3 ? 0 : 3);
    SelectLangDlg dlg;
    // The box starts on the other language set above: 3 when English (2) is tested, 0 when Russian
    // (3) is. So this is a real change; a combo box emits no change signal for the index it
    // already has.
    dlg.page()->languageBox()->setCurrentIndex(language);
    QCOMPARE(UIData::getInstance()->m_languageIndex, language);
    // The first-run page comes next, as at the first start.
    InitDlg init(m_shipped->path(), m_work);
    // The new translation reaches the widgets as a posted event.
    const auto shown = [&] {
        // Reads the widgets anew on each call, so the retrying comparison below sees the captions
        // once they change.
        return QStringList{dlg.windowTitle(), dlg.page()->findChild<QLabel *>("titleLabel")->text(),
                           dlg.page()->findChild<QPushButton *>("nextBtn")->text(),
                           init.page()->findChild<QLabel *>("langLabel")->text()};
    };
    // The first caption is used twice, for title and heading: English expects "Select Language",
    // "Select Language", "Next", "Language".
    QTRY_COMPARE(shown(), (QStringList{captions.at(0), captions.at(0), captions.at(1), captions.at(2)}));
    // The second dialog's box was never touched; it has to take its index from the choice made in
    // the first.
    QCOMPARE(init.page()->languageBox()->currentIndex(), language);
}

QTEST_MAIN(TstInitDataWidget)
#include "tst_initdatawidget.moc"
