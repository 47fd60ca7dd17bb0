#include <QtTest>

#include <cstring>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <QDesktopServices>
#include <QDir>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "db/uidata.h"
#include "app/mytreewidget.h"
#include "app/progressdialog.h"
#include "db/tempsourcetable.h"
#include "sources/cameraworkbookimport.h"
#include "sources/ipcmanagerwidget.h"
#include "sources/ipcuserdlg.h"
#include "sources/onvifauthinfo.h"
#include "sources/onvifclient.h"
#include "scenes/sourceplandlg.h"
#include "sources/onvifdevinfo.h"
#include "sources/sourcedialogopeners.h"
#include "sources/sourcegrouptreeview.h"
#include "sources/sourceinfodlg.h"
#include "video/addrtspdlg.h"
#include "video/streammodedlg.h"
#include "tests/support/fakeonvifcamera.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "tests/support/workbookfiles.h"

using W = IPCManagerWidget;

namespace {

template <std::size_t N> void put(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(std::size_t(text.size()), N - 1));
}

template <std::size_t N> QByteArray text(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}

DataSSV_Source_DevInfo camera(const QByteArray &id, const QByteArray &ip, const QByteArray &main, int type = 5)
{
    DataSSV_Source_DevInfo r;
    std::memset(&r, 0, sizeof r);
    put(r.id, id);
    put(r.ip, ip);
    put(r.media_url, main);
    r.type = uint16_t(type);
    return r;
}

QByteArray devInfo(const QByteArray &ip, const QByteArray &service, const QByteArray &id)
{
    OnvifDevInfo d;
    std::memset(&d, 0, sizeof d);
    put(d.ip, ip);
    put(d.serviceAddress, service);
    put(d.id, id);
    return QByteArray(reinterpret_cast<const char *>(&d), int(sizeof d));
}

QByteArray authInfo(const QByteArray &id, const QByteArray &ip, const QByteArray &main, int width)
{
    OnvifAuthInfo a;
    std::memset(&a, 0, sizeof a);
    put(a.id, id);
    put(a.ip, ip);
    put(a.mainUri, main);
    put(a.subUri, "rtsp://" + ip + "/sub");
    put(a.user, "admin");
    put(a.password, "secret");
    a.video = OnvifVideoParam{width, 1080, 640, 360, 25.0f, 0, 0, 8};
    return QByteArray(reinterpret_cast<const char *>(&a), int(sizeof a));
}

RespMsg reply(int type, const QByteArray &data)
{
    RespMsg m;
    m.type = type;
    m.data = data;
    return m;
}

QStringList repeated(const QString &text, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << text;
    return out;
}

// A camera row ready to become a source.
DataSSV_Source_DevInfo fullCamera(const QByteArray &id, const QByteArray &ip, const QByteArray &main,
                                  const QByteArray &name = QByteArray())
{
    DataSSV_Source_DevInfo r = camera(id, ip, main);
    put(r.name, name);
    r.width = 1920;
    r.height = 1080;
    r.sub_width = 640;
    r.sub_height = 360;
    r.fps = 25;
    return r;
}

// Records the addresses handed to the desktop's URL handler.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

OnvifClient::Settings fastSettings()
{
    OnvifClient::Settings s;
    s.backend.requestMs = 1500;
    s.backend.discoveryMs = 300;
    s.backend.discoveryAddress = QHostAddress(QStringLiteral("127.0.0.1"));
    s.backend.discoveryPort = 39702;
    s.open.deadlineMs = 3000;
    return s;
}

} // namespace

class TstIPCManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void scratchRows();
    void probeReplies();
    void searchAcrossVeth();
    void emptySearch();
    void batchAuthentication();
    void authResults();
    void streamsNotOpenedAreNamed();
    void refusedAndUnansweredRequests();
    void passwordDialog();
    void manualEntry_data();
    void manualEntry();
    void changesSurviveARestart();
    void headerAndCells();
    void tree();
    void pollingSourceEditor();
    void addCameras();
    void addCamerasRefused_data();
    void addCamerasRefused();
    void addCamerasIntoTheSourcesGroup();
    void importWorkbook();
    void importOverTheLimit();
    void importStopsAtTheFaultyCell_data();
    void importStopsAtTheFaultyCell();
    void importAsksForTheFile_data();
    void importAsksForTheFile();
    void viewTemplate();

private:
    QTreeWidgetItem *topItem() const
    {
        return m_page->findChild<MyTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItem(0);
    }
    QString writeCameraList(const QString &name, const QList<QVariantList> &rows);
    void makePage(const OnvifClient::Settings &settings = fastSettings());
    QTableWidget *table() const { return m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    QString cell(int row, int col) const { return table()->item(row, col)->text(); }
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }
    QStringList column(int col) const;
    void tickAll();
    bool setPasswords(const QString &user, const QString &password);
    QList<DataSSV_Source_DevInfo> scratch() const;
    // Shown over the page (which the tests need not show themselves).
    bool busy() const { return !m_page->progressDialog()->isHidden(); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<OnvifClient> m_client;
    std::unique_ptr<W> m_page;
    QList<QObject *> m_fakes;
};

void TstIPCManagerWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstIPCManagerWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    GlobalData::getInstance()->m_localCommIp.clear();
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstIPCManagerWidget::cleanup()
{
    m_page.reset();
    m_client.reset();
    qDeleteAll(m_fakes);
    m_fakes.clear();
    QCoreApplication::processEvents();
    m_notifier.reset();
    m_db.reset();
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstIPCManagerWidget::makePage(const OnvifClient::Settings &settings)
{
    m_page.reset();
    if (!m_client)
        m_client.reset(new OnvifClient(settings));
    m_page.reset(new W(nullptr, m_client.get()));
}

QStringList TstIPCManagerWidget::column(int col) const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out << cell(row, col);
    return out;
}

void TstIPCManagerWidget::tickAll()
{
    for (int row = 0; row < table()->rowCount(); ++row)
        table()->item(row, W::ColCheck)->setCheckState(Qt::Checked);
}

bool TstIPCManagerWidget::setPasswords(const QString &user, const QString &password)
{
    return withModal<IpcUserDlg>([this] { button("passwordButton")->click(); },
                                 [&](IpcUserDlg *dlg) {
                                     dlg->findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText(user);
                                     dlg->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
                                     dlg->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
                                 });
}

QList<DataSSV_Source_DevInfo> TstIPCManagerWidget::scratch() const
{
    QList<DataSSV_Source_DevInfo> list;
    SQLiteDB::TempSourceTable().getAll(list);
    return list;
}

void TstIPCManagerWidget::form()
{
    makePage();
    W &w = *m_page;
    QCOMPARE(w.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(w.size(), QSize(1340, 674));
    const struct
    {
        const char *name;
        const char *caption;
        QSize size;
    } buttons[] = {{"searchButton", "搜索", {90, 38}},           {"clearButton", "清空", {90, 38}},
                   {"deleteButton", "删除", {90, 38}},           {"passwordButton", "批量密码", {120, 38}},
                   {"authButton", "批量认证", {120, 38}},        {"addRtspButton", "添加rtsp/rtmp", {120, 38}},
                   {"importButton", "批量导入", {120, 38}},      {"templateButton", "查看表格模板", {120, 38}},
                   {"addButton", "添加", {90, 38}},              {"addGroupButton", "添加分组", {120, 38}},
                   {"treeDeleteButton", "删除", {120, 38}},      {"upButton", "上移", {120, 38}},
                   {"downButton", "下移", {120, 38}},            {"renameButton", "重命名", {120, 38}},
                   {"propertyButton", "属性", {120, 38}},        {"modeButton", "模式", {120, 38}},
                   {"planButton", "添加轮询信号", {120, 38}}};
    for (const auto &b : buttons) {
        QPushButton *pb = button(b.name);
        QVERIFY2(pb, b.name);
        QCOMPARE(pb->text(), QString::fromUtf8(b.caption));
        QCOMPARE(pb->minimumSize(), b.size);
    }
    w.show();
    QVERIFY(button("templateButton")->isHidden());
    QVERIFY(button("planButton")->isEnabled());
    QVERIFY(button("addButton")->isEnabled());
    QVERIFY(button("importButton")->isEnabled());

    QTableWidget *t = table();
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "序号", "IP", "用户名", "密码", "地址", "名称", "主码流分辨率", "子码流分辨率"}));
    const QList<QPair<int, int>> widths{{1, 50}, {2, 120}, {3, 80}, {4, 80}, {6, 130}, {7, 90}};
    for (const auto &cw : widths)
        QCOMPARE(t->columnWidth(cw.first), cw.second);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->verticalHeader()->defaultSectionSize(), 22);
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(t->minimumWidth(), 200);
    QVERIFY(t->showGrid());

    auto *tree = m_page->findChild<MyTreeWidget *>(QStringLiteral("treeWidget"));
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("信号列表"));
    QVERIFY(!tree->dragEnabled());
    QCOMPARE(w.adminUserId(), SourceGroupTreeController::lookUpUserId("admin"));
    QCOMPARE(w.searchTimer()->interval(), 14000);
    QVERIFY(!w.searchTimer()->isActive());
}

void TstIPCManagerWidget::scratchRows()
{
    SQLiteDB::TempSourceTable scratchTable;
    const QList<DataSSV_Source_DevInfo> stored{
        camera("cam", "10.0.0.5", "rtsp://admin:p%40ss@10.0.0.5/main"), camera("dec", "10.0.0.6", "rtsp://10.0.0.6/x", 2),
        camera("enc", "10.0.0.7", "", 1), camera("four", "10.0.0.8", "rtsp://u_1:w2@10.0.0.8/x", 4)};
    for (const DataSSV_Source_DevInfo &r : stored)
        QCOMPARE(scratchTable.add(&r), 0);
    makePage();
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.5", "10.0.0.7", "10.0.0.8"}));
    QCOMPARE(column(W::ColNumber), (QStringList{"1", "2", "3"}));
    // Credentials from the address, the password never in clear.
    QCOMPARE(column(W::ColUser), (QStringList{"admin", "", "u_1"}));
    QCOMPARE(column(W::ColPassword), (QStringList{"******", "", "******"}));
    QCOMPARE(m_page->rowPassword(0), QStringLiteral("p@ss"));
    QCOMPARE(column(W::ColAddress), (QStringList{"rtsp://admin:***@10.0.0.5/main", "", "rtsp://u_1:***@10.0.0.8/x"}));
    // Defaults where an address is given.
    QCOMPARE(column(W::ColMainSize), (QStringList{"1920x1080", "0x0", "1920x1080"}));
    QCOMPARE(int(m_page->rowData(0).record.fps), 25);
    QCOMPARE(m_page->rowData(2).id, QStringLiteral("four"));
    QCOMPARE(m_page->rowData(2).type, 4);
    QCOMPARE(table()->item(0, W::ColCheck)->checkState(), Qt::Unchecked);
}

void TstIPCManagerWidget::probeReplies()
{
    makePage();
    QByteArray data = devInfo("10.0.0.5", "http://10.0.0.5/onvif/device_service", "urn:uuid:a")
                      + devInfo("10.0.0.6", "http://10.0.0.6:8080/onvif/device_service", "urn:uuid:b");
    data += QByteArray(1000 - data.size(), 'x'); // 232 trailing bytes: no third row
    m_page->onSearchBtnClicked();
    QVERIFY(busy());
    QVERIFY(m_page->searchTimer()->isActive());
    m_page->slotRespMsg(0, reply(OnvifClient::LanProbe, data));
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.5", "10.0.0.6"}));
    QCOMPARE(column(W::ColAddress),
             (QStringList{"http://10.0.0.5/onvif/device_service", "http://10.0.0.6:8080/onvif/device_service"}));
    QCOMPARE(m_page->rowData(1).id, QStringLiteral("urn:uuid:b"));
    QCOMPARE(m_page->rowData(1).type, 5);
    QCOMPARE(m_page->rowData(1).record.audio_sample_rate, 48000u);
    QVERIFY(!busy());
    QVERIFY(!m_page->searchTimer()->isActive());
    QCOMPARE(scratch().size(), 2);

    // A failed probe makes no rows but still ends the wait.
    m_page->onSearchBtnClicked();
    QCOMPARE(table()->rowCount(), 0);
    m_page->slotRespMsg(1, reply(OnvifClient::LanProbe, data));
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!busy());
    QVERIFY(scratch().isEmpty());

    // One found camera on its own.
    m_page->slotRespMsg(0, reply(OnvifClient::FoundOne, devInfo("10.0.0.9", "http://10.0.0.9/", "urn:uuid:c")));
    m_page->slotRespMsg(0, reply(OnvifClient::FoundOne, QByteArray(383, 'x')));
    QCOMPARE(column(W::ColIp), QStringList{"10.0.0.9"});
}

void TstIPCManagerWidget::searchAcrossVeth()
{
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    GlobalData::getInstance()->m_localCommIp = peer.localAddress().toString();
    FakeOnvifCamera responder(peer.peerAddress());
    bool started = false;
    QVERIFY2(peer.runInPeer(
                 [&] {
                     started = responder.startDiscovery({{QStringLiteral("urn:uuid:cam-1"), QString()}},
                                                        QNetworkInterface::interfaceFromName(peer.peerInterface()),
                                                        &why);
                 },
                 &why),
             qPrintable(why));
    QVERIFY2(started, qPrintable(why));
    m_client.reset(new OnvifClient); // the real group, port and three seconds
    makePage();
    QSignalSpy replies(m_client.get(), &OnvifClient::signalRespMsg);
    button("searchButton")->click();
    QVERIFY(busy());
    // A second search while the first probe runs makes no second probe.
    button("searchButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 1, 8000);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).at(1).value<RespMsg>().type, int(OnvifClient::LanProbe));
    QCOMPARE(responder.probesSeen, 1);
    QCOMPARE(cell(0, W::ColIp), peer.peerAddress().toString());
    QCOMPARE(cell(0, W::ColAddress), responder.serviceUrl());
    QCOMPARE(m_page->rowData(0).type, 5);
    QCOMPARE(m_page->rowData(0).id, QStringLiteral("urn:uuid:cam-1"));
    QVERIFY(!busy());
}

void TstIPCManagerWidget::emptySearch()
{
    const DataSSV_Source_DevInfo old = camera("old", "10.0.0.5", "rtsp://10.0.0.5/x");
    QCOMPARE(SQLiteDB::TempSourceTable().add(&old), 0);
    makePage();
    QCOMPARE(table()->rowCount(), 1);
    QSignalSpy replies(m_client.get(), &OnvifClient::signalRespMsg);
    button("searchButton")->click();
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(busy());
    QVERIFY(replies.wait(5000));
    QCOMPARE(replies.at(0).at(0).toInt(), 0);
    QCOMPARE(replies.at(0).at(1).value<RespMsg>().data.size(), 0);
    QVERIFY(!busy());
    QVERIFY(!m_page->searchTimer()->isActive());
    QVERIFY(scratch().isEmpty());
}

void TstIPCManagerWidget::batchAuthentication()
{
    LogCapture log;
    QList<FakeOnvifCamera *> cams;
    SQLiteDB::TempSourceTable scratchTable;
    for (int i = 0; i < 3; ++i) {
        const QString ip = QStringLiteral("127.0.0.%1").arg(11 + i);
        auto *cam = new FakeOnvifCamera(QHostAddress(ip));
        cam->setCredentials(QStringLiteral("admin"), i == 1 ? QStringLiteral("other") : QStringLiteral("secret"));
        QVERIFY(cam->start());
        auto *server = new FakeRtspServer(QHostAddress(ip), 8554);
        QVERIFY(server->start());
        m_fakes << cam << server;
        cam->setProfiles({{QStringLiteral("main"), 2560 + i, 1440, 25, QString(), 0, server->url(QStringLiteral("main"))},
                          {QStringLiteral("sub"), 704, 576, 12.5, QString(), 0, server->url(QStringLiteral("sub"))}});
        cams << cam;
        const DataSSV_Source_DevInfo r = camera("urn:uuid:c" + QByteArray::number(11 + i), ip.toLatin1(),
                                                cam->serviceUrl().toLatin1());
        QCOMPARE(scratchTable.add(&r), 0);
    }
    makePage();
    // The first camera twice: asked once.
    m_page->addCameraRow(camera("urn:uuid:c11", "127.0.0.11", "http://127.0.0.11/onvif/device_service"));
    tickAll();
    QVERIFY(setPasswords(QStringLiteral("admin"), QStringLiteral("secret")));
    QCOMPARE(column(W::ColPassword), repeated(QStringLiteral("******"), 4));
    button("authButton")->click();
    QVERIFY(busy());
    QCOMPARE(m_page->batchTimer()->interval(), 3 * m_client->perCameraBoundMs());
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 20000);
    QVERIFY(!m_page->batchTimer()->isActive());

    auto colour = [this](int row) { return table()->item(row, W::ColName)->background().color(); };
    QCOMPARE(colour(0), QColor(Qt::green));
    QCOMPARE(colour(1), QColor(Qt::red));
    QCOMPARE(colour(2), QColor(Qt::green));
    QCOMPARE(table()->item(3, W::ColName)->background().style(), Qt::NoBrush);
    QCOMPARE(cams[0]->count(QStringLiteral("GetSystemDateAndTime")), 1);
    QCOMPARE(column(W::ColAddress),
             (QStringList{"rtsp://admin:***@127.0.0.11:8554/main", "http://127.0.0.12:80/onvif/device_service",
                          "rtsp://admin:***@127.0.0.13:8554/main", "http://127.0.0.11/onvif/device_service"}));
    QCOMPARE(column(W::ColMainSize), (QStringList{"2560x1440", "1920x1080", "2562x1440", "1920x1080"}));
    QCOMPARE(column(W::ColSubSize), (QStringList{"704x576", "0x0", "704x576", "0x0"}));
    QCOMPARE(column(W::ColUser), repeated(QStringLiteral("admin"), 4));
    QCOMPARE(text(m_page->rowData(0).record.media_url), QByteArray("rtsp://admin:secret@127.0.0.11:8554/main"));
    QCOMPARE(text(m_page->rowData(0).record.sub_media_url), QByteArray("rtsp://admin:secret@127.0.0.11:8554/sub"));
    // The failed camera keeps its record.
    QCOMPARE(text(m_page->rowData(1).record.media_url), QByteArray("http://127.0.0.12:80/onvif/device_service"));
    for (FakeOnvifCamera *cam : cams) {
        for (const FakeOnvifCamera::Call &call : cam->calls) {
            QVERIFY(!call.body.contains("secret"));
            if (call.operation != QLatin1String("GetSystemDateAndTime"))
                QCOMPARE(call.digestValid, cam != cams[1]);
        }
    }

    // The batch's end stored what it found.
    const QList<DataSSV_Source_DevInfo> stored = scratch();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(text(stored.at(2).media_url), QByteArray("rtsp://admin:secret@127.0.0.13:8554/main"));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

void TstIPCManagerWidget::authResults()
{
    makePage();
    m_page->addCameraRow(camera("a", "10.0.0.5", "http://10.0.0.5/"));
    m_page->addCameraRow(camera("b", "10.0.0.6", "http://10.0.0.6/"));
    auto recordBytes = [this](int row) {
        const DataSSV_Source_DevInfo r = m_page->rowData(row).record;
        return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
    };
    const QByteArray before = recordBytes(1);

    // Short, unknown or failed: nothing changes but the failed row's colour.
    m_page->slotRespMsg(0, reply(OnvifClient::AuthResult, authInfo("a", "10.0.0.5", "rtsp://10.0.0.5/m", 1280).left(1523)));
    m_page->slotRespMsg(0, reply(OnvifClient::AuthResult, authInfo("gone", "10.0.0.7", "rtsp://10.0.0.7/m", 1280)));
    QCOMPARE(column(W::ColAddress), (QStringList{"http://10.0.0.5/", "http://10.0.0.6/"}));
    m_page->slotRespMsg(1, reply(OnvifClient::AuthResult, authInfo("b", "10.0.0.6", "rtsp://10.0.0.6/m", 1280)));
    QCOMPARE(table()->item(1, W::ColIp)->background().color(), QColor(Qt::red));
    QCOMPARE(recordBytes(1), before);
    QVERIFY(table()->item(1, W::ColIp)->toolTip().isEmpty());
    // The user and password were taken, the stream failed: red as well, and
    // told as what it is.
    m_page->slotRespMsg(OnvifClient::AuthStreamNotOpened,
                        reply(OnvifClient::AuthResult, authInfo("b", "10.0.0.6", "rtsp://10.0.0.6/m", 1280)));
    QCOMPARE(table()->item(1, W::ColIp)->background().color(), QColor(Qt::red));
    QCOMPARE(table()->item(1, W::ColIp)->toolTip(), QStringLiteral("码流无法打开"));
    QCOMPARE(recordBytes(1), before);
    QVERIFY(m_notifier->texts().isEmpty());
    m_page->slotRespMsg(0, reply(OnvifClient::AuthFinished, QByteArray()));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"以下摄像机接受了用户名和密码,但码流无法打开:\n10.0.0.6"});

    // An address that would not fit with its credentials is never cut.
    m_page->slotRespMsg(0, reply(OnvifClient::AuthResult,
                                 authInfo("a", "10.0.0.5", "rtsp://10.0.0.5/" + QByteArray(100, 'p'), 1280)));
    QCOMPARE(table()->item(0, W::ColIp)->background().color(), QColor(Qt::red));
    QCOMPARE(text(m_page->rowData(0).record.media_url), QByteArray("http://10.0.0.5/"));

    m_page->slotRespMsg(0, reply(OnvifClient::AuthResult, authInfo("a", "10.0.0.5", "rtsp://10.0.0.5/m", 1280)));
    QCOMPARE(table()->item(0, W::ColIp)->background().color(), QColor(Qt::green));
    QVERIFY(table()->item(0, W::ColIp)->toolTip().isEmpty());
    QCOMPARE(cell(0, W::ColAddress), QStringLiteral("rtsp://admin:***@10.0.0.5/m"));
    QCOMPARE(cell(0, W::ColMainSize), QStringLiteral("1280x1080"));
    QCOMPARE(text(m_page->rowData(0).record.name), QByteArray());

    // A block of results gets the further defaults.
    m_page->slotRespMsg(0, reply(OnvifClient::Authenticate, authInfo("b", "10.0.0.6", "rtsp://10.0.0.6/m", 0)
                                                                + QByteArray(100, 'x')));
    QCOMPARE(cell(1, W::ColMainSize), QStringLiteral("1920x1080"));
    QCOMPARE(text(m_page->rowData(1).record.name), QByteArray("RTSP:10.0.0.6"));
    QCOMPARE(text(m_page->rowData(1).record.m_multicast_ip), QByteArray("238.250.0.6"));
    QCOMPARE(m_page->rowData(1).record.audio_frame_cnt, 320u);
}

void TstIPCManagerWidget::streamsNotOpenedAreNamed()
{
    makePage();
    for (int i = 0; i < 12; ++i) {
        const QByteArray ip = "10.0.1." + QByteArray::number(i + 1);
        m_page->addCameraRow(camera("s" + QByteArray::number(i), ip, "http://" + ip + "/"));
    }
    for (int i = 0; i < 12; ++i) {
        const QByteArray ip = "10.0.1." + QByteArray::number(i + 1);
        const QByteArray result = authInfo("s" + QByteArray::number(i), ip, "rtsp://" + ip + "/m", 1280);
        m_page->slotRespMsg(OnvifClient::AuthStreamNotOpened, reply(OnvifClient::AuthResult, result));
    }
    m_page->slotRespMsg(0, reply(OnvifClient::AuthFinished, QByteArray()));
    QTRY_COMPARE(m_notifier->texts().size(), 1);
    QCOMPARE(m_notifier->texts().first(),
             QStringLiteral("以下摄像机接受了用户名和密码,但码流无法打开:\n10.0.1.1, 10.0.1.2, 10.0.1.3, 10.0.1.4, "
                            "10.0.1.5, 10.0.1.6, 10.0.1.7, 10.0.1.8, 10.0.1.9, 10.0.1.10, …"));
    // Told once: the next batch's end has nothing to tell (the boxes come in
    // order; the one after it is the next box).
    m_page->slotRespMsg(0, reply(OnvifClient::AuthFinished, QByteArray()));
    button("authButton")->click();
    QTRY_COMPARE(m_notifier->texts().size(), 2);
    QCOMPARE(m_notifier->texts().last(), QStringLiteral("请选中需要认证的IPC"));
}

void TstIPCManagerWidget::refusedAndUnansweredRequests()
{
    OnvifClient::Settings s = fastSettings();
    s.backend.requestMs = 20000;
    makePage(s);
    button("authButton")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请选中需要认证的IPC"});
    QVERIFY(!busy());

    // A camera that never answers holds the worker; then the queue fills.
    auto *stuck = new FakeOnvifCamera(QHostAddress(QStringLiteral("127.0.0.21")));
    QVERIFY(stuck->start());
    m_fakes << stuck;
    stuck->setFault(QStringLiteral("GetSystemDateAndTime"), FakeOnvifCamera::Fault::NeverEnds);
    m_page->addCameraRow(camera("s", "127.0.0.21", "http://127.0.0.21/"));
    m_page->addCameraRow(camera("t", "127.0.0.22", "http://127.0.0.22/"));
    tickAll();
    button("authButton")->click();
    QVERIFY(busy());
    QCOMPARE(m_page->batchTimer()->interval(), 2 * m_client->perCameraBoundMs());
    QTRY_COMPARE(stuck->calls.size(), 1);
    // The batch's end does not come in time: the wait ends with a message.
    m_page->onBatchTimeOut();
    QVERIFY(!busy());
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("认证超时,部分摄像机没有应答"));

    ReqMsg filler;
    filler.type = 999;
    while (m_client->postReqMsg(filler) == OnvifClient::Post::Accepted) {
    }
    QCOMPARE(m_client->waitingCount(), 51);
    m_notifier->boxes.clear();
    button("authButton")->click();
    QVERIFY(!busy());
    button("searchButton")->click();
    QVERIFY(!busy());
    QVERIFY(!m_page->searchTimer()->isActive());
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请求过多,请稍后再试", "请求过多,请稍后再试"}));
}

void TstIPCManagerWidget::passwordDialog()
{
    makePage();
    m_page->addCameraRow(camera("a", "10.0.0.5", "rtsp://10.0.0.5/x"));
    m_page->addCameraRow(camera("b", "10.0.0.6", "rtsp://old:pw@10.0.0.6/x"));
    table()->item(0, W::ColCheck)->setCheckState(Qt::Checked);

    QStringList stayed;
    QVERIFY(withModal<IpcUserDlg>([this] { button("passwordButton")->click(); },
                                  [&](IpcUserDlg *dlg) {
                                      QCOMPARE(dlg->windowTitle(), QStringLiteral("批量密码"));
                                      QCOMPARE(dlg->size(), QSize(355, 155));
                                      auto *user = dlg->findChild<QLineEdit *>(QStringLiteral("userEdit"));
                                      auto *password = dlg->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
                                      QCOMPARE(password->echoMode(), QLineEdit::Password);
                                      auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("submitButton"));
                                      QCOMPARE(ok->text(), QStringLiteral("确定"));
                                      for (const auto &typed : QList<QPair<QString, QString>>{
                                               {"", "x"}, {"admin", ""}, {QString(32, 'u'), "x"}, {"admin", QString(32, 'p')}}) {
                                          user->setText(typed.first);
                                          password->setText(typed.second);
                                          ok->click();
                                          QCoreApplication::processEvents();
                                          if (dlg->isVisible())
                                              stayed << typed.first;
                                      }
                                      user->setText(QStringLiteral("admin"));
                                      password->setText(QStringLiteral("p@ss:/w"));
                                      ok->click();
                                  }));
    QCOMPARE(stayed.size(), 4);
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"用户名和密码不能为空!", "用户名和密码不能为空!",
                                                   "用户名不能超过31个字节", "密码不能超过31个字节"}));
    QCOMPARE(column(W::ColUser), (QStringList{"admin", "old"}));
    QCOMPARE(column(W::ColPassword), (QStringList{"******", "******"}));
    QCOMPARE(m_page->rowPassword(0), QStringLiteral("p@ss:/w"));
    QCOMPARE(m_page->rowPassword(1), QStringLiteral("pw"));
    // The record itself is not changed.
    QCOMPARE(text(m_page->rowData(0).record.media_url), QByteArray("rtsp://10.0.0.5/x"));

    // "退出" changes nothing.
    QVERIFY(withModal<IpcUserDlg>([this] { button("passwordButton")->click(); },
                                  [](IpcUserDlg *dlg) {
                                      dlg->findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText("x");
                                      dlg->findChild<QPushButton *>(QStringLiteral("quitButton"))->click();
                                  }));
    QCOMPARE(cell(0, W::ColUser), QStringLiteral("admin"));
}

void TstIPCManagerWidget::manualEntry_data()
{
    QTest::addColumn<QStringList>("typed"); // width, height, fps
    QTest::addColumn<int>("fps");
    QTest::newRow("3840x2160 at 25") << QStringList{"3840", "2160", "25"} << 30;
    QTest::newRow("1280x1080 at 25") << QStringList{"1280", "1080", "25"} << 25;
    QTest::newRow("1280x720 at 25") << QStringList{"1280", "720", "25"} << 30;
    QTest::newRow("nothing typed") << QStringList{"", "", ""} << 30;
}

void TstIPCManagerWidget::manualEntry()
{
    QFETCH(QStringList, typed);
    QFETCH(int, fps);
    makePage();
    const QString url = QStringLiteral("rtsp://admin:x@10.0.0.5/live");
    QVERIFY(withModal<AddRtspDlg>([this] { button("addRtspButton")->click(); },
                                  [&](AddRtspDlg *dlg) {
                                      const char *edits[] = {"widthEdit", "heightEdit", "fpsEdit"};
                                      for (int i = 0; i < 3; ++i)
                                          dlg->findChild<QLineEdit *>(QLatin1String(edits[i]))->setText(typed[i]);
                                      dlg->findChild<QLineEdit *>(QStringLiteral("mainUrlEdit"))->setText(url);
                                      dlg->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
                                  }));
    QCOMPARE(table()->rowCount(), 1);
    const DataSSV_Source_DevInfo r = m_page->rowData(0).record;
    QCOMPARE(int(r.fps), fps);
    QCOMPARE(QList<int>({r.sub_width, r.sub_height}), QList<int>({1280, 720}));
    QCOMPARE(cell(0, W::ColIp), QStringLiteral("10.0.0.5"));
    QCOMPARE(cell(0, W::ColAddress), QStringLiteral("rtsp://admin:***@10.0.0.5/live"));
    QCOMPARE(scratch().size(), 1);
    QCOMPARE(int(scratch().at(0).fps), fps);
    makePage(); // a new page on the same database
    QCOMPARE(column(W::ColIp), QStringList{"10.0.0.5"});
    QCOMPARE(int(m_page->rowData(0).record.fps), fps);

    // Cancelled: nothing added.
    QVERIFY(withModal<AddRtspDlg>([this] { button("addRtspButton")->click(); }, [](AddRtspDlg *) {}));
    QCOMPARE(table()->rowCount(), 1);
}

void TstIPCManagerWidget::changesSurviveARestart()
{
    makePage();
    QByteArray data;
    for (int i = 1; i <= 4; ++i)
        data += devInfo("10.0.0." + QByteArray::number(i), "http://10.0.0." + QByteArray::number(i) + "/",
                        "urn:uuid:" + QByteArray::number(i));
    m_page->onSearchBtnClicked();
    m_page->slotRespMsg(0, reply(OnvifClient::LanProbe, data));
    auto restart = [this]() {
        m_page.reset();
        makePage();
        return column(W::ColIp);
    };
    QCOMPARE(restart(), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));

    table()->item(1, W::ColCheck)->setCheckState(Qt::Checked);
    table()->item(3, W::ColCheck)->setCheckState(Qt::Checked);
    button("deleteButton")->click();
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.1", "10.0.0.3"}));
    QCOMPARE(restart(), (QStringList{"10.0.0.1", "10.0.0.3"}));

    // A batch's results come back as they were stored.
    m_page->slotRespMsg(0, reply(OnvifClient::AuthResult, authInfo("urn:uuid:3", "10.0.0.3", "rtsp://10.0.0.3/m", 1280)));
    m_page->slotRespMsg(0, reply(OnvifClient::AuthFinished, QByteArray()));
    QCOMPARE(restart(), (QStringList{"10.0.0.1", "10.0.0.3"}));
    QCOMPARE(cell(1, W::ColAddress), QStringLiteral("rtsp://admin:***@10.0.0.3/m"));
    QCOMPARE(m_page->rowPassword(1), QStringLiteral("secret"));

    // A rewrite that fails keeps the list that was there.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_temp_source BEGIN SELECT RAISE(ABORT, 'x'); END",
                       TestDatabase::Db::Log));
    table()->item(0, W::ColCheck)->setCheckState(Qt::Checked);
    button("deleteButton")->click();
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(restart(), (QStringList{"10.0.0.1", "10.0.0.3"}));
    QVERIFY(m_db->exec("DROP TRIGGER refuse", TestDatabase::Db::Log));
    button("clearButton")->click();
    QCOMPARE(restart(), QStringList());
}

void TstIPCManagerWidget::headerAndCells()
{
    makePage();
    for (const char *ip : {"10.0.0.20", "10.0.0.3", "9.0.0.1"})
        m_page->addCameraRow(camera(ip, ip, QByteArray("rtsp://") + ip + "/x"));
    auto *header = table()->horizontalHeader();
    emit header->sectionClicked(W::ColCheck);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table()->item(row, W::ColCheck)->checkState(), Qt::Checked);
    emit header->sectionClicked(W::ColCheck);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table()->item(row, W::ColCheck)->checkState(), Qt::Unchecked);
    emit header->sectionClicked(W::ColIp);
    QCOMPARE(column(W::ColIp), (QStringList{"9.0.0.1", "10.0.0.3", "10.0.0.20"}));
    emit header->sectionClicked(W::ColIp);
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.20", "10.0.0.3", "9.0.0.1"}));
    // Rows keep their records when sorted.
    QCOMPARE(m_page->rowData(2).id, QStringLiteral("9.0.0.1"));

    emit table()->itemClicked(table()->item(1, W::ColName));
    QCOMPARE(table()->item(1, W::ColCheck)->checkState(), Qt::Checked);
    emit table()->itemClicked(table()->item(1, W::ColIp));
    QCOMPARE(table()->item(1, W::ColCheck)->checkState(), Qt::Checked);
}

void TstIPCManagerWidget::tree()
{
    const int admin = SourceGroupTreeController::lookUpUserId("admin");
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G', 0);"
                       "INSERT INTO dp_source (id, name, ip, group_id, sort, b_server, type) VALUES"
                       " ('c1', 'cam', '10.0.0.5', 1, 1, 0, 5)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 'c1')", {admin}));
    makePage();
    auto *tree = m_page->findChild<MyTreeWidget *>(QStringLiteral("treeWidget"));
    QTreeWidgetItem *group = tree->topLevelItem(0)->child(0);
    QTreeWidgetItem *source = group->child(0);
    QCOMPARE(source->text(1), QStringLiteral("10.0.0.5"));

    button("modeButton")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请勾选信号"});
    source->setCheckState(0, Qt::Checked);
    QVERIFY(withModal<StreamModeDlg>([this] { button("modeButton")->click(); },
                                     [](StreamModeDlg *dlg) {
                                         dlg->setStreamMode(1);
                                         dlg->accept();
                                     }));
    QCOMPARE(source->text(1), QStringLiteral("SS(10.0.0.5)"));
    m_page->show();
    m_page->reloadTree();
    QCOMPARE(tree->topLevelItem(0)->child(0)->child(0)->text(1), QStringLiteral("SS(10.0.0.5)"));

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    button("propertyButton")->click();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请勾选信号", "请选择信号"}));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    QVERIFY(withModal<SourceInfoDlg>([this] { button("propertyButton")->click(); }, [](SourceInfoDlg *) {}));

    tree->setCurrentItem(tree->topLevelItem(0));
    button("addGroupButton")->click();
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("未定义分组_0"));
}

namespace {

// A polling-source editor that only counts its runs and answers as told.
struct FakePlanOpener : SourceDialogOpeners
{
    bool changed = false;
    int runs = 0;
    QWidget *parent = nullptr;
    bool runPlanSourceDialog(QWidget *over) override
    {
        ++runs;
        parent = over;
        return changed;
    }
};

} // namespace

void TstIPCManagerWidget::pollingSourceEditor()
{
    const int admin = SourceGroupTreeController::lookUpUserId("admin");
    makePage();
    auto *tree = m_page->findChild<MyTreeWidget *>(QStringLiteral("treeWidget"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);

    // The page's own opener runs the real editor over the page.
    QWidget *parent = nullptr;
    QString title;
    QVERIFY(withModal<SourcePlanDlg>([this] { button("planButton")->click(); },
                                     [&](SourcePlanDlg *d) {
                                         parent = d->parentWidget();
                                         title = d->windowTitle();
                                     }));
    QCOMPARE(parent, static_cast<QWidget *>(m_page.get()));
    QCOMPARE(title, QStringLiteral("信号轮询"));

    auto *opener = new FakePlanOpener;
    m_page->setDialogOpeners(std::unique_ptr<SourceDialogOpeners>(opener));
    // Stored behind the page's back: only a rebuild shows it.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('p', 'P', '', 92, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 'p')", {admin}));
    button("planButton")->click();
    QCOMPARE(opener->runs, 1);
    QCOMPARE(opener->parent, static_cast<QWidget *>(m_page.get()));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    opener->changed = true;
    button("planButton")->click();
    QCOMPARE(opener->runs, 2);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("P"));
}

QString TstIPCManagerWidget::writeCameraList(const QString &name, const QList<QVariantList> &rows)
{
    const QString path = m_db->dir().filePath(name);
    return WorkbookFiles::write(path, rows) ? path : QString();
}

void TstIPCManagerWidget::addCameras()
{
    makePage();
    UIData::getInstance()->m_dataChanged = false;
    // The camera's own identifier does not fit a stored id; the row keeps it.
    const QByteArray identifier = "urn:uuid:" + QByteArray(110, 'c');
    QVERIFY(m_page->addCameraRow(fullCamera(identifier, "10.2.0.1", "rtsp://10.2.0.1/a")));
    QVERIFY(m_page->addCameraRow(fullCamera("b", "10.2.0.2", "rtmp://10.2.0.2/live")));
    DataSSV_Source_DevInfo noSub = fullCamera("c", "10.2.0.3", "rtsp://10.2.0.3/c", "C");
    noSub.sub_width = 0;
    QVERIFY(m_page->addCameraRow(noSub));
    QVERIFY(m_page->addCameraRow(fullCamera("d", "10.2.0.4", "rtsp://10.2.0.4/d", "Door")));
    tickAll();
    button("addButton")->click();
    const QString a = md5Hex(QStringLiteral("rtsp://10.2.0.1/a"));
    const QString b = md5Hex(QStringLiteral("rtmp://10.2.0.2/live"));
    const QString d = md5Hex(QStringLiteral("rtsp://10.2.0.4/d"));
    const QByteArray query = "SELECT id, name, type, sort, m_multicast_ip, m_multicast_port, s_multicast_port "
                             "FROM dp_source ORDER BY sort";
    const QList<QStringList> stored{{a, "RTSP:10.2.0.1", "5", "1", "238.250.0.1", "1000", "2000"},
                                    {b, "RTMP:10.2.0.2", "5", "2", "238.250.0.2", "1000", "2000"},
                                    {d, "Door", "5", "3", "238.250.0.4", "1000", "2000"}};
    QCOMPARE(m_db->rows(query), stored);
    // The others were stored before the refusal is shown.
    QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("IPC信号源URL不合法")});
    QCOMPARE(topItem()->childCount(), 3);
    QCOMPARE(topItem()->child(0)->text(0), QStringLiteral("RTSP:10.2.0.1"));
    QCOMPARE(topItem()->child(0)->data(0, Qt::UserRole).toString(), a);
    QCOMPARE(text(m_page->rowData(0).record.id), identifier);
    QCOMPARE(text(m_page->rowData(0).record.name), QByteArray());
    QVERIFY(UIData::getInstance()->m_dataChanged);
    // Again: what is a source already is skipped without a word.
    table()->item(2, W::ColCheck)->setCheckState(Qt::Unchecked);
    button("addButton")->click();
    QCOMPARE(m_db->rows(query), stored);
    QCOMPARE(topItem()->childCount(), 3);
    QCOMPARE(m_notifier->texts().size(), 1);
}

void TstIPCManagerWidget::addCamerasRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("duplicate ids") << 0;
    QTest::newRow("stored for another user") << 1;
    QTest::newRow("no admin") << 2;
}

void TstIPCManagerWidget::addCamerasRefused()
{
    QFETCH(int, kind);
    const QString id = md5Hex(QStringLiteral("rtsp://10.2.0.1/a"));
    if (kind == 1)
        QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES (?1, 'theirs', '10.2.0.1', 5, 1)",
                           {id}));
    if (kind == 2)
        QVERIFY(m_db->exec("DELETE FROM dp_user WHERE name = 'admin'"));
    makePage();
    QVERIFY(m_page->addCameraRow(fullCamera("x", "10.2.0.1", "rtsp://10.2.0.1/a", "A")));
    if (kind == 0)
        QVERIFY(m_page->addCameraRow(fullCamera("y", "10.2.0.1", "rtsp://10.2.0.1/a", "A again")));
    tickAll();
    const QList<QStringList> before = m_db->rows("SELECT * FROM dp_source");
    button("addButton")->click();
    QCOMPARE(m_db->rows("SELECT * FROM dp_source"), before);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_user_source"), QStringLiteral("0"));
    QCOMPARE(topItem()->childCount(), 0);
    const QStringList messages[] = {{QStringLiteral("选中信号有重复的,请取消重复的选中,然后再添加!")},
                                    {},
                                    {QStringLiteral("保存失败")}};
    QTRY_COMPARE(m_notifier->texts(), messages[kind]);
}

void TstIPCManagerWidget::addCamerasIntoTheSourcesGroup()
{
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (6, 'g', 0);"
                       "INSERT INTO dp_source (id, name, ip, type, sort, group_id) VALUES ('s', 'S', '10.0.0.1', 5, 4, 6)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) SELECT id, 's' FROM dp_user WHERE name = 'admin'"));
    makePage();
    QTreeWidgetItem *group = topItem()->child(0);
    m_page->findChild<MyTreeWidget *>(QStringLiteral("treeWidget"))->setCurrentItem(group->child(0));
    QVERIFY(m_page->addCameraRow(fullCamera("x", "10.2.0.1", "rtsp://10.2.0.1/a", "A")));
    tickAll();
    button("addButton")->click();
    QCOMPARE(m_db->rows("SELECT group_id, sort FROM dp_source WHERE name = 'A'"), (QList<QStringList>{{"6", "5"}}));
    QCOMPARE(group->childCount(), 2);
}

void TstIPCManagerWidget::importWorkbook()
{
    makePage();
    QVariantList second = WorkbookFiles::cameraRow(2);
    second[4] = 50;
    const QString path = writeCameraList(QStringLiteral("cams.xlsx"),
                                         {WorkbookFiles::cameraHeader(), WorkbookFiles::cameraRow(1), second});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_page->importWorkbook(path));
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.2", "10.0.0.3"}));
    QCOMPARE(column(W::ColName), (QStringList{"cam1", "cam2"}));
    QCOMPARE(column(W::ColSubSize), (QStringList{"640x360", "640x360"}));
    QCOMPARE(int(m_page->rowData(1).record.fps), 50);
    QCOMPARE(scratch().size(), 2);
    QCOMPARE(text(scratch().at(1).media_url), QByteArray("rtsp://10.0.0.3/live2"));
    QVERIFY(m_notifier->boxes.isEmpty());
    QVERIFY(!busy());
}

void TstIPCManagerWidget::importOverTheLimit()
{
    makePage();
    QList<QVariantList> rows{WorkbookFiles::cameraHeader()};
    for (int n = 1; n <= CameraWorkbookImport::kMaxCameras + 1; ++n)
        rows << WorkbookFiles::cameraRow(n);
    const QString path = writeCameraList(QStringLiteral("many.xlsx"), rows);
    QVERIFY(!path.isEmpty());
    QVERIFY(m_page->importWorkbook(path));
    QCOMPARE(column(W::ColName).size(), CameraWorkbookImport::kMaxCameras);
    QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("文件中的摄像机多于5000个,只导入了前5000个")});
    QCOMPARE(scratch().size(), CameraWorkbookImport::kMaxCameras);
}

void TstIPCManagerWidget::importStopsAtTheFaultyCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("fps 240") << 5 << QVariant(240) << "data error exists in row 3 column 5";
    QTest::newRow("encoding 2") << 8 << QVariant(2) << "data error exists in row 3 column 8";
    QTest::newRow("rtmp main") << 1 << QVariant(QStringLiteral("rtmp://10.0.0.3/live"))
                               << "data error exists in row 3 column 1, it is not rstp";
    QTest::newRow("no scheme") << 1 << QVariant(QStringLiteral("10.0.0.3/live"))
                               << "data error exists in row 3 column 1";
    QTest::newRow("range ends in column 8") << 0 << QVariant() << "文件格式不正确!";
    QTest::newRow("not a workbook") << -1 << QVariant() << "文件格式不正确!";
}

void TstIPCManagerWidget::importStopsAtTheFaultyCell()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    makePage();
    m_page->addCameraRow(fullCamera("kept", "10.9.0.1", "rtsp://10.9.0.1/k", "kept"));
    QList<QVariantList> rows{WorkbookFiles::cameraHeader(), WorkbookFiles::cameraRow(1), WorkbookFiles::cameraRow(2)};
    if (column > 0)
        rows[2][column - 1] = value;
    if (column == 0) {
        for (QVariantList &row : rows)
            row = row.mid(0, 8);
    }
    QString path = writeCameraList(QStringLiteral("faulty.xlsx"), rows);
    QVERIFY(!path.isEmpty());
    if (column < 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    QVERIFY(!m_page->importWorkbook(path));
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // The rows before the faulty one are in the table, not yet in the
    // scratch list.
    const QStringList names = column > 0 ? QStringList{"kept", "cam1"} : QStringList{"kept"};
    QCOMPARE(this->column(W::ColName), names);
    QVERIFY(scratch().isEmpty());
    QVERIFY(!busy());
}

void TstIPCManagerWidget::importAsksForTheFile_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folder");
    QTest::newRow("simplified") << 0 << "xlsx/zh_cn";
    QTest::newRow("traditional") << 1 << "xlsx/zh_tw";
    QTest::newRow("english") << 2 << "xlsx/zh_cn";
}

void TstIPCManagerWidget::importAsksForTheFile()
{
    QFETCH(int, language);
    QFETCH(QString, folder);
    const int oldLanguage = UIData::getInstance()->m_languageIndex;
    UIData::getInstance()->m_languageIndex = language;
    makePage();
    // Without the template folder nothing is asked.
    button("importButton")->click();
    QVERIFY(m_notifier->fileRequests.isEmpty());
    QVERIFY(QDir(m_db->dir().path()).mkpath(folder));
    const QString path = writeCameraList(QStringLiteral("list.xlsx"),
                                         {WorkbookFiles::cameraHeader(), WorkbookFiles::cameraRow(1)});
    m_notifier->answerNextFile(path);
    button("importButton")->click();
    UIData::getInstance()->m_languageIndex = oldLanguage;
    QCOMPARE(m_notifier->fileRequests.size(), 1);
    QCOMPARE(m_notifier->fileRequests.first().caption, QStringLiteral("打开信号源文件"));
    QCOMPARE(QDir(m_notifier->fileRequests.first().dir), QDir(m_db->dir().filePath(folder)));
    QVERIFY(QDir::isAbsolutePath(m_notifier->fileRequests.first().dir));
    QCOMPARE(m_notifier->fileRequests.first().filter, QStringLiteral("xlsx Files(*.xlsx)"));
    QCOMPARE(column(W::ColName), QStringList{"cam1"});
    // Cancelled, or a file that is gone: nothing more.
    button("importButton")->click();
    m_notifier->answerNextFile(m_db->dir().filePath(QStringLiteral("gone.xlsx")));
    button("importButton")->click();
    QCOMPARE(column(W::ColName), QStringList{"cam1"});
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstIPCManagerWidget::viewTemplate()
{
    makePage();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    m_page->onViewTemplate();
    QVERIFY(recorder.urls.isEmpty());
    QVERIFY(QDir(m_db->dir().path()).mkpath(QStringLiteral("xlsx")));
    m_page->onViewTemplate();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(QDir(recorder.urls.first().toLocalFile()), QDir(m_db->dir().filePath(QStringLiteral("xlsx"))));
}

QTEST_MAIN(TstIPCManagerWidget)
#include "tst_ipcmanagerwidget.moc"
