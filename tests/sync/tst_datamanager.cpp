/*
 * Drives the upload and download page and two dialogs through their widgets, with real loopback
 * sockets and a temporary installation. A case typically types an address, clicks a button found
 * by its object name, and reads back captions, log lines and recorded message boxes. The recording
 * notifier takes the place of real boxes, so answers have to be queued before the click that asks
 * for them. Results that arrive through the event loop are polled rather than compared at once.
 * Everything shares one fixed port, so a leftover listener or a second run on the same host would
 * disturb the cases.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTextEdit>

#include "app/globaldata.h"
#include "app/passwordhash.h"
#include "db/administratorcheck.h"
#include "db/uidata.h"
#include "sync/dataloaddlg.h"
#include "sync/datamanager.h"
#include "sync/dataserver.h"
#include "sync/projectpackagecodec.h"
#include "sync/uploaddlg.h"
#include "sync/uploadserver.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/stubbornreceiver.h"
#include "tests/support/testdatabase.h"

namespace {

// The page's server listens here and its uploads go here. A test that binds the port first
// therefore plays the remote service, or blocks the page's own.
const quint16 kPort = 8861;
const QString kBadIp = QStringLiteral("输入IP不正确，请输入正确的IP地址");

// A missing child is named in the output before the caller uses the null pointer, which makes a
// renamed widget easy to find.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Folds text and enabled state of the four upload buttons into one list, so a single comparison
// shows which upload runs and what is locked. The order is data, configuration, pictures, all, as
// in kIdle. pushButton_6 is hidden on the page but still compared.
QStringList captions(DataManager &page)
{
    QStringList out;
    for (const char *name : {"pushButton_2", "pushButton_3", "pushButton_5", "pushButton_6"}) {
        QPushButton *b = child<QPushButton>(page, name);
        out << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return out;
}

const QStringList kIdle{"上传数据", "上传配置", "上传图片", "上传所有"};

// Blank lines are dropped, so a trailing newline in the log does not matter to the comparisons.
QStringList logLines(QWidget &w, const char *name)
{
    return child<QTextEdit>(w, name)->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fixed seed gives the same bytes on every run. Only whole 4-byte words are filled, so the
// size has to be a multiple of 4: a size of 10 would leave the last 2 bytes uninitialised.
QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    rng.fillRange(reinterpret_cast<quint32 *>(out.data()), size / 4);
    return out;
}

// Uploads a folder of pictures from elsewhere to the page's server.
bool uploadFrom(const QString &folder)
{
    UploadServer worker;
    // Attached before startUpload so that an early finish is not missed.
    QSignalSpy finished(&worker, &UploadServer::serverFinish);
    worker.setUploadInfo(folder, ProjectPackageCodec::kTypePictures);
    worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    // True means only that the sender finished within 20 s, not that the server accepted the
    // package. peerUploadIsLogged relies on this for a package that cannot be written.
    return finished.wait(20000);
}

} // namespace

// QtTest runs the private slots in order and calls a slot once for each row of its _data partner.
// Both members are made anew by init and released by cleanup, so rows, files and unused answers do
// not pass from one case to the next.
class TstDataManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void badAddressIsRefused_data();
    void badAddressIsRefused();
    void oneUploadAtATimeAndStop();
    void languageQuestion_data();
    void languageQuestion();
    void uploadToOwnServer();
    void serverToggle();
    void othersNeedTheAdministratorsPassword_data();
    void othersNeedTheAdministratorsPassword();
    void serverPortTaken();
    void peerUploadIsLogged();
    void uploadDialog();
    void dataLoadDialog();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstDataManager::init()
{
    // Each case asks for the administrator's password afresh.
    AdministratorCheck::forgetWrongAnswers();
    // cleanup has already dropped the previous database. Without that, reset would build the new
    // one while the old one still existed.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // UIData is a singleton that outlives the cases, and some of them change its language or user,
    // so both are set back here.
    UIData::getInstance()->m_languageIndex = 0;
    // The administrator is logged in unless a case says otherwise.
    UIData::getInstance()->m_currentUserId = 0;
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstDataManager::cleanup()
{
    m_notifier.reset();
    m_db.reset();
}

void TstDataManager::form()
{
    // The page is never shown, so the checks below ask isHidden, which is true for a child hidden
    // explicitly. isVisible would be false for every child here and prove nothing.
    DataManager page;
    QCOMPARE(page.objectName(), QStringLiteral("DataManager"));
    QCOMPARE(page.size(), QSize(1176, 561));
    QCOMPARE(child<QGroupBox>(page, "groupBox")->title(), QStringLiteral("下载管理"));
    QCOMPARE(child<QGroupBox>(page, "groupBox_2")->title(), QStringLiteral("上传管理"));
    QCOMPARE(child<QLabel>(page, "labelLocalIp")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<QPushButton>(page, "pushButton")->text(), QStringLiteral("打开服务"));
    QVERIFY(child<QPushButton>(page, "pushButton_4")->isHidden());
    QVERIFY(child<QPushButton>(page, "pushButton_6")->isHidden());
    QVERIFY(child<QTextEdit>(page, "textEdit")->isReadOnly());
    QVERIFY(child<QTextEdit>(page, "textEdit_3")->isReadOnly());
    QCOMPARE(child<QPushButton>(page, "pushButton_2")->font().pixelSize(), 20);
    QCOMPARE(child<QTextEdit>(page, "textEdit")->font().pixelSize(), 20);
    QCOMPARE(captions(page), kIdle);
    QVERIFY(page.dataServer());
    QCOMPARE(page.dataServer()->port(), kPort);
    // Type 1 is left out; the uploads here are of types 0, 2, 3 and 4.
    for (int type : {0, 2, 3, 4})
        QVERIFY(page.uploadWorker(type));
}

// The rows are spread over the three visible upload buttons, because each of them has to check the
// address.
void TstDataManager::badAddressIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("button");
    // Each part is within 255, yet the padded form is refused.
    QTest::newRow("leading zeros") << "192.168.001.010" << QByteArray("pushButton_2");
    QTest::newRow("first part 0") << "0.1.2.3" << QByteArray("pushButton_5");
    QTest::newRow("part over 255") << "300.1.1.1" << QByteArray("pushButton_3");
    QTest::newRow("three parts") << "10.1.1" << QByteArray("pushButton_2");
    QTest::newRow("empty") << "" << QByteArray("pushButton_5");
    // The letter is dropped while typing, so the field holds 10.1.1, which has three parts only.
    QTest::newRow("letters are not taken") << "10.a1.1" << QByteArray("pushButton_2");
}

void TstDataManager::badAddressIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, button);
    QTcpServer listener;
    // Would catch an upload that reaches this host in spite of the refusal.
    QVERIFY(listener.listen(QHostAddress::AnyIPv4, kPort));
    DataManager page;
    QLineEdit *edit = child<QLineEdit>(page, "lineEdit");
    QTest::keyClicks(edit, typed);
    // What was typed stays as it was typed (letters never enter).
    QCOMPARE(edit->text(), QString(typed).remove(QRegularExpression("[a-z]")));
    QTest::mouseClick(child<QPushButton>(page, button.constData()), Qt::LeftButton);
    // Polled, since the box may arrive only after the click has returned.
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, kBadIp);
    QCOMPARE(captions(page), kIdle);
    for (int type : {0, 2, 3, 4})
        QVERIFY(!page.uploadWorker(type)->isBusy());
    QVERIFY(!listener.waitForNewConnection(200));
}

void TstDataManager::oneUploadAtATimeAndStop()
{
    // 8 MiB sent to a slow receiver keeps the upload running long enough to be observed and then
    // stopped.
    QVERIFY(m_db->dir().writeFile("Resources/data/assets/big.bin", randomBytes(8 * 1024 * 1024, 7)));
    StubbornReceiver receiver(StubbornReceiver::Slow, kPort);
    QVERIFY(receiver.isListening());
    DataManager page;
    QTest::keyClicks(child<QLineEdit>(page, "lineEdit"), "127.0.0.1");
    QPushButton *pictures = child<QPushButton>(page, "pushButton_5");
    QTest::mouseClick(pictures, Qt::LeftButton);
    // The button that started the upload becomes its stop button, and the other three are locked
    // until it ends.
    QTRY_COMPARE(captions(page), (QStringList{"上传数据 (off)", "上传配置 (off)", "停止上传", "上传所有 (off)"}));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.received() > 0, 20000);
    QTRY_VERIFY(child<QProgressBar>(page, "progressBar")->value() > 0);
    // The same button again, now meaning stop. All captions have to return to their idle texts.
    QTest::mouseClick(pictures, Qt::LeftButton);
    QTRY_COMPARE(captions(page), kIdle);
    QVERIFY(!page.uploadWorker(3)->isBusy());
    QTRY_COMPARE(logLines(page, "textEdit_3"), (QStringList{"127.0.0.1: 连接成功", "127.0.0.1: 发送已停止"}));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.senderClosed(), 20000);
    // Fewer bytes than the picture alone: the stop cut the transfer short instead of coming after
    // its end.
    QVERIFY(receiver.received() < 8 * 1024 * 1024);
    // Stopping is the user's own choice, so it shows in the log but raises no box.
    QVERIFY(m_notifier->boxes.isEmpty());
}

// The language index selects the wording and the answer decides whether anything is sent. Index 3
// has no wording of its own and falls back to the one for index 0.
void TstDataManager::languageQuestion_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");
    const QString zh = "该配置在简体中文下使用,请确保接收端语言也为简体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?";
    const QString tw = "该配置在繁体中文下使用,请确保接收端语言也为繁体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?";
    const QString en = "该配置在英文下使用,请确保接收端语言也为英文，否则将造成接收端配置的语言和软件语言不一致，是否继续?";
    QTest::newRow("simplified Chinese, No") << 0 << zh << int(Notifier::No);
    QTest::newRow("traditional Chinese, No") << 1 << tw << int(Notifier::No);
    QTest::newRow("English, No") << 2 << en << int(Notifier::No);
    QTest::newRow("Russian asks in simplified Chinese, No") << 3 << zh << int(Notifier::No);
    QTest::newRow("English, Yes") << 2 << en << int(Notifier::Yes);
    // The question's default, what Enter gives: nothing is sent.
    QTest::newRow("English, unanswered") << 2 << en << int(Notifier::NoButton);
}

void TstDataManager::languageQuestion()
{
    QFETCH(int, language);
    QFETCH(QString, question);
    QFETCH(int, answer);
    UIData::getInstance()->m_languageIndex = language;
    const QString folder = GlobalData::getInstance()->getProjectConfigPath();
    QVERIFY(m_db->dir().writeFile(folder + "/a.json", "{}"));
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::AnyIPv4, kPort));
    DataManager page;
    QTest::keyClicks(child<QLineEdit>(page, "lineEdit"), "127.0.0.1");
    // Queued before the click because the question is asked and answered inside it: the box is
    // compared right afterwards without polling.
    m_notifier->answerNext(answer);
    QTest::mouseClick(child<QPushButton>(page, "pushButton_3"), Qt::LeftButton);
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, question);
    QCOMPARE(m_notifier->boxes.first().buttons, int(Notifier::Yes | Notifier::No));
    // Anything but Yes counts as a refusal, including NoButton, so the worker must stay idle and
    // no connection may arrive.
    if (answer != Notifier::Yes) {
        QCOMPARE(captions(page), kIdle);
        QVERIFY(!page.uploadWorker(2)->isBusy());
        QVERIFY(!listener.waitForNewConnection(200));
    } else {
        // This listener never reads or replies, so only the connection and the return to idle are
        // checked, not the outcome of the upload.
        QVERIFY(listener.waitForNewConnection(10000));
        QTRY_COMPARE(captions(page), kIdle);
    }
}

// The page uploads to its own service, so both ends of the transfer and both logs can be checked
// in one window.
void TstDataManager::uploadToOwnServer()
{
    const QByteArray picture = randomBytes(300000, 9);
    QVERIFY(m_db->dir().writeFile("Resources/data/assets/img/p.png", picture));
    DataManager page;
    QTest::mouseClick(child<QPushButton>(page, "pushButton"), Qt::LeftButton);
    QTRY_VERIFY(page.dataServer()->isListening());
    QTest::keyClicks(child<QLineEdit>(page, "lineEdit"), "127.0.0.1");
    QTest::mouseClick(child<QPushButton>(page, "pushButton_5"), Qt::LeftButton);
    // The receiving side's success line comes first in the checks; the sender's log, the progress
    // bar and the captions are compared after it.
    QTRY_VERIFY_WITH_TIMEOUT(logLines(page, "textEdit").contains("Upload success !"), 20000);
    QTRY_COMPARE(logLines(page, "textEdit_3"), (QStringList{"127.0.0.1: 连接成功", "127.0.0.1: 发送成功"}));
    // The line shown when the service was opened is gone: a new connection starts this log afresh.
    QCOMPARE(logLines(page, "textEdit"), (QStringList{"Come from 127.0.0.1's connect.", "Upload success !"}));
    QCOMPARE(child<QProgressBar>(page, "progressBar")->value(), 1000);
    QTRY_COMPARE(captions(page), kIdle);
    // Source and target are the same path, so the file has been replaced by its own content and
    // must come out unchanged.
    QCOMPARE(m_db->dir().readFile("Resources/data/assets/img/p.png"), picture);
}

void TstDataManager::serverToggle()
{
    DataManager page;
    QPushButton *open = child<QPushButton>(page, "pushButton");
    // The second round shows that closing released the port and that the page can listen on it
    // again.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_COMPARE(open->text(), QStringLiteral("关闭服务"));
        QVERIFY(page.dataServer()->isListening());
        QCOMPARE(logLines(page, "textEdit"), QStringList{"listen to 8861 success. waiting for uploading"});
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_COMPARE(open->text(), QStringLiteral("打开服务"));
        QVERIFY(!page.dataServer()->isListening());
        // Closing empties the log, so the next round starts with the listening line alone.
        QCOMPARE(child<QTextEdit>(page, "textEdit")->toPlainText(), QString());
    }
}

// Opening the service (what it receives replaces this installation's data)
// and sending the data are the administrator's: another user, or nobody
// logged in, types admin's password first.
void TstDataManager::othersNeedTheAdministratorsPassword_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("done");
    // pushButton opens the service and pushButton_5 uploads the pictures, one button for each kind
    // of protected action.
    for (const char *button : {"pushButton", "pushButton_5"}) {
        // With no answer queued, the password prompt counts as cancelled.
        QTest::addRow("%s, cancelled", button) << button << QStringList() << false;
        QTest::addRow("%s, wrong password", button) << button << QStringList{"oper"} << false;
        QTest::addRow("%s, admin's password", button) << button << QStringList{"root1"} << true;
    }
}

void TstDataManager::othersNeedTheAdministratorsPassword()
{
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(bool, done);
    QString admin;
    // The user row holds a hash, so the plain text that the rows type has to be hashed before it
    // is stored for user 0.
    QVERIFY(PasswordHash::make(QStringLiteral("root1"), &admin));
    QVERIFY(m_db->exec("UPDATE dp_user SET pwd = ?1 WHERE id = 0", {admin}));
    QVERIFY(m_db->dir().writeFile("Resources/data/assets/img/p.png", "picture"));
    // Any id other than 0 is not the administrator.
    UIData::getInstance()->m_currentUserId = 5;
    for (const QString &t : typed)
        m_notifier->answerNextText(t);
    // Stands in for the other installation's service.
    QTcpServer listener;
    // Bound for the upload rows only; in the others the page's own service needs the port.
    if (button != "pushButton")
        QVERIFY(listener.listen(QHostAddress(QStringLiteral("127.0.0.1")), kPort));
    DataManager page;
    QTest::keyClicks(child<QLineEdit>(page, "lineEdit"), "127.0.0.1");
    QTest::mouseClick(child<QPushButton>(page, qPrintable(button)), Qt::LeftButton);
    // The open-service button's click arrives queued.
    QTRY_COMPARE(m_notifier->textRequests.size(), 1);
    QVERIFY(m_notifier->textRequests.at(0).password);
    if (button == "pushButton") {
        QTRY_COMPARE(page.dataServer()->isListening(), done);
        QCOMPARE(child<QPushButton>(page, "pushButton")->text(), done ? QStringLiteral("关闭服务") : QStringLiteral("打开服务"));
    } else {
        // An expected connection gets up to 10 s, while its absence is judged after 300 ms, which
        // keeps the refused rows short.
        QCOMPARE(listener.waitForNewConnection(done ? 10000 : 300), done);
    }
    if (typed == QStringList{"oper"})
        QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("admin密码不正确，操作未执行!")));
    // Information boxes are queued: none may arrive in the next case.
    QCoreApplication::processEvents();
    // Cancelling must not be reported as a wrong password, and the right password must not be
    // either.
    if (typed != QStringList{"oper"})
        QVERIFY(!m_notifier->texts().contains(QStringLiteral("admin密码不正确，操作未执行!")));
}

void TstDataManager::serverPortTaken()
{
    QTcpServer squatter;
    // Takes the port before the page tries to, so opening the service has to fail.
    QVERIFY(squatter.listen(QHostAddress::AnyIPv4, kPort));
    DataManager page;
    QPushButton *open = child<QPushButton>(page, "pushButton");
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_VERIFY(!child<QTextEdit>(page, "textEdit")->toPlainText().isEmpty());
    QCOMPARE(open->text(), QStringLiteral("打开服务"));
    QVERIFY(!page.dataServer()->isListening());
    // Fails on the same port for the same reason. Its error string is the expected log text, so
    // the test does not depend on the platform's wording.
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, kPort);
    QCOMPARE(child<QTextEdit>(page, "textEdit")->toPlainText(), probe.errorString());
}

void TstDataManager::peerUploadIsLogged()
{
    QVERIFY(m_db->dir().writeFile("send/a.txt", "a"));
    // A folder in the way of the second package's file.
    QVERIFY(QDir().mkpath("Resources/data/assets/b.txt/x"));
    QVERIFY(m_db->dir().writeFile("send2/b.txt", "b"));
    DataManager page;
    QTest::mouseClick(child<QPushButton>(page, "pushButton"), Qt::LeftButton);
    QTRY_VERIFY(page.dataServer()->isListening());
    QVERIFY(uploadFrom(m_db->dir().filePath("send")));
    QTRY_COMPARE(logLines(page, "textEdit"), (QStringList{"Come from 127.0.0.1's connect.", "Upload success !"}));
    QVERIFY(uploadFrom(m_db->dir().filePath("send2")));
    // Only the second connection's lines remain, and the file that could not be written is named
    // before the failure line.
    QTRY_COMPARE(logLines(page, "textEdit"),
                 (QStringList{"Come from 127.0.0.1's connect.", "Writing file failed: b.txt", "Upload fail !"}));
}

void TstDataManager::uploadDialog()
{
    UploadDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("UploadDlg"));
    QVERIFY(dlg.dataManager());
    QCOMPARE(dlg.dataManager()->objectName(), QStringLiteral("widget"));
    // The embedded page has a pushButton as well. findChild prefers the match nearer to the
    // dialog, and the text check below confirms that this is the exit button.
    QPushButton *exit = child<QPushButton>(dlg, "pushButton");
    QCOMPARE(exit->text(), QStringLiteral(" 退出"));
    dlg.show();
    QTest::mouseClick(exit, Qt::LeftButton);
    // Leaving the dialog counts as accepting it; there is no separate cancelled result here.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

// The dialog receives packages as the page does but words its log differently: the waiting line
// names no port, and the connection line starts with the address.
void TstDataManager::dataLoadDialog()
{
    QVERIFY(m_db->dir().writeFile("send/a.txt", "a"));
    DataLoadDlg dlg;
    QPushButton *open = child<QPushButton>(dlg, "pushButton");
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_COMPARE(open->text(), QStringLiteral("关闭服务"));
    QCOMPARE(logLines(dlg, "textEdit"), QStringList{"Waiting for uploading"});
    QVERIFY(uploadFrom(m_db->dir().filePath("send")));
    QTRY_COMPARE(logLines(dlg, "textEdit"), (QStringList{"127.0.0.1 connected", "Upload success !"}));
    // The package's files land below the assets folder, although they were sent from a folder
    // outside it.
    QCOMPARE(m_db->dir().readFile("Resources/data/assets/a.txt"), QByteArray("a"));
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_COMPARE(open->text(), QStringLiteral("打开服务"));
    QCOMPARE(child<QTextEdit>(dlg, "textEdit")->toPlainText(), QString());
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstDataManager)
#include "tst_datamanager.moc"
