// Draws the client shell's windows into PNG files, to look at them as an
// operator would: trivane_screenshot_client <folder> <language index>.
// It prepares a throw-away working folder with a few places and a project,
// and serves a test stream (RTSP on 127.0.0.61, so run it inside
// scripts/netns-run) that a window on the place page plays.
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstring>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "app/progressdialog.h"
#include "app/unavailableservices.h"
#include "app/startup.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "db/walltable.h"
#include "client/adduserdlg.h"
#include "client/configdlg.h"
#include "client/initdlg.h"
#include "client/logindlg.h"
#include "client/mainwindow.h"
#include "client/selectlangdlg.h"
#include "client/welcomedlg.h"
#include "overlays/wallbackgrounddlg.h"
#include "overlays/walllayoutframe.h"
#include "panel/page/pagewidget.h"
#include "panel/page/samplepanel.h"
#include "panel/stackpage.h"
#include "sources/sourcesconfigpages.h"
#include "net/devsstatuswidget.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "walleditor/screen.h"

namespace {
void grab(QWidget *w, const QString &file)
{
    w->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    if (!file.isEmpty())
        w->grab().save(file);
}

// What the screen shows, windows of their own included (without a
// compositor, a see-through window shows black there).
void grabScreen(const QString &file)
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

// A message as the program's notifier shows it.
void grabMessage(const QString &title, const QString &text, const QString &file)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    grab(&box, file);
}

// Lets the event loop run: streams connect and their pictures arrive.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // The programs' look, as their start-up gives it.
    AppStyle::install();
    StackPage::installAsPageHost();
    SourcesConfigPages::install();
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int language = QString::fromLatin1(argv[2]).toInt();
    TestDatabase db;
    for (const char *f : {"language_cn.qm", "language_en.qm", "language_zh_tw.qm", "language_ru.qm"})
        db.dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + QString::fromLatin1(f));
    for (int n = 1; n <= 6; ++n)
        db.dir().copyRunFile(QStringLiteral("Resources/data/assets/img/room_%1.png").arg(n));
    // Place 4's name is wider than its tile.
    db.exec("INSERT INTO dp_place (id, name, sort) VALUES (1, '一号会议室', 1), (2, 'Control room', 2),"
            "(3, '大厅', 3), (4, 'Lobby of the north building, second floor', 4), (5, '五楼', 5),"
            "(6, 'Hall B', 6);"
            "INSERT INTO dp_user_place (user_id, place_id) VALUES (0,1),(0,2),(0,3),(0,4),(0,5),(0,6);");
    // Two splicing walls and a matrix of place 1, whose pages are drawn.
    for (int id : {1, 2}) {
        SQLiteDB::WallInfo wall;
        std::memset(&wall, 0, sizeof wall);
        wall.id = id;
        SQLiteDB::setField(wall.name, id == 1 ? QByteArray("大屏一") : QByteArray("Wall 2"));
        wall.sort = id;
        wall.place_id = 1;
        wall.rows = 2;
        wall.cols = 3;
        wall.unitw = 1920;
        wall.unith = 1080;
        wall.ledw = 3 * 1920;
        wall.ledh = 2 * 1080;
        wall.hz = 60;
        wall.node_type = 53;
        wall.protocol = 1;
        SQLiteDB::WallTable().insertOne(&wall);
    }
    db.exec("INSERT INTO dp_user_wall (user_id, wall_id) VALUES (0, 1), (0, 2);"
            "INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) "
            "VALUES (3, 'Matrix 3', 0, 1, 2, 2, 0, 0);"
            "INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (0, 3);");
    // Sources of place 1 for the second page's source tab.
    db.exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s1', '会议室电脑', '127.0.0.21', 1, 1),"
            "('s2', 'Camera 2', '127.0.0.22', 5, 2), ('s3', '摄像机三', '127.0.0.23', 5, 3),"
            "('s4', 'Laptop', '127.0.0.24', 1, 4), ('s5', 'Document camera', '127.0.0.25', 5, 5);"
            "INSERT INTO dp_place_source (place_id, source_id) VALUES (1,'s1'),(1,'s2'),(1,'s3'),(1,'s4'),(1,'s5');"
            "INSERT INTO dp_user_source (user_id, source_id) VALUES (0,'s1'),(0,'s2'),(0,'s3'),(0,'s4'),(0,'s5');");
    // A live test stream for a window of the first wall.
    FakeRtspServer stream(QHostAddress(QStringLiteral("127.0.0.61")), 8554);
    const bool streaming = stream.start();
    stream.setColour(QColor(QStringLiteral("#d9822b")));
    const QString url = stream.url(QStringLiteral("live"));
    db.exec("INSERT INTO dp_source (id, name, ip, type, sort, media_url, sub_media_url, width, height, sub_width, "
            "sub_height, fps) VALUES ('s6', '测试码流', '127.0.0.61', 5, 6, ?1, ?1, 320, 180, 320, 180, 25)",
            {url});
    db.exec("INSERT INTO dp_place_source (place_id, source_id) VALUES (1, 's6');"
            "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 's6');");
    RecordingNotifier notifier;
    notifier.install();
    GlobalData *global = GlobalData::getInstance();
    global->initScreenInfo();
    global->initFonts();
    // The version the settings page shows, read as start-up reads it.
    const QString versionFile = QStringLiteral("Resources/assets/etc/version.txt");
    db.dir().copyRunFile(versionFile);
    global->m_softVersion = readSoftwareVersion(db.dir().filePath(versionFile));
    UIData *ui = UIData::getInstance();
    ui->setLanguage(language);
    ui->m_currentUserId = 0;
    const QString folder = global->getProjectConfigPath();
    // The sample project the build wrote into the run folder.
    for (const char *f : {"sample.projectui", "main.json", "second.json", "scenes.json", "popup.json"})
        db.dir().copyRunFile(QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromLatin1(f));
    for (const QString &picture : SamplePanel::pictures())
        db.dir().copyRunFile(QDir::cleanPath(folder) + QLatin1Char('/') + picture);
    const QString suffix = QStringLiteral("_%1.png").arg(language);

    SelectLangDlg lang;
    grab(&lang, out + "/selectlang" + suffix);
    InitDlg init(db.dir().path(), db.dir().path());
    grab(&init, out + "/init" + suffix);
    WelcomeDlg welcome;
    welcome.checkTimer()->stop();
    grab(&welcome, out + "/welcome" + suffix);
    {
        // The login waiting for a node's database (which trickles in), with
        // its cancel, and just after the cancel.
        const QHostAddress nodeAddress(QStringLiteral("127.0.0.62"));
        FakeManagementNode node;
        node.listen(nodeAddress);
        node.listenFiles(nodeAddress);
        node.setDbVersion(QStringLiteral("999999"));
        node.setDatabase(QByteArray(1 << 20, 'x'));
        node.setFileTrickle(20);
        ui->m_managerIp = nodeAddress.toString();
        LoginDlg login;
        login.show();
        if (login.startNodeDataSync()) {
            grab(&login, out + "/login_busy" + suffix);
            login.busyDialog()->cancelButton()->click();
            login.grab().save(out + "/login_cancelling" + suffix);
            QElapsedTimer clock;
            clock.start();
            while (login.isVisible() && clock.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ui->m_managerIp.clear();
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        ConfigDlg config;
        config.resize(1366, 740);
        grab(&config, out + "/config" + suffix);
        config.tabWidget()->setCurrentIndex(2);
        grab(&config, out + "/config_output" + suffix);
    }
    ui->m_currentUserId = -1;
    {
        ConfigDlg config;
        config.resize(1366, 740);
        grab(&config, out + "/config_user" + suffix);
    }
    ui->m_currentUserId = 0;
    MainWindow window;
    window.resize(1600, 900);
    grab(&window, out + "/mainwindow" + suffix);
    StackPage pages;
    QVector<PageInfo> list = window.pageList();
    pages.loadPages(1, list);
    pages.resize(1600, 900);
    grab(&pages, out + "/stackpage" + suffix);
    // The same page with a window of the first wall playing the test stream.
    SourceInfo live;
    if (streaming && SQLiteDB::SourceTable().getOne("s6", &live) == 0) {
        for (Screen *wall : pages.findChildren<Screen *>()) {
            if (wall->isVisible() && wall->m_wallID == 1) {
                wall->openWindowInRect(&live, QRect(0, 0, 2 * 1920, 1080), nullptr, 0);
                break;
            }
        }
        settle(6000);
        grab(&pages, out + "/stackpage_live" + suffix);
    }
    pages.slotSwitchPage(QStringLiteral("second.json"));
    for (PageWidget *page : pages.pageList())
        page->setVisible(page->pageFileName() == QLatin1String("second.json"));
    grab(&pages, out + "/stackpage_second" + suffix);
    // The main page's background editor with a picture chosen: the wall shows
    // it behind the editor. Cleared and closed again afterwards.
    global->m_userDataDir = db.dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QImage picture(1920, 540, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 540);
        sky.setColorAt(0, QColor(QStringLiteral("#1f4e79")));
        sky.setColorAt(1, QColor(QStringLiteral("#9dc3e6")));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(QStringLiteral("#385723")));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(-200, 380, 1400, 400));
        painter.drawEllipse(QRect(900, 420, 1300, 360));
    }
    const QString chosen = db.dir().filePath(QStringLiteral("background.png"));
    picture.save(chosen, "PNG");
    for (PageWidget *page : pages.pageList())
        page->setVisible(page->pageFileName() == QLatin1String("main.json"));
    for (PageWidget *page : pages.pageList()) {
        if (page->pageFileName() != QLatin1String("main.json"))
            continue;
        page->slotOnBackgroundImageButtonClick();
        if (WallLayoutFrame *frame = page->wallLayoutFrame()) {
            notifier.answerNextFile(chosen);
            frame->editor()->findChild<QPushButton *>(QStringLiteral("chooseBtn"))->click();
            // The frame is a window of its own over the page: drawn into the
            // page's picture where it stands.
            grab(frame, QString());
            QPixmap shot = pages.grab();
            {
                QPainter painter(&shot);
                QWidget *editor = frame->editor();
                painter.drawPixmap(pages.mapFromGlobal(editor->mapToGlobal(QPoint(0, 0))), editor->grab());
            }
            shot.save(out + "/stackpage_background" + suffix);
            frame->editor()->findChild<QPushButton *>(QStringLiteral("clearBtn"))->click();
            page->slotOnWallBackgroundDlgClose();
        }
    }
    // The same dialog as the wall management opens it, for the first wall.
    {
        WallBackgroundDlg background;
        background.setData(1, 1, QString());
        grab(&background, out + "/wallbackground" + suffix);
    }
    // The main page's pop-up, opened by its button.
    for (PageWidget *page : pages.pageList())
        page->setVisible(page->pageFileName() == QLatin1String("main.json"));
    for (PageWidget *page : pages.pageList()) {
        if (auto *more = page->findChild<QAbstractButton *>(QStringLiteral("toPopup")))
            more->click();
    }
    grab(&pages, out + "/stackpage_popup" + suffix);
    // The scene editor over the scene page, as the screen shows it.
    pages.slotSwitchPage(QStringLiteral("scenes.json"));
    for (PageWidget *page : pages.pageList())
        page->setVisible(page->pageFileName() == QLatin1String("scenes.json"));
    for (PageWidget *page : pages.pageList()) {
        if (page->isVisible())
            page->slotOnSceneSaveButtonClick();
    }
    grabScreen(out + "/scene_editor_screen" + suffix);
    pages.hide();

    // The device status page, with an encoder that answers the search but
    // not the monitor and a protocol from each input.
    {
        db.exec("INSERT INTO dp_output_id (id, ip, name) VALUES (1, '127.0.0.31', 'Decoder 1');");
        FakeDevice::Options options;
        options.multicast = false;
        options.broadcast = false;
        FakeDevice alive(QHostAddress(QStringLiteral("127.0.0.21")));
        alive.start(options, nullptr);
        FakeJsonDevice first(QHostAddress(QStringLiteral("127.0.0.21")), 6004);
        FakeJsonDevice second(QHostAddress(QStringLiteral("127.0.0.24")), 6004);
        first.setReplies({{QStringLiteral("getprotocol"), QByteArray(R"({"cmd":"getprotocol","protocol":0})")}});
        second.setReplies({{QStringLiteral("getprotocol"), QByteArray(R"({"cmd":"getprotocol","protocol":2})")}});
        first.start();
        second.start();
        ConfigDlg config;
        config.resize(1366, 740);
        config.tabWidget()->setCurrentWidget(config.statusPage());
        config.show();
        // The first search cycle ends after four quiet seconds.
        settle(6000);
        grab(&config, out + "/config_status" + suffix);
    }
    // The add-user dialog, and the two messages it and the start-up show.
    {
        QList<SQLiteDB::UserInfo> users;
        AddUserDlg add(&users);
        grab(&add, out + "/adduser" + suffix);
        grabMessage(AddUserDlg::tr("提示"), AddUserDlg::tr("密码最多16个字符，多出的字符已去掉!"),
                    out + "/adduser_cut" + suffix);
        UnavailableServices::Entry control{UnavailableServices::ExternalControl, true, 6104,
                                           QAbstractSocket::AddressInUseError, QString()};
        UnavailableServices::Entry log{UnavailableServices::LogForwarding, false, 8863,
                                       QAbstractSocket::AddressInUseError, QString()};
        grabMessage(UnavailableServices::tr("提示"), UnavailableServices::message({control, log}),
                    out + "/ports_taken" + suffix);
    }
    return 0;
}
