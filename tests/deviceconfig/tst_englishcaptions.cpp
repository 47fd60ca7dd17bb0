/*
 * Gathers captions that do not fit their widgets, and unusable window titles, from the device
 * configuration dialogs, and fails with the whole list of faults. initTestCase() sets up the
 * database, style, font and English once, before any dialog is made. Dialogs reached through
 * DeviceDialogOpeners block their caller, so a timer inspects and closes them; the other windows
 * are made and shown directly. A last test runs the check itself on widgets of known width.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QTextDocument>

#include <functional>
#include <memory>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "deviceconfig/devicedialogopeners.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "deviceconfig/driversetting.h"
#include "deviceconfig/externaldialogopeners.h"
#include "deviceconfig/powerformdlg.h"
#include "net/batchaddipdlg.h"
#include "overlays/overlaydialogopeners.h"
#include "peripherals/irformdlg.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/midcontrolirdlg.h"
#include "peripherals/peripheraldialogopeners.h"
#include "tests/support/captionfit.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

using Open = std::function<void(DeviceDialogOpeners &, QWidget *window)>;
using Make = std::function<QWidget *()>;
// QTest columns go through QVariant, which needs these declarations to carry a std::function; they
// have to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Make)

// The device configuration window and every dialog it opens, in English with
// the program's font and style sheet: no caption is cut by the size of its
// widget, and every window has a title of its own.
class TstEnglishCaptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void openedDialogs_data();
    void openedDialogs();
    void windowsAndInnerDialogs_data();
    void windowsAndInnerDialogs();
    void checkFindsCutCaptions();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {
using CaptionFit::cutCaptions;

// Returns an empty string for a usable title, otherwise a line for the fault list. "Dialog" and
// "Form" are what Qt Designer gives a new form, so a window bearing one has no title of its own.
QString titleFault(const QWidget *window)
{
    const QString title = window->windowTitle();
    if (title.trimmed().isEmpty() || title == QLatin1String("Dialog") || title == QLatin1String("Form"))
        return QStringLiteral("window title \"%1\"").arg(title);
    return QString();
}
} // namespace

void TstEnglishCaptions::initTestCase()
{
    // Some dialogs ask their device at once (127.0.0.2, nobody there).
    TRIVANE_REQUIRE_NETNS();
    // As the programs do at start-up: the dialogs of the folders above.
    installPeripheralDialogOpeners(ExternalDialogOpeners::installed());
    installOverlayDialogOpeners(ExternalDialogOpeners::installed());
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The style sheet and the translations are loaded below, so their files must be in the run
    // folder by now.
    for (const char *file : {"Resources/assets/lang/language_en.qm", "Resources/data/assets/qss/trivane.qss"})
        QVERIFY(m_db->dir().copyRunFile(QString::fromLatin1(file)));
    // What start-up gives every window: the style sheet, the program's font
    // and the English translations, the program's own and Qt's.
    AppStyle::install();
    GlobalData::getInstance()->initStyleSheet();
    // The index is set first because loadTranslator() is given no language. The check at the end
    // shows that 2 gave English: without a translation, translate() would hand back the Chinese
    // source text and the tests would measure the wrong captions.
    UIData::getInstance()->m_languageIndex = 2;
    UIData::getInstance()->loadTranslator();
    GlobalData::getInstance()->initFonts();
    QCOMPARE(QCoreApplication::translate("DeviceParamSettingWidget", "全选"), QStringLiteral("All"));
}

void TstEnglishCaptions::cleanupTestCase()
{
    m_db.reset();
}

void TstEnglishCaptions::openedDialogs_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("title");
    const QString ip = QStringLiteral("127.0.0.2");
    const QStringList ips{ip, QStringLiteral("127.0.0.3")};
    // Each row holds a call, not a dialog: it runs later in openedDialogs(), so lambdas that use
    // an address from here keep a copy. The wrapping in Open(...) is needed because operator<<
    // takes the exact type, which has to match the column.
    QTest::newRow("firmware upgrade") << Open([](DeviceDialogOpeners &o, QWidget *) {
        QVector<DevNode> devices{DevNode{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.2"), 1, 7}};
        o.openFirmwareUpgrade(devices);
    }) << "Device Firmware Upgrade";
    QTest::newRow("EDID") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openEdid(ips); }) << "EDID Settings";
    QTest::newRow("picture level") << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openPictureLevel(ip); })
                                   << "Set Picture Quality: 127.0.0.2";
    QTest::newRow("RTMP") << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openRtmp(ip); }) << "RTMP Settings";
    QTest::newRow("IoT") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openIot(ips); }) << "IoT Settings";
    QTest::newRow("stream server") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openStreamServer(ips); })
                                   << "Streaming Settings";
    QTest::newRow("OSD") << Open([ip](DeviceDialogOpeners &o, QWidget *w) { o.openOsd(w, ip); }) << "OSD Settings";
    QTest::newRow("timed tasks") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openTimedTasks(ips); })
                                 << "Timed Tasks";
    // The central-control box and the peripherals of a device are different
    // dialogs: their titles tell them apart.
    QTest::newRow("central control") << Open([ip](DeviceDialogOpeners &o, QWidget *) { o.openCentralControl(ip); })
                                     << "Central Control Settings";
    QTest::newRow("infrared") << Open([ips](DeviceDialogOpeners &o, QWidget *) { o.openInfrared(ips); })
                              << "IR Settings";
    for (int model : {48, 55, 57, 7}) {
        // Each model gets a row of its own, such as "peripheral, model 48", but the same title is
        // expected.
        QTest::addRow("peripheral, model %d", model)
            << Open([ip, model](DeviceDialogOpeners &o, QWidget *) { o.openPeripheral(model, 2, ip); })
            << "Peripheral Control Settings";
    }
}

void TstEnglishCaptions::openedDialogs()
{
    QFETCH(Open, open);
    QFETCH(QString, title);
    RecordingNotifier notifier;
    notifier.install();
    QWidget window;
    window.show();
    DeviceDialogOpeners openers;
    QStringList faults;
    QString seenTitle;
    bool seen = false;
    QTimer poll;
    // The opener does not return while its dialog is open, so the timer runs inside the dialog's
    // own event loop. It looks every 10 ms for the active modal dialog, notes its captions and
    // title, and rejects it, which lets open() return.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        seen = true;
        faults = cutCaptions(dialog);
        // Read now, since the dialog may be gone once open() has returned.
        seenTitle = dialog->windowTitle();
        dialog->reject();
    });
    poll.start(10);
    open(openers, &window);
    poll.stop();
    // Without a dialog the fault list would be empty too, so a missing one has to fail here.
    QVERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(seenTitle, title);
}

void TstEnglishCaptions::windowsAndInnerDialogs_data()
{
    QTest::addColumn<Make>("make");
    QTest::newRow("device configuration window") << Make([] {
        auto *window = new DeviceParamSettingWidget;
        // With the command buttons it makes only when a row asks for them.
        using B = DeviceParamSettingWidget::CommandButton;
        for (int b = 0; b < int(B::Count); ++b)
            window->setCommandButtonVisible(B(b), true);
        return window;
    });
    QTest::newRow("batch adding") << Make([] { return new BatchAddIpDlg; });
    QTest::newRow("timed task form") << Make([] { return new PowerFormDlg; });
    QTest::newRow("driver settings") << Make([] { return new DriverSetting(QStringLiteral("127.0.0.2")); });
    QTest::newRow("infrared code form") << Make([] { return new IrFormDlg; });
    QTest::newRow("infrared learning form") << Make([] { return new IrLearnFormDlg; });
    QTest::newRow("central-control infrared") << Make([] { return new MidControlIRDlg; });
}

void TstEnglishCaptions::windowsAndInnerDialogs()
{
    QFETCH(Make, make);
    RecordingNotifier notifier;
    notifier.install();
    // make() hands over a new widget without a parent; the pointer owns it and, declared after the
    // notifier, deletes it first.
    std::unique_ptr<QWidget> window(make());
    window->show();
    // Sizes are settled by the time the window is exposed; before that the widths might not be the
    // final ones.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList faults = cutCaptions(window.get());
    const QString title = titleFault(window.get());
    // A title fault joins the list, so one run reports both kinds.
    if (!title.isEmpty())
        faults << title;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TstEnglishCaptions::checkFindsCutCaptions()
{
    // The check itself: a caption wider than its fixed width is reported,
    // hidden or shown; one that fits is not.
    QWidget form;
    // One of the titles titleFault() refuses, for the last check.
    form.setWindowTitle(QStringLiteral("Dialog"));
    auto *fits = new QPushButton(QStringLiteral("OK"), &form);
    fits->setFixedWidth(200);
    auto *shownCut = new QCheckBox(QStringLiteral("Select all devices"), &form);
    shownCut->setObjectName(QStringLiteral("shownCut"));
    shownCut->setGeometry(0, 40, 30, 20);
    auto *hiddenCut = new QPushButton(QStringLiteral("Restore Default EDID"), &form);
    hiddenCut->setObjectName(QStringLiteral("hiddenCut"));
    hiddenCut->setFixedWidth(40);
    form.show();
    // Hidden explicitly once the form is shown; its 40 pixels are still too few for the text, so
    // it must be reported all the same.
    hiddenCut->hide();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList cut = cutCaptions(&form);
    // Two reports and not three: the OK button has 200 pixels and fits. They come in the order the
    // widgets were made here.
    QCOMPARE(cut.size(), 2);
    QVERIFY2(cut[0].startsWith("shownCut (QCheckBox) \"Select all devices\""), qPrintable(cut[0]));
    QVERIFY2(cut[1].startsWith("hiddenCut (QPushButton) \"Restore Default EDID\""), qPrintable(cut[1]));
    QCOMPARE(titleFault(&form), QStringLiteral("window title \"Dialog\""));
}

QTEST_MAIN(TstEnglishCaptions)
#include "tst_englishcaptions.moc"
