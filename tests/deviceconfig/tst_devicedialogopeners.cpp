#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <functional>

#include "deviceconfig/devicedialogopeners.h"
#include "deviceconfig/externaldialogopeners.h"
#include "overlays/overlaydialogopeners.h"
#include "peripherals/peripheraldialogopeners.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

using Open = std::function<void(DeviceDialogOpeners &, QWidget *window)>;
// QFETCH and addColumn() pass values through QVariant, which takes a std::function only once it is
// a declared metatype.
Q_DECLARE_METATYPE(Open)

// The real openers: each runs its dialog modally; the test closes it and
// records which dialog it was.
class TstDeviceDialogOpeners : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opens_data();
    void opens();
};

void TstDeviceDialogOpeners::initTestCase()
{
    // Some dialogs ask their device at once (127.0.0.2, nobody there).
    TRIVANE_REQUIRE_NETNS();
    // As the programs do at start-up: the dialogs of the folders above.
    installPeripheralDialogOpeners(ExternalDialogOpeners::installed());
    installOverlayDialogOpeners(ExternalDialogOpeners::installed());
}

void TstDeviceDialogOpeners::opens_data()
{
    QTest::addColumn<Open>("open");
    // Compared with the meta-object's class name, so the test needs no dialog header.
    QTest::addColumn<QString>("dialogClass");
    // An empty title skips both the title check and the text check in opens().
    QTest::addColumn<QString>("title"); // of the stand-in dialog
    QTest::addColumn<bool>("windowParent");
    // The lambdas that use these capture them by value, since they run after this function has
    // returned.
    const QString ip = QStringLiteral("127.0.0.2");
    const QStringList ips{ip, QStringLiteral("127.0.0.3")};
    QTest::newRow("firmware upgrade") << Open([](DeviceDialogOpeners &o, QWidget *) {
        QVector<DevNode> devices{DevNode{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.2"), 1, 7}};
        o.openFirmwareUpgrade(devices);
    }) << "UpdateDlg" << "" << false;
    QTest::newRow("EDID") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openEdid(ips); })
                          << "EdidUpdateDialog" << "" << false;
    QTest::newRow("picture level") << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openPictureLevel(ip); })
                                   << "PicLevelSetDlg" << "" << false;
    QTest::newRow("RTMP") << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openRtmp(ip); }) << "EncoderRtmpDlg"
                          << "" << false;
    QTest::newRow("IoT") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openIot(ips); }) << "ChangeHsIotDlg"
                         << "" << false;
    QTest::newRow("stream server") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openStreamServer(ips); })
                                   << "ChangeStreamServerDlg" << "" << false;
    // The one row whose opener receives the window, hence the one that expects it as parent.
    QTest::newRow("OSD") << Open([ip](DeviceDialogOpeners &o, QWidget *w) { o.openOsd(w, ip); })
                         << "EncodeSetFontDlg" << "OSD设置" << true;
    QTest::newRow("timed tasks") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openTimedTasks(ips); })
                                 << "PowerDlg" << "" << false;
    QTest::newRow("central control")
        << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openCentralControl(ip); }) << "MidControlDevParamDlg"
        << "" << false;
    QTest::newRow("infrared") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openInfrared(ips); }) << "IRDlg"
                              << "" << false;
    const QList<QPair<int, QString>> peripherals{{48, "DevParamDlg"},     {49, "DevParamDlg"},
                                                 {55, "Q448DevParamDlg"}, {56, "Q448DevParamDlg"},
                                                 {57, "Q815DevParamDlg"}, {64, "Q815DevParamDlg"},
                                                 {7, "Q3DevParamDlg"}};
    for (const auto &p : peripherals) {
        // A copy, because p refers into the local list, which is gone when the row runs.
        const int model = p.first;
        QTest::addRow("peripheral, model %d", model)
            << Open([ip, model](DeviceDialogOpeners &o, QWidget *) { o.openPeripheral(model, 2, ip); }) << p.second
            << "" << false;
    }
}

void TstDeviceDialogOpeners::opens()
{
    QFETCH(Open, open);
    QFETCH(QString, dialogClass);
    QFETCH(QString, title);
    QFETCH(bool, windowParent);
    RecordingNotifier notifier;
    notifier.install();
    QWidget window;
    window.show();
    DeviceDialogOpeners openers;
    QString seenClass;
    QString seenTitle;
    QString seenText;
    // A marker that is never dereferenced: it differs from both null and &window, so a run that
    // saw no dialog cannot pass the parent check.
    QWidget *seenParent = reinterpret_cast<QWidget *>(1);
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A recorded class name doubles as the done flag: later ticks leave the first result
        // alone.
        if (!dialog || !seenClass.isEmpty())
            return;
        seenClass = QString::fromLatin1(dialog->metaObject()->className());
        seenTitle = dialog->windowTitle();
        seenParent = dialog->parentWidget();
        if (auto *text = dialog->findChild<QLabel *>(QStringLiteral("textLabel")))
            seenText = text->text();
        // Ends the dialog's own event loop, so open() below returns; the values were read before.
        dialog->reject();
    });
    poll.start(10);
    open(openers, &window);
    poll.stop();
    // Still empty when no dialog came up, so such a row fails here.
    QCOMPARE(seenClass, dialogClass);
    if (!title.isEmpty()) {
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QStringLiteral("此设置在当前版本中暂不可用"));
    }
    QCOMPARE(seenParent, windowParent ? &window : nullptr);
}

QTEST_MAIN(TstDeviceDialogOpeners)
#include "tst_devicedialogopeners.moc"
