/*
 * Operates the login dialog with key and mouse events and checks the form, the messages and the
 * wait for the management node. Submitting valid data sets the current user in UIData first.
 * Without a single node address the dialog is then accepted at once; with one it stays open under
 * a busy overlay until the database fetch has ended or was cancelled. The chosen network address,
 * the language and the current user are process-wide, so init() puts the address and the user back
 * before each test. A FakeManagementNode plays the remote side and counts the connections it gets.
 */
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/globaldata.h"
#include "app/passwordhash.h"
#include "app/progressdialog.h"
#include "app/qprogressindicator.h"
#include "db/uidata.h"
#include "client/logindlg.h"
#include "client/loginwidget.h"
#include "net/selectednicip.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

namespace {

const QString kNode = QStringLiteral("127.0.0.7");

// Gives a null string if hashing fails, which the tests then see as a refused login.
QString stored(const QString &password)
{
    QString form;
    return PasswordHash::make(password, &form) ? form : QString();
}

// A database with the operator "op1" / "secret1".
std::unique_ptr<TestDatabase> database()
{
    // The result of the insert is not checked here, so a failure would appear as a refused login
    // in the test. Callers keep the pointer in a local declared before the dialog; locals are
    // destroyed in reverse order, so the database outlives the dialog that uses it.
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (5, 'op1', ?1, '', 0, '')",
             {stored(QStringLiteral("secret1"))});
    return db;
}

// Clears both fields first, since the form may have filled in a remembered name. The text then
// arrives as single key events, so what the fields do with input that is too long is tested as
// well.
void type(LoginDlg &dlg, const QString &name, const QString &password)
{
    dlg.loginWidget()->userNameEdit()->clear();
    dlg.loginWidget()->passwordEdit()->clear();
    QTest::keyClicks(dlg.loginWidget()->userNameEdit(), name);
    QTest::keyClicks(dlg.loginWidget()->passwordEdit(), password);
}

// Finds the label by its object name, which is therefore part of what these tests rely on. A
// missing label gives an empty string, so the comparison fails instead of the test crashing.
QString labelText(const LoginWidget *w, const char *name)
{
    const QLabel *label = w->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

class TestLoginDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TRIVANE_REQUIRE_NETNS();
        UIData::getInstance();
        // Two interfaces besides loopback for the address box.
        QString why;
        m_peer0.reset(new VethPeer);
        QVERIFY2(m_peer0->start(&why), qPrintable(why));
        // The second pair needs interface names and a subnet of its own to exist beside the first.
        VethPeer::Config c;
        c.localInterface = QStringLiteral("tvA1");
        c.peerInterface = QStringLiteral("tvB1");
        c.localCidr = QStringLiteral("10.78.0.1/24");
        c.peerCidr = QStringLiteral("10.78.0.2/24");
        m_peer1.reset(new VethPeer(c));
        QVERIFY2(m_peer1->start(&why), qPrintable(why));
    }

    void init()
    {
        UIData::getInstance()->m_managerIp.clear();
        UIData::getInstance()->m_currentUserId = -1;
        // Forgets the address chosen by an earlier test. The choice is kept outside the dialog, so
        // it would otherwise carry over, as theAddressChoiceTakesEffectAtOnce() shows on purpose.
        chooseLocalNic(QString());
    }

    void cleanup()
    {
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        m_peer0.reset();
        m_peer1.reset();
    }

    void theForm()
    {
        auto db = database();
        LoginDlg dlg;
        const LoginWidget *w = dlg.loginWidget();
        QCOMPARE(w->windowTitle(), QStringLiteral("Form"));
        QCOMPARE(labelText(w, "labelUserName"), QStringLiteral("用户名: "));
        QCOMPARE(labelText(w, "labelPassword"), QStringLiteral("密    码: "));
        QCOMPARE(labelText(w, "labelLocalIp"), QStringLiteral("本机通信IP: "));
        QCOMPARE(labelText(w, "labelLanguage"), QStringLiteral("Language: "));
        QCOMPARE(w->rememberBox()->text(), QStringLiteral("记住密码"));
        QCOMPARE(w->submitButton()->text(), QStringLiteral("确定"));
        QCOMPARE(w->cancelButton()->text(), QStringLiteral("退出"));
        QCOMPARE(w->passwordEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(!w->rememberBox()->isChecked());
        // Four languages, and the data of each entry equals its index. That number is what is
        // stored as the language setting.
        QCOMPARE(w->languageBox()->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->languageBox()->itemData(i).toInt(), i);
        QStringList addresses;
        for (int i = 0; i < w->localIpBox()->count(); ++i)
            addresses << w->localIpBox()->itemText(i);
        // Sorted because the order in which the interfaces are listed is not part of the test. The
        // exact comparison also shows that the loopback address is left out.
        addresses.sort();
        QCOMPARE(addresses, (QStringList{"10.77.0.1", "10.78.0.1"}));
        // Nothing chosen before: the first listed address is the choice.
        QCOMPARE(selectedNicIp, w->localIpBox()->currentText());
        QCOMPARE(GlobalData::getInstance()->m_localCommIp, selectedNicIp);

        QSignalSpy rejected(&dlg, &QDialog::rejected);
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        // 0 after a cancel; a completed login gives 1.
        QCOMPARE(dlg.loginResult(), 0);
    }

    void aBadValueIsRefusedWithAMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("user name empty") << QString() << QStringLiteral("secret1") << QStringLiteral("用户名不能为空!");
        QTest::newRow("password empty") << QStringLiteral("op1") << QString() << QStringLiteral("密码不能为空!");
        QTest::newRow("17-character user name") << QString(17, 'u') << QStringLiteral("secret1")
                                                << QStringLiteral("账户或密码不正确!");
        QTest::newRow("wrong password") << QStringLiteral("op1") << QStringLiteral("secret") << QStringLiteral("账户或密码不正确!");
        // "secret1_and_more" has 7 + 9 = 16 characters and the x makes 17. The field must not
        // silently cut the text to 16, since the operator would then get a misleading answer.
        QTest::newRow("the password typed on past the field's 16")
            << QStringLiteral("op1") << QStringLiteral("secret1_and_more") + QStringLiteral("x")
            << QStringLiteral("密码过长: 最多16个字符!");
        QTest::newRow("a blank after the name")
            << QStringLiteral("op1 ") << QStringLiteral("secret1") << QStringLiteral("用户名前后不能有空格!");
    }

    void aBadValueIsRefusedWithAMessage()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        LoginDlg dlg;
        dlg.show();
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        type(dlg, name, password);
        QTest::mouseClick(dlg.loginWidget()->submitButton(), Qt::LeftButton);
        // Waits for the box instead of expecting it within the click, so the test does not depend
        // on which of the two the dialog does.
        QTRY_COMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.at(0).title, QStringLiteral("提示"));
        QCOMPARE(notifier.boxes.at(0).text, message);
        QCOMPARE(notifier.boxes.at(0).buttons, int(Notifier::Ok));
        // After a refusal the dialog is still open and nobody is logged in, so the operator can
        // correct the input and try again.
        QCOMPARE(accepted.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);
    }

    void withoutOneNodeTheLoginEndsAtOnce_data()
    {
        QTest::addColumn<QString>("managerIp");
        QTest::newRow("empty") << QString();
        QTest::newRow("two addresses") << QStringLiteral("127.0.0.7,127.0.0.8");
    }

    void withoutOneNodeTheLoginEndsAtOnce()
    {
        QFETCH(QString, managerIp);
        auto db = database();
        // Listens although nothing should connect: without a listener a stray attempt would just
        // fail, while here it would be counted.
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNode)));
        QVERIFY(node.listenFiles(QHostAddress(kNode)));
        UIData::getInstance()->m_managerIp = managerIp;
        LoginDlg dlg;
        dlg.show();
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        type(dlg, QStringLiteral("op1"), QStringLiteral("secret1"));
        // Return in the password field has to submit just as the button does.
        QTest::keyClick(dlg.loginWidget()->passwordEdit(), Qt::Key_Return);
        // Compared without waiting: with no node to ask, the dialog must be accepted before the
        // key event returns.
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dlg.loginResult(), 1);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        QVERIFY(!dlg.busyDialog()->isVisible());
        QCOMPARE(SyncTcpJsonDataProcManager::getInstance()->nodeCount(), 0);
        // One pass of the event loop gives a connection that was started by mistake the chance to
        // be noticed before the count is expected to be 0.
        QCoreApplication::processEvents();
        QCOMPARE(node.connectionCount() + node.fileConnectionCount(), 0);
    }

    void theBusyDialogStaysUntilTheFetchEnds()
    {
        auto db = database();
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNode)));
        QVERIFY(node.listenFiles(QHostAddress(kNode)));
        node.setDbVersion(QStringLiteral("205"));
        // The node keeps back its answer, so the wait lasts until the test releases it and the
        // overlay can be examined without a race.
        node.holdFileAnswers(true);
        UIData::getInstance()->m_managerIp = kNode;
        UIData::getInstance()->m_dbVersion = 205;
        LoginDlg dlg;
        dlg.show();
        // Until the window is exposed its layout and the visibility of its children are not
        // settled, and the geometry checks below would mean little.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        type(dlg, QStringLiteral("op1"), QStringLiteral("secret1"));
        QTest::mouseClick(dlg.loginWidget()->submitButton(), Qt::LeftButton);

        ProgressDialog *busy = dlg.busyDialog();
        // Laid over the login as a child, not a window of its own.
        QVERIFY(busy->isVisible());
        QVERIFY(!busy->isWindow());
        QCOMPARE(busy->parentWidget(), static_cast<QWidget *>(&dlg));
        QCOMPARE(busy->geometry(), dlg.rect());
        QCOMPARE(busy->wheelCentre(), QPoint(dlg.width() / 2, dlg.height() / 2));
        // It is what a press on "确定" reaches meanwhile.
        QWidget *submit = dlg.loginWidget()->submitButton();
        // childAt() gives the topmost widget at the centre of the button, which is the one a real
        // press would hit. It has to be the overlay or something inside it.
        QWidget *under = dlg.childAt(submit->mapTo(&dlg, submit->rect().center()));
        QVERIFY(under == busy || busy->isAncestorOf(under));
        QCOMPARE(busy->textLabel()->text(), QStringLiteral("正在同步节点数据，请稍后！"));
        // Its own cancel in place of the login's buttons.
        QVERIFY(busy->cancelButton()->isVisible());
        QVERIFY(!dlg.loginWidget()->submitButton()->isVisible());
        QVERIFY(!dlg.loginWidget()->cancelButton()->isVisible());
        // The wait's text stands over nothing of the form that still shows.
        const QLabel *text = busy->textLabel();
        // The label may be much larger than its text, so only the rectangle that the text fills
        // under the label's alignment is used. It is then moved into dialog coordinates, the
        // system in which the form's widgets are measured below.
        const QRect drawn = text->fontMetrics().boundingRect(text->rect(), int(text->alignment()), text->text());
        const QRect onLogin(text->mapTo(&dlg, drawn.topLeft()), drawn.size());
        for (const QWidget *w : dlg.loginWidget()->findChildren<QWidget *>()) {
            // Only visible widgets without children are compared. A container spans the whole
            // area, so it would overlap the text even when nothing is drawn there.
            if (!w->isVisible() || w->isWindow() || !w->findChildren<QWidget *>().isEmpty())
                continue;
            const QRect at(w->mapTo(&dlg, QPoint(0, 0)), w->size());
            QVERIFY2(!at.intersects(onLogin), qPrintable(w->metaObject()->className() + QStringLiteral(" ")
                                                          + w->objectName() + QStringLiteral(" under the text")));
        }
        QVERIFY(busy->indicator()->isAnimated());
        // The user is set before the fetch ends; the wait delays only the closing of the dialog.
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        // Makes sure that the fetch has really reached the node before the test tries to break it
        // off.
        QTRY_COMPARE(node.fileConnectionCount(), 1);
        // Neither Escape nor the login's own buttons end it meanwhile.
        QTest::keyClick(busy, Qt::Key_Escape);
        // Called directly, because this is where Escape and closing the window lead in a QDialog.
        dlg.reject();
        QTest::mouseClick(dlg.loginWidget()->submitButton(), Qt::LeftButton);
        QVERIFY(busy->isVisible());
        QVERIFY(dlg.isVisible());
        QCOMPARE(accepted.count(), 0);

        // "205" against 205: not newer, nothing fetched, and the login ends.
        node.holdFileAnswers(false);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 10000);
        QVERIFY(!busy->isVisible());
        QVERIFY(!dlg.isVisible());
        // A single request in the whole exchange: after the node's answer about its version
        // nothing more was asked for.
        QCOMPARE(node.fileExchanges().at(0).requests, QList<quint32>{0x6300});
        QCOMPARE(node.fileConnectionCount(), 1);
        // The command channel is open afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 10000);

        // Another fetch later (the settings page, a node's request) does not
        // run the login's end again.
        QSignalSpy results(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::recvDBFileFinish);
        // Starts a fetch that does not belong to the login. The dialog must no longer react to
        // recvDBFileFinish, or it would be accepted a second time.
        SyncTcpJsonDataProcManager::getInstance()->startWork(3);
        QVERIFY(results.wait(10000));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(node.fileConnectionCount(), 2);
    }

    // A node that trickles its database does not hold the login: the
    // operator cancels the wait, the database stays and the login goes on.
    void theFetchCanBeCancelled()
    {
        auto db = database();
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNode)));
        QVERIFY(node.listenFiles(QHostAddress(kNode)));
        // The extra place row marks the node's file: if it turned up in the local table, the
        // install would have happened.
        node.setDatabase(TestDatabase::shippedWith("INSERT INTO dp_place (id, name) VALUES (7, 'far')"));
        // 900 against the local 205: the node is newer, so a transfer begins and there is
        // something to cancel.
        node.setDbVersion(QStringLiteral("900"));
        node.setFileTrickle(20);
        UIData::getInstance()->m_managerIp = kNode;
        UIData::getInstance()->m_dbVersion = 205;
        LoginDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        type(dlg, QStringLiteral("op1"), QStringLiteral("secret1"));
        QTest::mouseClick(dlg.loginWidget()->submitButton(), Qt::LeftButton);
        ProgressDialog *busy = dlg.busyDialog();
        // Waits until part of the file has been sent, so that the cancel meets a transfer in
        // progress and not just the opening question.
        QTRY_VERIFY(node.trickledBytes() > 0);
        QVERIFY(busy->isVisible());
        QCOMPARE(accepted.count(), 0);
        QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);
        // The cancel does not close the overlay at once. Its text changes and its button
        // disappears, which rules out a second press, and it goes when the fetch has ended.
        QCOMPARE(busy->textLabel()->text(), QStringLiteral("正在取消同步…"));
        QVERIFY(!busy->cancelButton()->isVisible());
        // Well before the node's trickle could end the fetch by itself (10 s).
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 5000);
        QVERIFY(!busy->isVisible());
        // Cancelling the fetch is not cancelling the login: the result is 1 and the user stays
        // set.
        QCOMPARE(dlg.loginResult(), 1);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        // Fewer bytes than the whole file were sent, so the wait ended because of the cancel and
        // not because the transfer was complete.
        QVERIFY(node.trickledBytes() < node.database().size());
        // Nothing of the node's file is installed (an install keeps the old one as the backup).
        QCOMPARE(db->value("SELECT count(*) FROM dp_place WHERE id = 7"), QString("0"));
        QVERIFY(!QFile::exists(db->dir().filePath("Resources/data/database/Trivane_bak.db")));
    }

    void theRememberedAccountIsFilledIn()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        {
            // Kept in a block of its own so that the first dialog is gone before the second is
            // built; the second one fills in its form while it is constructed.
            LoginDlg first;
            type(first, QStringLiteral("op1"), QStringLiteral("secret1"));
            first.loginWidget()->rememberBox()->setChecked(true);
            QTest::mouseClick(first.loginWidget()->submitButton(), Qt::LeftButton);
            // Neither dialog is shown in this test, so result() is used where other tests look at
            // the visibility.
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        LoginDlg dlg;
        QCOMPARE(dlg.loginWidget()->getUserName(), QStringLiteral("op1"));
        // The password is not there to be read back: the token stands in.
        QVERIFY(dlg.loginWidget()->getPassword().isEmpty());
        QCOMPARE(dlg.loginWidget()->passwordEdit()->placeholderText(), QStringLiteral("已记住密码"));
        QVERIFY(dlg.loginWidget()->isRemember());
        // Unticked: the token goes with the next login.
        dlg.loginWidget()->rememberBox()->setChecked(false);
        // Submits with the password field still empty, so this login succeeds by the token. As the
        // box is now unticked, the same login also removes it, and the third dialog starts blank.
        QTest::mouseClick(dlg.loginWidget()->submitButton(), Qt::LeftButton);
        QCOMPARE(dlg.loginResult(), 1);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(notifier.boxes.isEmpty());
        QVERIFY(db->rows("SELECT * FROM dp_sys_config WHERE name = 'remember_account'").isEmpty());
        LoginDlg next;
        QVERIFY(next.loginWidget()->getUserName().isEmpty());
        QVERIFY(!next.loginWidget()->isRemember());
    }

    void theAddressChoiceTakesEffectAtOnce()
    {
        auto db = database();
        LoginDlg dlg;
        QComboBox *box = dlg.loginWidget()->localIpBox();
        QSignalSpy changed(dlg.loginWidget(), &LoginWidget::signalCurrentIndexChanged);
        // Picks the one of the two entries that is not current: setting the index a combo box
        // already has emits no signal, and the test would prove nothing.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        box->setCurrentIndex(other);
        QCOMPARE(changed.count(), 1);
        // Both copies of the address are updated by the selection itself, with no login in
        // between.
        QCOMPARE(selectedNicIp, box->itemText(other));
        QCOMPARE(GlobalData::getInstance()->m_localCommIp, box->itemText(other));
        // A second dialog keeps the choice.
        LoginDlg again;
        QCOMPARE(again.loginWidget()->getLocalIp(), box->itemText(other));
    }

    void theLanguageChoiceIsStoredAndShown()
    {
        auto db = database();
        // The translation has to be in the test's own run directory before the language is
        // switched, or the texts would stay untranslated.
        QVERIFY(db->dir().copyRunFile(QStringLiteral("Resources/assets/lang/language_en.qm")));
        // UIData keeps its language from test to test, so a known start is set; only then is the
        // step to 2 certain to be a change.
        UIData::getInstance()->setLanguage(0);
        LoginDlg dlg;
        QComboBox *box = dlg.loginWidget()->languageBox();
        QCOMPARE(box->currentData().toInt(), 0);
        // Looked up by the stored number and not by position, so the order of the entries does not
        // matter here.
        box->setCurrentIndex(box->findData(2));
        // The choice is written to the table right away, without waiting for a login.
        QCOMPARE(db->value("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'language'"),
                 QStringLiteral("2"));
        QCOMPARE(UIData::getInstance()->m_languageIndex, 2);
        QCOMPARE(labelText(dlg.loginWidget(), "labelUserName"), QStringLiteral("User name: "));
        QCOMPARE(dlg.loginWidget()->submitButton()->text(), QStringLiteral("OK"));
        // The window title follows the language change event.
        QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Log in"));
        // A change made elsewhere reaches the form too.
        UIData::getInstance()->setLanguage(0);
        QTRY_COMPARE(labelText(dlg.loginWidget(), "labelUserName"), QStringLiteral("用户名: "));
    }

private:
    // Held as members so that both interfaces last for the whole run, since each dialog built in
    // between lists their addresses; cleanupTestCase() releases them.
    std::unique_ptr<VethPeer> m_peer0;
    std::unique_ptr<VethPeer> m_peer1;
};

// Widgets need a full QApplication, unlike the tests of the controller alone.
QTEST_MAIN(TestLoginDlg)
#include "tst_logindlg.moc"
