/*
 * Tests the configuration dialog: the tabs each user gets, which page holds search threads, what
 * closing asks, how authorisation changes the service level and what a factory reset wipes. The
 * dialog reads the shared UIData, so init gives each case the administrator and a fresh database,
 * and a case that needs another user sets it before building the dialog. Questions go to a
 * recording notifier: a case queues the answer first, triggers the action and then inspects the
 * recorded boxes. cleanup takes back what would reach into the next case.
 */
#include <memory>

#include <QCheckBox>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "app/passwordhash.h"
#include "app/progressdialog.h"
#include "db/administratorcheck.h"
#include "db/uidata.h"
#include "client/configdlg.h"
#include "client/systemsettingform.h"
#include "client/userauthdlg.h"
#include "client/usermanagerwidget.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "matrix/outputwidget.h"
#include "net/devsstatuswidget.h"
#include "net/searchthread.h"
#include "net/networkdevselwidget.h"
#include "sources/placemanagerwidget.h"
#include "sources/sourcemanagerwidget.h"
#include "sources/sourcesconfigpages.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Null when the input page is a plain QWidget, as in withoutAPageFactory, so holders() must not be
// called on such a dialog.
SourceManagerWidget *inputPageOf(const ConfigDlg &dlg)
{
    return qobject_cast<SourceManagerWidget *>(dlg.inputPage());
}

QStringList captions(const ConfigDlg &dlg)
{
    QStringList out;
    for (int i = 0; i < dlg.tabWidget()->count(); ++i)
        out << dlg.tabWidget()->tabText(i);
    return out;
}

// Which of the three searching pages hold their search threads.
QString holders(const ConfigDlg &dlg)
{
    // Each page has two threads that must come and go together. A page with just one of them is
    // reported as "(half)", for example "output(half)", which fails the exact comparisons in the
    // cases. With no thread anywhere the result is an empty string.
    QStringList out;
    if (dlg.devicePage()->searchThread() && dlg.devicePage()->udpSearchThread())
        out << "device";
    else if (dlg.devicePage()->searchThread() || dlg.devicePage()->udpSearchThread())
        out << "device(half)";
    if (inputPageOf(dlg)->searchThread() && inputPageOf(dlg)->udpSearchThread())
        out << "input";
    else if (inputPageOf(dlg)->searchThread() || inputPageOf(dlg)->udpSearchThread())
        out << "input(half)";
    if (dlg.outputPage()->searchThread() && dlg.outputPage()->udpSearchThread())
        out << "output";
    else if (dlg.outputPage()->searchThread() || dlg.outputPage()->udpSearchThread())
        out << "output(half)";
    return out.join(',');
}

// Gives -1 when the user has no such tab, for example "输入管理" for operator 5.
int tabOf(const ConfigDlg &dlg, const QString &caption)
{
    return captions(dlg).indexOf(caption);
}
} // namespace

class TstConfigDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabsByUser_data();
    void tabsByUser();
    void withoutAPageFactory();
    void formAndCorner();
    void onlyTheCurrentPageSearches();
    void exitDuringADeviceSearch();
    void minimumSizeKeepsButtonsReadable();
    void staleDeviceList();
    void closingAsksAboutUnplacedWalls_data();
    void closingAsksAboutUnplacedWalls();
    void fullScreenToggles();
    void authorisation_data();
    void authorisation();
    void authorisationDialog();
    void usersPageRebuildsItsTrees();
    void factoryReset_data();
    void factoryReset();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstConfigDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
    // Done once, before any dialog is built. withoutAPageFactory shows what a dialog looks like
    // when no factory is set: the source pages are empty widgets.
    SourcesConfigPages::install();
}

void TstConfigDlg::init()
{
    // Each case asks for the administrator's password afresh.
    AdministratorCheck::forgetWrongAnswers();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData *uiData = UIData::getInstance();
    uiData->m_currentUserId = 0;
    // Starts above zero on purpose: formAndCorner expects 0 once the dialog is built, which would
    // prove nothing if the level were 0 already.
    uiData->m_accessLevel = 3;
    uiData->m_extraControl = 0;
}

void TstConfigDlg::cleanup()
{
    // The runner is static and so outlives the dialog. The one set in authorisation() refers to
    // that case's local variables, and authorisationDialog needs the real dialog, so the runner is
    // emptied after each case.
    ConfigDlg::setAuthRunner(ConfigDlg::AuthRunner());
    m_notifier.reset();
    m_db.reset();
    // Objects released with deleteLater are destroyed now and not in the middle of the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstConfigDlg::tabsByUser_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("tabs");
    const QStringList all{"设备管理", "输入管理", "输出管理", "场所管理", "摄像头管理",
                          "用户管理", "数据管理", "设备状态", "系统设置", "系统日志"};
    QTest::newRow("administrator") << 0 << all;
    // Without the administrator's login two tabs remain, with the settings before the data page,
    // the reverse of their order in the full list.
    QTest::newRow("no login") << -1 << QStringList{"系统设置", "数据管理"};
    QTest::newRow("operator 5") << 5 << QStringList{"系统设置", "数据管理"};
}

void TstConfigDlg::tabsByUser()
{
    QFETCH(int, user);
    QFETCH(QStringList, tabs);
    UIData::getInstance()->m_currentUserId = user;
    ConfigDlg dlg;
    QCOMPARE(captions(dlg), tabs);
    // The device page exists for user 0 only, so other cases may use devicePage() only as the
    // administrator.
    QCOMPARE(dlg.devicePage() != nullptr, user == 0);
    QVERIFY(dlg.settingsPage() && dlg.dataPage());
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the grandparent
    // of a page and not its parent.
    for (int i = 0; i < dlg.tabWidget()->count(); ++i)
        QCOMPARE(dlg.tabWidget()->widget(i)->parentWidget()->parentWidget(), dlg.tabWidget());
}

// A program without the source pages keeps the tabs, with those pages empty.
void TstConfigDlg::withoutAPageFactory()
{
    // The factory is kept here and put back at the end, because initTestCase installs it only once
    // for all cases.
    ConfigPageFactory *factory = ConfigPageFactory::instance();
    ConfigPageFactory::setInstance(nullptr);
    {
        ConfigDlg dlg;
        QCOMPARE(captions(dlg).size(), 10);
        for (QWidget *page : {dlg.inputPage(), dlg.placePage(), dlg.cameraPage()}) {
            QVERIFY(page);
            // Comparing the meta-objects accepts a plain QWidget only; a cast would let any
            // subclass through as well.
            QCOMPARE(page->metaObject(), &QWidget::staticMetaObject);
            QCOMPARE(page->parentWidget()->parentWidget(), dlg.tabWidget());
        }
        // Walks over the three empty pages and ends on the output page. Handing the search threads
        // around must cope with pages that have none, and the output page must still get its own.
        for (const char *tab : {"输入管理", "场所管理", "摄像头管理", "输出管理"})
            dlg.tabWidget()->setCurrentIndex(tabOf(dlg, tab));
        QVERIFY(dlg.outputPage()->searchThread());
    }
    ConfigPageFactory::setInstance(factory);
}

void TstConfigDlg::formAndCorner()
{
    ConfigDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("系统配置"));
    QCOMPARE(dlg.size(), QSize(1420, 712));
    // Opening resets the service level.
    QCOMPARE(UIData::getInstance()->m_accessLevel, 0);
    // The corner widget is placed by the tab widget, so the buttons checked below are looked up by
    // object name from the dialog.
    QCOMPARE(dlg.tabWidget()->cornerWidget(Qt::TopRightCorner), static_cast<QWidget *>(dlg.cornerWidget()));
    auto *reset = dlg.findChild<QPushButton *>("resetBtn");
    auto *max = dlg.findChild<QPushButton *>("maxBtn");
    auto *exit = dlg.findChild<QPushButton *>("exitBtn");
    QVERIFY(reset && max && exit);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(!reset->isVisible());
    QCOMPARE(max->text(), QStringLiteral("全屏"));
    QCOMPARE(exit->text(), QStringLiteral("退出"));
    // Both buttons must be at least 120 by 32 pixels at the dialog's default size.
    for (QPushButton *b : {max, exit})
        QVERIFY(b->width() >= 120 && b->height() >= 32);
    // Nothing without a place: the exit button closes at once.
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstConfigDlg::onlyTheCurrentPageSearches()
{
    // The visits cover each kind of change: from a searching page to an idle one and back, and
    // straight from the output page to the device page. After each step exactly the current page,
    // or none, may hold threads.
    ConfigDlg dlg;
    QTabWidget *tabs = dlg.tabWidget();
    auto *places = qobject_cast<PlaceManagerWidget *>(dlg.placePage());

    tabs->setCurrentIndex(tabOf(dlg, "输入管理"));
    QCOMPARE(holders(dlg), QString("input"));

    tabs->setCurrentIndex(tabOf(dlg, "用户管理"));
    QCOMPARE(holders(dlg), QString());

    tabs->setCurrentIndex(tabOf(dlg, "输出管理"));
    QCOMPARE(holders(dlg), QString("output"));

    tabs->setCurrentIndex(tabOf(dlg, "设备管理"));
    QCOMPARE(holders(dlg), QString("device"));

    // Building the dialog and visiting other tabs must not reload the places; opening their page
    // does so once. The last check shows that later visits elsewhere leave the count at 1.
    QCOMPARE(places->reloadCount(), 0);
    tabs->setCurrentIndex(tabOf(dlg, "场所管理"));
    QCOMPARE(holders(dlg), QString());
    QCOMPARE(places->reloadCount(), 1);

    tabs->setCurrentIndex(tabOf(dlg, "输入管理"));
    QCOMPARE(holders(dlg), QString("input"));
    tabs->setCurrentIndex(tabOf(dlg, "系统日志"));
    QCOMPARE(holders(dlg), QString());
    QCOMPARE(places->reloadCount(), 1);
}

void TstConfigDlg::exitDuringADeviceSearch()
{
    // Held by pointer, so the case can destroy the dialog itself and then look at what became of
    // the search thread.
    auto dlg = std::make_unique<ConfigDlg>();
    dlg->resize(1366, 740);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->tabWidget()->setCurrentIndex(tabOf(*dlg, "设备管理"));
    DeviceParamSettingWidget *page = dlg->devicePage();
    page->findChild<QPushButton *>("pushButton")->click();
    QVERIFY(page->searchThread()->isRunning());
    // The busy wheel lies over the page, not over the whole application.
    ProgressDialog *busy = page->progressDialog();
    QVERIFY(busy->isVisible());
    QVERIFY(!busy->isWindow());
    QCOMPARE(busy->parentWidget(), static_cast<QWidget *>(page));
    // A modal widget would take the clicks meant for the exit button, so none may be active while
    // the search runs.
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
    auto *exit = dlg->findChild<QPushButton *>("exitBtn");
    // The button's centre is converted to dialog coordinates for two checks: the busy wheel's
    // rectangle does not contain it, and childAt finds the button itself there, so nothing else
    // lies on top.
    const QPoint exitCentre = exit->mapTo(dlg.get(), exit->rect().center());
    QVERIFY(!QRect(busy->mapTo(dlg.get(), QPoint(0, 0)), busy->size()).contains(exitCentre));
    QCOMPARE(dlg->childAt(exitCentre), static_cast<QWidget *>(exit));
    // "退出" answers while the search runs, and leaving stops the search.
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    // A QPointer becomes null by itself when its object is destroyed, so it can still be asked
    // after the dialog and the page are gone.
    QPointer<SearchThread> thread = page->searchThread();
    dlg.reset();
    QVERIFY(thread.isNull());
}

void TstConfigDlg::minimumSizeKeepsButtonsReadable()
{
    ConfigDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Asks for less than the minimum; the dialog must stop at the size computed for the screen it
    // is on.
    dlg.resize(200, 150);
    QCoreApplication::processEvents();
    QCOMPARE(dlg.size(), ConfigDlg::minimumSizeFor(dlg.screen()->availableGeometry().size()));
    // The minimum follows the available screen: 960 by 560 on a large one, but 720 by 540 on 800
    // by 600, where a width of 960 would not fit.
    QCOMPARE(ConfigDlg::minimumSizeFor(QSize(1920, 1080)), QSize(960, 560));
    QCOMPARE(ConfigDlg::minimumSizeFor(QSize(800, 600)), QSize(720, 540));
    for (const char *name : {"maxBtn", "exitBtn"}) {
        auto *b = dlg.findChild<QPushButton *>(name);
        QVERIFY(b->isVisible());
        // The button must hold its caption plus 8 pixels, measured in its own font.
        QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 8);
        // Mapped into the dialog, the whole button must lie inside it; isVisible alone stays true
        // for a widget clipped at the edge.
        QVERIFY(QRect(QPoint(0, 0), dlg.size()).contains(QRect(b->mapTo(&dlg, QPoint(0, 0)), b->size())));
    }
}

void TstConfigDlg::staleDeviceList()
{
    ConfigDlg dlg;
    // A change on the input or the output page marks the status page's list as stale. The flag is
    // cleared by hand between the two signals, so that the second one has to set it again.
    QVERIFY(!dlg.statusPage()->refreshPending());
    emit inputPageOf(dlg)->signalSourceNodeChange();
    QVERIFY(dlg.statusPage()->refreshPending());
    dlg.statusPage()->setRefreshPending(false);
    emit dlg.outputPage()->signalNodeChange();
    QVERIFY(dlg.statusPage()->refreshPending());
}

void TstConfigDlg::closingAsksAboutUnplacedWalls_data()
{
    // In these rows a place_id of 0 means that the wall or matrix belongs to no place. An empty
    // question stands for a dialog that closes without asking.
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("question");
    QTest::newRow("a wall") << QByteArray("INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'w', 0);")
                            << "有屏组未添加到场所里,是否继续?";
    QTest::newRow("a matrix") << QByteArray("INSERT INTO dp_matrix (id, name, place_id) VALUES (2, 'm', 0);")
                              << "有矩阵未添加到场所里,是否继续?";
    QTest::newRow("both") << QByteArray("INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'w', 0);"
                                        "INSERT INTO dp_matrix (id, name, place_id) VALUES (2, 'm', 0);")
                          << "有屏组和矩阵未添加到场所里,是否继续?";
    // Any place_id other than 0 will do here: 3 counts as placed although the row inserts no such
    // place.
    QTest::newRow("all placed") << QByteArray("INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'w', 3);")
                                << QString();
}

void TstConfigDlg::closingAsksAboutUnplacedWalls()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, question);
    QVERIFY(m_db->exec(sql));
    // The question does not depend on a login: it comes with no user and only the two remaining
    // tabs.
    UIData::getInstance()->m_currentUserId = -1;
    ConfigDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (question.isEmpty()) {
        dlg.reject();
        QVERIFY(!dlg.isVisible());
        QVERIFY(m_notifier->boxes.isEmpty());
        return;
    }
    // The answer is queued before the click, since the notifier needs it at the moment the dialog
    // asks. No keeps the window open, which lets the same dialog be closed again below.
    m_notifier->answerNext(Notifier::No);
    QTest::mouseClick(dlg.findChild<QPushButton *>("exitBtn"), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes[0].title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes[0].text, question);
    QCOMPARE(m_notifier->boxes[0].buttons, int(Notifier::Yes | Notifier::No));
    QCOMPARE(m_notifier->boxes[0].defaultButton, int(Notifier::Yes));
    // The window's own close request asks the same.
    m_notifier->answerNext(Notifier::Yes);
    dlg.close();
    QVERIFY(!dlg.isVisible());
    // Two boxes in all, so the close request asked once and not again on its way through the
    // dialog.
    QCOMPARE(m_notifier->boxes.size(), 2);
}

void TstConfigDlg::fullScreenToggles()
{
    UIData::getInstance()->m_currentUserId = -1;
    ConfigDlg dlg;
    dlg.show();
    auto *max = dlg.findChild<QPushButton *>("maxBtn");
    QTest::mouseClick(max, Qt::LeftButton);
    // The flag and the caption change within the click, while the window state may follow later
    // from the window system. That is why isFullScreen is polled and these two are compared at
    // once.
    QCOMPARE(dlg.fullScreenFlag(), 1);
    QCOMPARE(max->text(), QStringLiteral("还原"));
    QTRY_VERIFY(dlg.isFullScreen());
    QTest::mouseClick(max, Qt::LeftButton);
    QCOMPARE(dlg.fullScreenFlag(), 0);
    QCOMPARE(max->text(), QStringLiteral("全屏"));
    QTRY_VERIFY(!dlg.isFullScreen());
}

// Level 5 also switches on the extra control, and level 1 alone reveals the KVM check box. In the
// refused row the runner writes level 1 but returns false, so the stored level must stay 0.
void TstConfigDlg::authorisation_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("storedLevel");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("kvmShown");
    QTest::newRow("level 5") << true << 5 << 5 << 1 << false;
    QTest::newRow("level 1") << true << 1 << 1 << 0 << true;
    QTest::newRow("level 2") << true << 2 << 2 << 0 << false;
    QTest::newRow("refused") << false << 1 << 0 << 0 << false;
}

void TstConfigDlg::authorisation()
{
    QFETCH(bool, accepted);
    QFETCH(int, level);
    QFETCH(int, storedLevel);
    QFETCH(int, extra);
    QFETCH(bool, kvmShown);
    ConfigDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(UIData::getInstance()->m_accessLevel, 0);
    auto *kvm = dlg.devicePage()->findChild<QCheckBox *>("kvmCheckBox");
    QVERIFY(kvm);
    // isVisible needs every ancestor to be visible too. The check works because the device page is
    // the administrator's first tab and the case never changes tabs.
    QVERIFY(!kvm->isVisible());
    QWidget *seenParent = nullptr;
    // Stands in for the modal dialog, notes the parent it was given and answers from the row. The
    // comparisons after the signal rely on the runner having finished by the time emit returns.
    ConfigDlg::setAuthRunner([&](QWidget *parent, int *granted) {
        seenParent = parent;
        *granted = level;
        return accepted;
    });
    // The corner's button asks.
    emit dlg.cornerWidget()->signalBtnClicked();
    QCOMPARE(seenParent, static_cast<QWidget *>(&dlg));
    QCOMPARE(UIData::getInstance()->m_accessLevel, storedLevel);
    QCOMPARE(UIData::getInstance()->m_extraControl, extra);
    QCOMPARE(kvm->isVisible(), kvmShown);
}

void TstConfigDlg::authorisationDialog()
{
    ConfigDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // With no runner set, the same signal opens the real dialog. A failed QCOMPARE in the callback
    // leaves only the lambda, and whether the dialog appeared is checked separately through the
    // returned flag.
    const bool opened = withModal<UserAuthDlg>([&] { emit dlg.cornerWidget()->signalBtnClicked(); },
                                               [&](UserAuthDlg *auth) { QCOMPARE(auth->parentWidget(), &dlg); });
    QVERIFY(opened);
    // Closed without a code: nothing granted.
    QCOMPARE(UIData::getInstance()->m_accessLevel, 0);
    QCOMPARE(UIData::getInstance()->m_extraControl, 0);
}

void TstConfigDlg::usersPageRebuildsItsTrees()
{
    ConfigDlg dlg;
    // Reads the model anew at each call, so it can be compared before and after the tab change.
    // Only nodes of kind Place count; the model holds other nodes too.
    auto placeNames = [&] {
        QStringList names;
        const UserRightsModel &model = dlg.userPage()->rightsModel();
        for (int i = 0; i < model.nodeCount(); ++i) {
            if (model.node(i).kind == UserRightsModel::Place)
                names << model.node(i).name;
        }
        return names;
    };
    QVERIFY(!placeNames().contains("Hall"));
    // Inserted after the dialog was built, so the name can reach the model only if opening the
    // users page reads the database again.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name, sort) VALUES (7, 'Hall', 1);"
                       "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 7);"));
    dlg.tabWidget()->setCurrentIndex(tabOf(dlg, "用户管理"));
    QVERIFY(placeNames().contains("Hall"));
}

void TstConfigDlg::factoryReset_data()
{
    // An empty "typed" means that no text answer is queued. User 0 is never asked for a password,
    // while -1 and 5 are asked once they have said yes.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wiped");
    QTest::newRow("yes, as the administrator") << int(Notifier::Yes) << 0 << QString() << true;
    QTest::newRow("no") << int(Notifier::No) << 0 << QString() << false;
    // From the welcome screen nobody is logged in yet.
    QTest::newRow("yes before login, wrong password") << int(Notifier::Yes) << -1 << "guess" << false;
    QTest::newRow("yes before login, admin's password") << int(Notifier::Yes) << -1 << "root1" << true;
    QTest::newRow("yes as another user, nothing typed") << int(Notifier::Yes) << 5 << QString() << false;
}

void TstConfigDlg::factoryReset()
{
    QFETCH(int, answer);
    QFETCH(int, user);
    QFETCH(QString, typed);
    QFETCH(bool, wiped);
    QString admin;
    // Stores a known password, so that a typed "root1" matches and "guess" does not. The same
    // stored text is compared after the reset.
    QVERIFY(PasswordHash::make(QStringLiteral("root1"), &admin));
    QVERIFY(m_db->exec("UPDATE dp_user SET pwd = ?1 WHERE id = 0", {admin}));
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name, sort) VALUES (7, 'Hall', 1)"));
    UIData::getInstance()->m_currentUserId = user;
    ConfigDlg dlg;
    m_notifier->answerNext(answer);
    if (!typed.isEmpty())
        m_notifier->answerNextText(typed);
    // Called directly, because the reset button is not visible, as formAndCorner checks.
    dlg.onRestoreData();
    QCOMPARE(m_notifier->boxes[0].text, QStringLiteral("此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?"));
    // No is the default here, unlike the closing question, so a hasty Enter does not wipe the
    // data.
    QCOMPARE(m_notifier->boxes[0].defaultButton, int(Notifier::No));
    // One password request when the answer is yes and the user is not 0, otherwise none. For
    // example, yes as user 5 gives 1, and yes as user 0 gives 0.
    QCOMPARE(m_notifier->textRequests.size(), answer == Notifier::Yes && user != 0 ? 1 : 0);
    if (!wiped) {
        // Gives work that was only posted a chance to run, so that a wipe started by mistake would
        // show in the count.
        QCoreApplication::processEvents();
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_place"), QStringLiteral("1"));
        return;
    }
    // The closing message can arrive after onRestoreData has returned, so it is polled; the
    // database is read only once it is there.
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    QCOMPARE(m_notifier->boxes[1].text, QStringLiteral("删除成功, 请重启软件"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place"), QStringLiteral("0"));
    // The administrator's password outlives the reset, so the login stays the same afterwards.
    QCOMPARE(m_db->value("SELECT pwd FROM dp_user WHERE id = 0"), admin);
    QVERIFY(dlg.findChild<QPushButton *>("resetBtn")->isHidden());
}

QTEST_MAIN(TstConfigDlg)
#include "tst_configdlg.moc"
