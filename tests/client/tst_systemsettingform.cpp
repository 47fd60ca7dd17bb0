/*
 * Drives the system settings form through its real buttons and checks the outcome in the database,
 * in UIData and in the boxes shown to the user. TestDatabase supplies the tables,
 * RecordingNotifier records boxes and plays back prepared answers, and FakeManagementNode stands
 * at the other end of a transfer. UIData and SyncTcpJsonDataProcManager are singletons that
 * outlive a case, so init() and cleanup() put them back. A typical case fills the database,
 * installs the notifier, queues the answers, builds the form, clicks, and then waits for boxes
 * that arrive through the event loop.
 */
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "app/passwordhash.h"
#include "app/progressdialog.h"
#include "db/administratorcheck.h"
#include "db/uidata.h"
#include "client/systemsettingform.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "walleditor/setnodewalldatathread.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

// A loopback address other than the usual 127.0.0.1. The fake node listens on it, and cases
// without a node use it as a well-formed address.
const QString kNode = QStringLiteral("127.0.0.7");

// A missing child gives null, which the callers use straight away, so the warning is what names
// the widget that was renamed or has another type.
template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

// Reads one value straight from the table, past anything the form or UIData keeps in memory. A
// null and an empty QString compare equal, so a check against QString() does not tell an empty
// value from none.
QString setting(TestDatabase &db, const char *section, const char *key)
{
    return db.value("SELECT value FROM dp_sys_config WHERE name = ?1 AND key = ?2",
                    {QString::fromLatin1(section), QString::fromLatin1(key)});
}

// Sends the mouse events directly to the button, so a form that was never shown can be clicked
// too. The button's directly connected slots have run when this returns; what they queue has not.
void click(QWidget *w, const char *button)
{
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

} // namespace

class TestSystemSettingForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TRIVANE_REQUIRE_NETNS();
        UIData::getInstance();
    }

    // Runs before every data row, not just once for each test function, so a row cannot lean on
    // what the row before left in UIData.
    void init()
    {
        // Information boxes are queued: none of a previous case may arrive here.
        QCoreApplication::processEvents();
        // Each case asks for the administrator's password afresh.
        AdministratorCheck::forgetWrongAnswers();
        UIData *data = UIData::getInstance();
        data->resetData();
        // The addresses and the changed flag are reset by hand in addition to resetData(), so that
        // a case starts without any address it did not set itself.
        data->m_managerIp.clear();
        data->m_previewServerIp.clear();
        data->m_streamIp.clear();
        data->m_dataChanged = false;
        // The administrator is logged in unless a case says otherwise.
        data->m_currentUserId = 0;
    }

    void cleanup()
    {
        // Runs after the case's own form and database are gone. An empty list of hosts to keep
        // drops every node, which the cases expecting a node count of 0 rely on.
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        // Outside a running event loop processEvents() leaves objects given to deleteLater()
        // pending, so they are destroyed here by request.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theFormAndItsHiddenRows()
    {
        // The database is declared before the form so that it is destroyed after it; the other
        // cases keep the same order.
        TestDatabase db;
        SystemSettingForm form;
        // Needed for the hidden rows below: in a form that was not shown, isVisible() is false for
        // every child and the check would prove nothing.
        form.show();
        QCOMPARE(form.size(), QSize(1072, 708));
        QSpinBox *font = child<QSpinBox>(&form, "fontSizeSpin");
        QCOMPARE(font->minimum(), 8);
        QCOMPARE(font->maximum(), 999999);
        QCOMPARE(child<QSpinBox>(&form, "previewNumSpin")->maximum(), 1024);
        QCOMPARE(child<QSpinBox>(&form, "intervalNumSpin")->maximum(), 256);
        QCOMPARE(child<QSpinBox>(&form, "realtimeNumSpin")->maximum(), 1024);
        for (const char *hidden : {"previewNumSpin", "intervalNumSpin", "realtimeNumSpin", "streamIpEdit",
                                   "syncOnRadio", "syncIncRadio", "clearThirdBtn"})
            QVERIFY2(!child<QWidget>(&form, hidden)->isVisible(), hidden);
        QComboBox *vlan = child<QComboBox>(&form, "vlanCombo");
        // Entry 1 carries the data value 1, so position and stored number agree; a stored
        // vlan_mode of 1 is later expected at index 1.
        QCOMPARE(vlan->itemText(1), QStringLiteral("是"));
        QCOMPARE(vlan->itemData(1).toInt(), 1);
        for (const char *button : {"oneKeyBtn", "restoreBtn", "saveBtn", "sendDataBtn", "fetchDataBtn"}) {
            QVERIFY(child<QPushButton>(&form, button)->width() >= 128);
            QVERIFY(child<QPushButton>(&form, button)->height() >= 32);
        }
        // A font size below 8 cannot be entered.
        font->selectAll();
        // A 5 could still become 50, so the spin box lets it be typed and corrects it only when
        // the text is interpreted. The check asks for at least 8 and leaves open which value the
        // correction picks.
        QTest::keyClicks(font, QStringLiteral("5"));
        font->interpretText();
        QVERIFY(font->value() >= 8);
        // The radio sets are exclusive each.
        child<QRadioButton>(&form, "searchBcastRadio")->setChecked(true);
        QVERIFY(!child<QRadioButton>(&form, "searchBothRadio")->isChecked());
        // Radio buttons under one parent exclude each other unless they are grouped. That the
        // stream choice survives a change of the search choice shows two separate groups.
        QVERIFY(child<QRadioButton>(&form, "mainStreamRadio")->isChecked());
    }

    void theManagementAddressIsChecked_data()
    {
        QTest::addColumn<QString>("managerIp");
        QTest::addColumn<QString>("previewIp");
        // An empty message means that the input is accepted and saved.
        QTest::addColumn<QString>("message");
        const QString list = QStringLiteral("设置的管理IP不合法,请设置合法的IP,多个IP请用,隔开");
        QTest::newRow("two addresses") << QStringLiteral("10.0.0.1,10.0.0.2") << QString() << QString();
        // Clearing the field is allowed and overwrites the stored address with an empty one.
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("blank after the comma") << QStringLiteral("10.0.0.1, 10.0.0.2") << QString() << list;
        QTest::newRow("leading zero") << QStringLiteral("10.0.0.01") << QString() << list;
        QTest::newRow("first octet 0") << QStringLiteral("0.0.0.1") << QString() << list;
        QTest::newRow("octet above 255") << QStringLiteral("10.0.0.256") << QString() << list;
        QTest::newRow("trailing comma") << QStringLiteral("10.0.0.1,") << QString() << list;
        // U+0661 is a decimal digit to Unicode, so a check based on QChar::isDigit() would let it
        // through; only the digits 0 to 9 may count.
        QTest::newRow("other script's digit") << QStringLiteral("10.0.0.\u0661") << QString() << list;
        QTest::newRow("bad preview address") << QString() << QStringLiteral("10.0.0") << QStringLiteral("设置的预览服务IP不合法");
        QTest::newRow("good preview address") << QString() << QStringLiteral("10.0.0.9") << QString();
    }

    void theManagementAddressIsChecked()
    {
        QFETCH(QString, managerIp);
        QFETCH(QString, previewIp);
        QFETCH(QString, message);
        TestDatabase db;
        // An old address is stored first, so that a refused save can be told from one that wrote
        // an empty value.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'manager_ip', '10.9.9.9')"));
        RecordingNotifier notifier;
        notifier.install();
        SystemSettingForm form;
        QSignalSpy changed(&form, &SystemSettingForm::signalDataChange);
        child<QPlainTextEdit>(&form, "managerIpEdit")->setPlainText(managerIp);
        child<QLineEdit>(&form, "previewServerEdit")->setText(previewIp);
        click(&form, "saveBtn");
        if (message.isEmpty()) {
            // Boxes are queued, so the loop has to turn once before their absence means anything.
            QCoreApplication::processEvents();
        QVERIFY(notifier.boxes.isEmpty());
            QCOMPARE(setting(db, "config", "manager_ip"), managerIp);
            QCOMPARE(setting(db, "sys_setting", "preview_server_ip"), previewIp);
            QCOMPARE(changed.count(), 1);
            QVERIFY(UIData::getInstance()->m_dataChanged);
        } else {
            QTRY_COMPARE(notifier.texts(), QStringList{message});
            // A refusal stops the whole save, not just the bad field. With a bad preview address
            // the manager field is empty and valid, yet the old address stays, and the search mode
            // is not written either. So the checks have to come before the first write.
            QCOMPARE(setting(db, "config", "manager_ip"), QStringLiteral("10.9.9.9"));
            QCOMPARE(setting(db, "sys_setting", "search_mode"), QString());
            QCOMPARE(changed.count(), 0);
        }
    }

    void aBadStreamAddressIsRefused()
    {
        TestDatabase db;
        RecordingNotifier notifier;
        notifier.install();
        SystemSettingForm form;
        // This field belongs to a row the user does not see, but its content is still checked on
        // saving. The five parts make it invalid.
        child<QPlainTextEdit>(&form, "streamIpEdit")->setPlainText(QStringLiteral("1.2.3.4.5"));
        click(&form, "saveBtn");
        QTRY_COMPARE(notifier.texts(), QStringList{"设置的流媒体IP不合法"});
        QCOMPARE(setting(db, "sys_setting", "stream_ip"), QString());
    }

    void storedValuesAreShownAndSavedAsTheyAct()
    {
        TestDatabase db;
        // Holds values outside the expected range on purpose: search mode 7 and preview switch 2.
        // The window preview switch is left out, to see what a missing row gives.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'search_mode', '7'),"
                        " ('sys_setting', 'source_preview_val', '2'), ('sys_setting', 'support_lang_tw', '0'),"
                        " ('sys_setting', 'max_window_video_num_2', '40'), ('sys_setting', 'vlan_mode', '1')"));
        SystemSettingForm form;
        form.show();
        QVERIFY(child<QRadioButton>(&form, "searchMcastRadio")->isChecked());
        QVERIFY(!child<QCheckBox>(&form, "sourcePreviewCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&form, "windowPreviewCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(&form, "langTwCheck")->isChecked());
        QCOMPARE(child<QSpinBox>(&form, "previewNumSpin")->value(), 40);
        QCOMPARE(child<QComboBox>(&form, "vlanCombo")->currentIndex(), 1);
        click(&form, "saveBtn");
        // What is saved is what the widgets showed, not what was read: 7 selected the multicast
        // button and goes back as 1, the 2 left its box unchecked and goes back as 0, and the
        // missing switch was shown as on and is now stored as 1. The 40 passes unchanged through a
        // spin box that is hidden.
        QCOMPARE(setting(db, "sys_setting", "search_mode"), QStringLiteral("1"));
        QCOMPARE(setting(db, "sys_setting", "source_preview_val"), QStringLiteral("0"));
        QCOMPARE(setting(db, "sys_setting", "window_preview_val"), QStringLiteral("1"));
        QCOMPARE(setting(db, "sys_setting", "max_window_video_num_2"), QStringLiteral("40"));
        QCOMPARE(UIData::getInstance()->m_searchMode, 1);

        // The language switches come back as saved when the tab is shown
        // again, and unsaved edits do not.
        child<QCheckBox>(&form, "langRuCheck")->setChecked(false);
        child<QCheckBox>(&form, "langTwCheck")->setChecked(true);
        click(&form, "saveBtn");
        // Changed after the save and never stored, so the next show has to undo it. The Russian
        // and Chinese (tw) boxes were changed before the save and keep their new state.
        child<QCheckBox>(&form, "langZhCheck")->setChecked(false);
        form.hide();
        form.show();
        QVERIFY(child<QCheckBox>(&form, "langZhCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&form, "langTwCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(&form, "langRuCheck")->isChecked());
        QCOMPARE(setting(db, "sys_setting", "support_lang_ru"), QStringLiteral("0"));
    }

    void sendingAsksAndNeedsOneAddress_data()
    {
        QTest::addColumn<QString>("managerIp");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        const QString ask = QStringLiteral("请确定管理IP是否正确？此操作将发送配置到管理节点?");
        QTest::newRow("No") << kNode << int(Notifier::No) << QStringList{ask};
        // The question's default, what Enter gives.
        QTest::newRow("unanswered") << kNode << int(Notifier::NoButton) << QStringList{ask};
        // The question comes before the address check, so the rows answered with Yes get two
        // boxes. Two addresses are fine for saving but not for sending, which needs exactly one.
        QTest::newRow("none") << QString() << int(Notifier::Yes) << QStringList{ask, "管理IP不存在!"};
        QTest::newRow("two") << QStringLiteral("127.0.0.7,127.0.0.8") << int(Notifier::Yes)
                             << QStringList{ask, "管理IP不合法!"};
    }

    void sendingAsksAndNeedsOneAddress()
    {
        QFETCH(QString, managerIp);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        TestDatabase db;
        RecordingNotifier notifier;
        notifier.install();
        // Answers are queued before the click, because the question is asked while the click is
        // still being handled.
        notifier.answerNext(answer);
        SystemSettingForm form;
        child<QPlainTextEdit>(&form, "managerIpEdit")->setPlainText(managerIp);
        click(&form, "sendDataBtn");
        QTRY_COMPARE(notifier.texts(), texts);
        // However the attempt was stopped, it leaves no trace: no node was added, no busy dialog
        // stays open, and neither the address nor a new database version was stored.
        QCOMPARE(SyncTcpJsonDataProcManager::getInstance()->nodeCount(), 0);
        QVERIFY(!form.busyDialog()->isVisible());
        QCOMPARE(setting(db, "config", "manager_ip"), QString());
        QCOMPARE(setting(db, "sys_setting", "db_version"), QString());
    }

    void sendingGoesToTheNode_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void sendingGoesToTheNode()
    {
        QFETCH(bool, accept);
        TestDatabase db;
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'db_version', '100')"));
        // The version is kept both in the table and in memory. Both start at 100, so that the
        // refused row can check that both are put back.
        UIData::getInstance()->m_dbVersion = 100;
        FakeManagementNode node;
        // The node has one listener for commands and one for files, and both have to be up before
        // the click starts the transfer.
        QVERIFY(node.listen(QHostAddress(kNode)));
        QVERIFY(node.listenFiles(QHostAddress(kNode)));
        // The node's answer word decides the row: 0 is taken as accepted, 1 as refused.
        node.setFileAnswerWord(accept ? 0 : 1);
        RecordingNotifier notifier;
        notifier.install();
        notifier.answerNext(Notifier::Yes);
        SystemSettingForm form;
        form.show();
        child<QPlainTextEdit>(&form, "managerIpEdit")->setPlainText(kNode);
        click(&form, "sendDataBtn");
        QVERIFY(form.busyDialog()->isVisible());
        QCOMPARE(setting(db, "config", "manager_ip"), kNode);
        // Read right after the click, before any waiting: address and raised version are stored
        // before the transfer ends. That is why a refusal has to take the version back.
        QVERIFY(setting(db, "sys_setting", "db_version").toUInt() > 100);
        // Box 0 is the question and box 1 the outcome. Waiting also turns the event loop that the
        // fake node lives on, so a blocking wait here would stall the transfer.
        QTRY_COMPARE_WITH_TIMEOUT(notifier.boxes.size(), 2, 15000);
        QCOMPARE(notifier.boxes.at(1).text, accept ? QStringLiteral("保存成功") : QStringLiteral("保存失败"));
        QVERIFY(!form.busyDialog()->isVisible());
        if (accept) {
            // The sender's thread has written every byte when the form says
            // so; the node here reads them on this thread's next turns.
            QTRY_VERIFY_WITH_TIMEOUT(node.fileExchanges().at(0).fileComplete, 5000);
            QVERIFY(setting(db, "sys_setting", "db_version").toUInt() > 100);
        } else {
            // The node never got it: the version is what it was.
            QCOMPARE(setting(db, "sys_setting", "db_version"), QStringLiteral("100"));
            QCOMPARE(UIData::getInstance()->m_dbVersion, 100u);
        }
    }

    void theEndOfAFetchIsReported_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("fetched") << 0 << QStringLiteral("获取成功");
        // Code 99 has a message of its own and 0 means success; the other codes tried share one
        // failure text.
        QTest::newRow("same version") << 99 << QStringLiteral("数据版本一样");
        QTest::newRow("failed before") << 1 << QStringLiteral("获取失败");
        QTest::newRow("refused") << 2 << QStringLiteral("获取失败");
        QTest::newRow("transfer failed") << 3 << QStringLiteral("获取失败");
    }

    void theEndOfAFetchIsReported()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        TestDatabase db;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNode)));
        QVERIFY(node.listenFiles(QHostAddress(kNode)));
        // Keeps the real exchange from completing, so that the outcome comes from the signal
        // emitted below.
        node.holdFileAnswers(true);
        RecordingNotifier notifier;
        notifier.install();
        notifier.answerNext(Notifier::Yes);
        SystemSettingForm form;
        form.show();
        child<QPlainTextEdit>(&form, "managerIpEdit")->setPlainText(kNode);
        click(&form, "fetchDataBtn");
        QTRY_COMPARE(notifier.texts(), QStringList{"请确定管理IP是否正确？此操作将下载管理节点数据到本地?"});
        QVERIFY(form.busyDialog()->isVisible());
        // Waits until the fetch has really connected, so the signal arrives in the middle of an
        // exchange, as it would in use.
        QTRY_COMPARE(node.fileConnectionCount(), 1);
        // What the fetched database holds is taken in on success.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'search_mode', '2')"));
        // Stands in for the end of the transfer. The form handles it during the emit, which is why
        // the busy dialog can be checked on the next line without waiting.
        emit SyncTcpJsonDataProcManager::getInstance()->recvDBFileFinish(code, 0);
        QVERIFY(!form.busyDialog()->isVisible());
        // The held exchange itself may still end (and be reported) on a busy
        // machine; the first report after the question is the one emitted here.
        QTRY_VERIFY(notifier.boxes.size() >= 2);
        QCOMPARE(notifier.texts().at(1), text);
        // Only success reloads the settings. After any other code the 2 is in the table just the
        // same, but the mode in memory stays 0.
        QCOMPARE(UIData::getInstance()->m_searchMode, code == 0 ? 2 : 0);
        if (code == 0) {
            QVERIFY(child<QRadioButton>(&form, "searchBcastRadio")->isChecked());
            // The command channel to the node is opened.
            QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 10000);
        }
    }

    void restoringTheFactoryData_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Notifier::Yes);
        QTest::newRow("no") << int(Notifier::No);
    }

    void restoringTheFactoryData()
    {
        QFETCH(int, answer);
        TestDatabase db;
        // Each statement leaves something the restore has to deal with: an extra user, a password
        // on admin, a wall, a grid table cut down to two rows and a changed setting.
        QVERIFY(db.exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (5, 'op1', 'x', '', 0, '');"
                        "UPDATE dp_user SET pwd = 'set' WHERE name = 'admin';"
                        "INSERT INTO dp_wall (id, name) VALUES (3, 'w'); DELETE FROM dp_grid WHERE id > 2;"
                        "INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'search_mode', '2')"));
        // The operation log is in a database of its own, so it takes a separate clearing that
        // emptying the main tables would not do.
        QVERIFY(db.exec("INSERT INTO dp_op_log (userid, type, action, gen_time, client_ip) VALUES (0, 0, 'a', 1, '')",
                        TestDatabase::Db::Log));
        UIData::getInstance()->m_searchMode = 2;
        RecordingNotifier notifier;
        notifier.install();
        notifier.answerNext(answer);
        SystemSettingForm form;
        click(&form, "restoreBtn");
        // Read without waiting: the question is asked inside the click, unlike the closing
        // message, which is queued.
        QCOMPARE(notifier.texts().first(), QStringLiteral("此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?"));
        if (answer == Notifier::No) {
            QCoreApplication::processEvents();
            QCOMPARE(notifier.boxes.size(), 1);
            // Admin and op1 are both still there, and the two grids left by the setup were not
            // filled up again.
            QCOMPARE(db.value("SELECT count(*) FROM dp_user"), QStringLiteral("2"));
            QCOMPARE(db.value("SELECT count(*) FROM dp_grid"), QStringLiteral("2"));
            QCOMPARE(UIData::getInstance()->m_searchMode, 2);
            return;
        }
        QTRY_COMPARE(notifier.boxes.size(), 2);
        // The question defaults to No, so pressing Enter does not wipe the data.
        QCOMPARE(notifier.boxes.at(0).defaultButton, int(Notifier::No));
        QCOMPARE(notifier.texts().last(), QStringLiteral("删除成功, 请重启软件"));
        // The administrator keeps its password: nobody takes the account over
        // at the next login.
        QCOMPARE(db.rows("SELECT id, name, pwd FROM dp_user"), (QList<QStringList>{{"0", "admin", "set"}}));
        // The deleted grids are back: the table is refilled with the eight standard layouts, not
        // just emptied like the walls.
        QCOMPARE(db.column("SELECT name FROM dp_grid ORDER BY id"),
                 (QStringList{"1x1", "1x2", "1x3", "2x2", "2x3", "2x4", "3x3", "4x4"}));
        QCOMPARE(db.value("SELECT count(*) FROM dp_wall"), QStringLiteral("0"));
        QCOMPARE(setting(db, "sys_setting", "search_mode"), QString());
        QCOMPARE(db.value("SELECT count(*) FROM dp_op_log", TestDatabase::Db::Log), QStringLiteral("0"));
        QCOMPARE(UIData::getInstance()->m_searchMode, 0);
    }

    // What wipes, sends, fetches or re-points the data is the
    // administrator's: from the welcome screen (nobody logged in) or as
    // another user it asks for admin's password and does nothing without it.
    void theAdministratorsActionsAskForItsPassword_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("user");
        // The passwords that will be typed, in order. An empty list means that the prompt is
        // cancelled.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("done");
        const QString wrong = QStringLiteral("admin密码不正确，操作未执行!");
        // Five actions with four rows each. User -1 stands for nobody logged in and 5 for the user
        // named oper. The action is kept as a char pointer because addRow() formats its name in
        // printf style.
        for (const char *action : {"restore", "send", "fetch", "one key", "manager ip"}) {
            const QString a = QString::fromLatin1(action);
            QTest::addRow("%s before login, cancelled", action) << a << -1 << QStringList() << QString() << false;
            QTest::addRow("%s before login, wrong password", action)
                << a << -1 << QStringList{QStringLiteral("guess")} << wrong << false;
            QTest::addRow("%s by another user, wrong password", action)
                << a << 5 << QStringList{QStringLiteral("oper")} << wrong << false;
            QTest::addRow("%s by another user, admin's password", action)
                << a << 5 << QStringList{QStringLiteral("root1")} << QString() << true;
        }
        QTest::newRow("restore before login, admin's password")
            << "restore" << -1 << QStringList{QStringLiteral("root1")} << QString() << true;
        // Without a stored password there is nothing to compare with, so the action is refused
        // outright. The empty text queued here must not pass as a match.
        QTest::newRow("restore while admin has no password")
            << "restore" << -1 << QStringList{QString()} << QStringLiteral("admin尚未设置密码，请先以admin登录并设置密码!")
            << false;
    }

    void theAdministratorsActionsAskForItsPassword()
    {
        QFETCH(QString, action);
        QFETCH(int, user);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(bool, done);
        TestDatabase db;
        QString admin;
        // Comparing with a QByteArray compares the text of the tag; two char pointers would
        // compare addresses. In the one row left out, admin stays empty and goes into the table
        // like that.
        if (QTest::currentDataTag() != QByteArray("restore while admin has no password"))
            QVERIFY(PasswordHash::make(QStringLiteral("root1"), &admin));
        QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE id = 0", {admin}));
        QVERIFY(db.exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (5, 'oper', ?1, '', 0, '')",
                        {admin}));
        QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (3, 'w');"
                        "INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'manager_ip', '10.9.9.9')"));
        UIData::getInstance()->m_managerIp = QStringLiteral("10.9.9.9");
        UIData::getInstance()->m_currentUserId = user;
        // Taken before the action, so a refused one can be shown to have left the users untouched.
        const QList<QStringList> users = db.rows("SELECT id, name, pwd FROM dp_user ORDER BY id");
        RecordingNotifier notifier;
        notifier.install();
        for (const QString &t : typed)
            notifier.answerNextText(t);
        SystemSettingForm form;
        form.show();
        auto *ipEdit = child<QPlainTextEdit>(&form, "managerIpEdit");
        if (action == "restore") {
            notifier.answerNext(Notifier::Yes);
            click(&form, "restoreBtn");
        } else if (action == "send" || action == "fetch") {
            // Sending and fetching ask for confirmation besides the password. The one key action
            // gets no such answer, as it asks no question.
            notifier.answerNext(Notifier::Yes);
            ipEdit->setPlainText(kNode);
            click(&form, action == "send" ? "sendDataBtn" : "fetchDataBtn");
        } else if (action == "one key") {
            click(&form, "oneKeyBtn");
        } else {
            ipEdit->setPlainText(QStringLiteral("10.0.0.9"));
            click(&form, "saveBtn");
        }
        QCoreApplication::processEvents();
        // Asked exactly once, even after a wrong password, and not at all when admin has none.
        QCOMPARE(notifier.textRequests.size(), admin.isEmpty() ? 0 : 1);
        if (!notifier.textRequests.isEmpty()) {
            QVERIFY(notifier.textRequests.at(0).password);
            QCOMPARE(notifier.textRequests.at(0).label, QStringLiteral("此操作需要管理员权限，请输入admin密码:"));
        }
        if (!message.isEmpty())
            QTRY_VERIFY(notifier.texts().contains(message));
        // The push runs on a thread and may be over before the test looks, so a result message
        // counts as proof of a start just as much as a running thread.
        const auto pushStarted = [&] {
            return form.wallPusher()->isRunning() || notifier.texts().contains(QStringLiteral("设置成功"))
                   || notifier.texts().contains(QStringLiteral("设置失败"));
        };
        // Compares two truth values: the walls are gone if, and only if, a restore was allowed.
        // The next two checks work the same way, so each row also proves that the other actions'
        // effects did not happen.
        QCOMPARE(db.value("SELECT count(*) FROM dp_wall") == QStringLiteral("0"), done && action == "restore");
        QCOMPARE(SyncTcpJsonDataProcManager::getInstance()->nodeCount() > 0,
                 done && (action == "send" || action == "fetch"));
        QCOMPARE(setting(db, "config", "manager_ip") != QStringLiteral("10.9.9.9"), done && action != "one key");
        if (done && action == "one key")
            QTRY_VERIFY(pushStarted());
        else
            QVERIFY(!pushStarted());
        if (!done) {
            QCOMPARE(db.rows("SELECT id, name, pwd FROM dp_user ORDER BY id"), users);
            QVERIFY(!form.busyDialog()->isVisible());
        } else if (action == "restore") {
            // The administrator's password stays what it was.
            QCOMPARE(db.rows("SELECT id, name, pwd FROM dp_user ORDER BY id"),
                     (QList<QStringList>{{"0", "admin", admin}}));
        }
        // The form must not be destroyed while the push thread still runs. If none was started,
        // this returns at once.
        form.wallPusher()->wait(5000);
    }

    void theOneKeyConfigurationTellsHowThePushEnded_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<QString>("message");
        // An empty database still counts as a successful push, so the user gets the normal closing
        // message.
        QTest::newRow("nothing stored: nothing to leave out") << QByteArray() << "设置成功";
        // A wall id without a stream group cannot be pushed at all.
        QTest::newRow("a wall that cannot be pushed")
            << QByteArray("INSERT INTO dp_wall (id, name, sort, rows, cols, unitw, unith, hz, ledw, ledh, place_id)"
                          " VALUES (65280, 'W', 1, 1, 1, 1920, 1080, 60, 1920, 1080, 0)")
            << "设置失败";
    }

    void theOneKeyConfigurationTellsHowThePushEnded()
    {
        QFETCH(QByteArray, fixture);
        TestDatabase db;
        if (!fixture.isEmpty())
            QVERIFY(db.exec(fixture));
        RecordingNotifier notifier;
        notifier.install();
        SystemSettingForm form;
        form.show();
        click(&form, "oneKeyBtn");
        // One key asks for no confirmation, and admin is logged in, so the result is the only box.
        QTRY_COMPARE(notifier.boxes.size(), 1);
        QTEST(notifier.texts().value(0), "message");
        QVERIFY(!form.busyDialog()->isVisible());
        // Waits for the thread to end before form goes out of scope, and fails if that takes
        // longer than five seconds.
        QVERIFY(form.wallPusher()->wait(5000));
    }
};

// Widgets need a QApplication, so this is the full main and not the guiless one.
QTEST_MAIN(TestSystemSettingForm)
#include "tst_systemsettingform.moc"
