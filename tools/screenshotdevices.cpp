// Draws the README's picture of the device configuration window with three
// devices listed: the program's start-up steps, three fake devices behind a
// veth pair (so the real multicast/broadcast search finds them), a press of
// the search button and a click on the first row, then the window grabbed to
// a PNG file. Run inside scripts/netns-run under xvfb-run (scripts/screenshot).
//
//   trivane_screenshot_devices OUT.png
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "app/startup.h"
#include "db/uidata.h"
#include "app/widgetnotifier.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "deviceconfig/devicestartup.h"
#include "net/devicemessagecodec.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

namespace {
struct Identity
{
    const char *ip;
    const char *mac;
    int devType;
    int devModel;
    int deviceId;
    int linkSpeed;
    const char *board;
    const char *versions[3];
    const char *name;
    const char *model;
    int replyDelayMs; // a fixed order of replies, so the rows are always the same
};

const Identity kDevices[] = {
    {"10.77.0.2", "02:1A:2B:00:00:02", 1, 48, 101, 3, "A2", {"3.1.7", "1.2.0", ""}, "大厅摄像机输入", "K4730C", 0},
    {"10.77.0.3", "02:1A:2B:00:00:03", 2, 50, 201, 3, "B1", {"3.1.7", "1.2.0", "0.9.4"}, "拼接屏 1", "K4730N", 150},
    {"10.77.0.4", "02:1A:2B:00:00:04", 2, 50, 202, 2, "B1", {"3.1.7", "1.2.0", "0.9.4"}, "拼接屏 2", "K4730N", 300},
};

void copyText(char *dst, int size, const char *text)
{
    std::memset(dst, 0, size_t(size));
    std::strncpy(dst, text, size_t(size - 1));
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(why));
    return 1;
}

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail(QStringLiteral("usage: trivane_screenshot_devices OUT.png"));
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    registerMetaTypes();
    registerDeviceMetaTypes();
    QApplication app(argc, argv);
    QString why;
    if (!inPrivateNetns(&why))
        return fail(QStringLiteral("run it inside scripts/netns-run: ") + why);

    // The run folder's installed files with the shipped data as the working data, so
    // the program's database writes stay there.
    QTemporaryDir work;
    if (!work.isValid()
        || !copyTree(QStringLiteral(TRIVANE_RUN_DIR "/Resources/assets"), work.path() + "/Resources/assets")
        || !copyTree(QStringLiteral(TRIVANE_SHIPPED_DATA_DIR), work.path() + "/Resources/data"))
        return fail(QStringLiteral("cannot copy the run folder"));
    QDir::setCurrent(work.path());

    GlobalData *global = GlobalData::getInstance();
    global->setNotifier(new WidgetNotifier(&app));
    global->initScreenInfo();
    global->initDbPath();
    AppStyle::install();
    global->initStyleSheet();
    UIData *uiData = UIData::getInstance();
    global->initFonts();
    uiData->m_extraControl = 1;

    VethPeer peer;
    if (!peer.start(&why) || !peer.addPeerAddress(QStringLiteral("10.77.0.3/24"), &why)
        || !peer.addPeerAddress(QStringLiteral("10.77.0.4/24"), &why))
        return fail(why);
    chooseLocalNic(peer.localAddress().toString());

    std::vector<std::unique_ptr<FakeDevice>> devices;
    for (const Identity &id : kDevices) {
        auto d = std::make_unique<FakeDevice>(QHostAddress(QString::fromLatin1(id.ip)));
        copyText(d->node.mac, sizeof d->node.mac, id.mac);
        d->node.devType = id.devType;
        d->node.devModel = id.devModel;
        d->node.deviceId = id.deviceId;
        d->node.linkSpeed = id.linkSpeed;
        copyText(d->node.boardVersion, sizeof d->node.boardVersion, id.board);
        copyText(d->node.softVersion1, sizeof d->node.softVersion1, id.versions[0]);
        copyText(d->node.softVersion2, sizeof d->node.softVersion2, id.versions[1]);
        copyText(d->node.softVersion3, sizeof d->node.softVersion3, id.versions[2]);
        copyText(d->node.gateway, sizeof d->node.gateway, "10.77.0.1");
        copyText(d->userDefInfo.name, sizeof d->userDefInfo.name, id.name);
        copyText(d->userDefInfo.model, sizeof d->userDefInfo.model, id.model);
        FakeDevice *raw = d.get();
        const int delay = id.replyDelayMs;
        // Answers the group search only, after its delay.
        raw->setHandler(DeviceMsg::kSearch, [raw, delay](const FakeDevice::Datagram &request) {
            if (request.localPort == DeviceMsg::kMulticastPort) {
                const QByteArray reply = FakeDevice::encodeSearchReply(raw->node, true);
                const QHostAddress to = request.sender;
                QTimer::singleShot(delay, raw, [raw, reply, to] {
                    raw->sendFromOwnAddress(reply, to, DeviceMsg::kMulticastPort);
                });
            }
            return QList<QByteArray>();
        });
        if (!peer.startDevice(*raw, {}, &why))
            return fail(why);
        devices.push_back(std::move(d));
    }

    DeviceParamSettingWidget window;
    window.searchThread()->setIdleWait(50, 20);
    window.resize(1400, 820);
    window.move(0, 0);
    window.show();
    waitFor([&window] { return window.isVisible(); }, 2000);

    bool finished = false;
    QObject::connect(window.searchThread(), &SearchThread::searchFinish, &window, [&finished] { finished = true; });
    window.onSearchBtnClicked();
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    waitFor([&] { return finished && table->rowCount() == 3; }, 10000);
    if (table->rowCount() != 3)
        return fail(QStringLiteral("%1 devices listed instead of 3").arg(table->rowCount()));
    waitFor([&] { return !table->item(2, DeviceParamSettingWidget::ColName)->text().isEmpty(); }, 3000);
    window.onItemClicked(table->item(0, DeviceParamSettingWidget::ColName));
    waitFor([] { return false; }, 300);

    const QImage image = window.grab().toImage();
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write ") + out);
    std::printf("%s: %dx%d\n", qPrintable(out), image.width(), image.height());
    window.hide();
    devices.clear();
    chooseLocalNic(QString());
    return 0;
}
