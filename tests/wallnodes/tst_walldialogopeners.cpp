/*
 * Runs the dialog openers for real and checks which dialog came up, what it was given, its parent
 * and whether its data-change report reaches the caller. An opener blocks until its dialog closes,
 * so the looking is done by a timer that fires inside the dialog's event loop, records what it
 * sees and rejects the dialog; the comparisons follow once the opener has returned. Each row of
 * the table carries both the call to make and the function that reads the dialog. The walls 5 and
 * 6 named in the calls are stored anew before each row.
 */
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <functional>

#include "overlays/walloverlaydlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/usersyncdlg.h"
#include "wallnodes/virwall1.h"
#include "wallnodes/walldialogopeners.h"
#include "wallnodes/wallpreviewframe.h"

using namespace WallFixture;

// Opens through the openers; `changed` counts the data-change reports.
using Open = std::function<void(WallDialogOpeners &, QWidget *window, const WallDialogOpeners::DataChanged &changed)>;
// What the open dialog was given, as text.
using Inspect = std::function<QString(QDialog *)>;
// Test table columns and QFETCH pass values through Qt's meta-type system, so both function types
// must be declared to it.
Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Inspect)

// The real openers: each runs its dialog modally; the test looks at it,
// makes it report a data change where it can, and closes it.
class TstWallDialogOpeners : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opens_data();
    void opens();
    void streamDelayConfirmed();

private:
    WallTestEnv m_env;
};

void TstWallDialogOpeners::initTestCase()
{
    // The binding dialogs ask their nodes whether they are online.
    TRIVANE_REQUIRE_NETNS();
}

// Runs before each data row, so one opener's changes to the stored walls do not reach the next.
// Wall 5 is regular with 2 rows and 3 columns, wall 6 irregular with a total of 3840 x 2160.
void TstWallDialogOpeners::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    SQLiteDB::WallInfo regular = regularWall(5, 2, 3);
    regular.node_type = 53;
    regular.hz = 30;
    regular.timing = 1;
    // Differs from the 6 that streamDelayConfirmed expects to read back, so that test can tell a
    // write from the starting value.
    regular.node_r_level = 4;
    SQLiteDB::WallInfo irregular = irregularWall(6, 3840, 2160);
    irregular.node_type = 53;
    QVERIFY(storeWall(regular) && storeWall(irregular));
}

// Runs after a failed row too, so the next init does not meet an environment that is still up.
void TstWallDialogOpeners::cleanup()
{
    m_env.reset();
}

void TstWallDialogOpeners::opens_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<Inspect>("inspect");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("windowParent");
    QTest::addColumn<bool>("reportsChanges");
    // Built again here because the table is filled before init has stored anything for a row. The
    // lambdas below capture these walls by value, since they run after this function has returned.
    SQLiteDB::WallInfo regular = regularWall(5, 2, 3);
    regular.node_type = 53;
    regular.hz = 30;
    SQLiteDB::WallInfo irregular = irregularWall(6, 3840, 2160);
    irregular.node_type = 53;
    // Gives an empty string when the expected child is missing, so the row fails on its comparison
    // with "given" instead of on a null pointer. Wall 5 reads as "5 2x3".
    const Inspect grid = [](QDialog *d) {
        auto *wall = d->findChild<VirWall1 *>();
        return wall ? QStringLiteral("%1 %2x%3").arg(wall->wallId()).arg(wall->rows()).arg(wall->cols())
                    : QString();
    };
    const Inspect wallId = [](QDialog *d) {
        auto *wall = d->findChild<WallPreviewFrame *>();
        return wall ? QString::number(wall->wallId()) : QString();
    };
    // The cast makes the row also prove that the dialog is a UserSyncDlg. The rate read from it is
    // the hz of the wall passed in, 30 in both timing rows.
    const Inspect timing = [](QDialog *d) {
        auto *sync = qobject_cast<UserSyncDlg *>(d);
        auto *wall = d->findChild<WallPreviewFrame *>();
        return sync && wall ? QStringLiteral("%1 %2").arg(wall->wallId()).arg(sync->frameRate()) : QString();
    };
    // The ip and the label text go in through one arg call, so a percent sequence in the ip is not
    // taken as the marker for the text.
    const Inspect overlay = [](QDialog *d) {
        auto *o = qobject_cast<WallOverlayDlg *>(d);
        const QLabel *text = d->findChild<QLabel *>(QStringLiteral("textLabel"));
        return o && text ? QStringLiteral("%1 %2 \"%3\" %4").arg(o->wallType()).arg(o->wallId()).arg(o->ip(),
                                                                                                      text->text())
                         : QString();
    };
    // Openers that take no window are expected to show a dialog without a parent, hence false in
    // the windowParent column.
    QTest::newRow("bind nodes") << Open([regular](WallDialogOpeners &o, QWidget *, auto &c) {
        o.openBindNodes(regular, c);
    }) << grid << "BindNodeDlg"
       << "5 2x3" << false << true;
    QTest::newRow("bind irregular nodes") << Open([irregular](WallDialogOpeners &o, QWidget *, auto &c) {
        o.openBindIrregularNodes(irregular, c);
    }) << wallId << "BindIrregularNodeDlg"
       << "6" << false << true;
    QTest::newRow("wall layout") << Open([regular](WallDialogOpeners &o, QWidget *, auto &c) {
        o.openWallLayout(regular, c);
    }) << grid << "ChangeWallLayoutDlg"
       << "5 2x3" << false << true;
    QTest::newRow("irregular layout") << Open([irregular](WallDialogOpeners &o, QWidget *, auto &c) {
        o.openIrregularWallLayout(irregular, c);
    }) << wallId << "ChangeIrregularWallLayoutDlg"
       << "6" << false << true;
    QTest::newRow("output timing") << Open([regular](WallDialogOpeners &o, QWidget *, auto &c) {
        o.openOutputTiming(regular, c);
    }) << timing << "ChangeWallUserSyncDlg"
       << "5 30" << false << true;
    QTest::newRow("irregular output timing") << Open([irregular](WallDialogOpeners &o, QWidget *, auto &c) {
        // Captured values are const inside the lambda, so the rate is set on a copy. init sets no
        // hz on wall 6 itself; the expected 30 is the one handed over here.
        SQLiteDB::WallInfo w = irregular;
        w.hz = 30;
        o.openIrregularOutputTiming(w, c);
    }) << timing << "ChangeIrregularWallUserSyncDlg"
       << "6 30" << false << true;
    // Nothing is read from this dialog: the fixed "-" matches by itself and leaves class, title,
    // parent and change report to decide the row.
    QTest::newRow("audio nodes") << Open([](WallDialogOpeners &o, QWidget *, auto &c) { o.openAudioNodes(5, c); })
                                 << Inspect([](QDialog *) { return QStringLiteral("-"); }) << "BindWallAudioNodeDlg"
                                 << "-" << false << true;
    QTest::newRow("stream delay") << Open([](WallDialogOpeners &o, QWidget *w, auto &) {
        // The poll rejects the dialog, so the opener must return false and leave the caller's
        // level as it was. -1 cannot be confused with the 4 passed in.
        int level = -1;
        QVERIFY(!o.openStreamDelay(w, 5, 4, &level));
        QCOMPARE(level, -1);
    }) << Inspect([](QDialog *d) { return QString::number(d->findChild<QSlider *>()->value()); })
       << "WallSyncDlg"
       << "4" << true << false;
    const QString unavailable = QStringLiteral("此设置在当前版本中暂不可用");
    QTest::newRow("subtitles") << Open([](WallDialogOpeners &o, QWidget *w, auto &) {
        o.openSubtitles(w, 1, 5, QString());
    }) << overlay << "WallOsdDlg"
       << "1 5 \"\" " + unavailable << true << false;
    QTest::newRow("banners") << Open([](WallDialogOpeners &o, QWidget *w, auto &) {
        o.openBanners(w, 1, 5, QString());
    }) << overlay << "WallTableLogoDlg"
       << "1 5 \"\" " + unavailable << true << false;
    // The background editor itself: the wall it names and what it offers.
    const Inspect background = [](QDialog *d) {
        auto *o = qobject_cast<WallOverlayDlg *>(d);
        const QLabel *wall = d->findChild<QLabel *>(QStringLiteral("wallLabel"));
        const QPushButton *choose = d->findChild<QPushButton *>(QStringLiteral("chooseBtn"));
        // The absence of textLabel is part of the check: an overlay dialog that has that label
        // gives an empty string and fails the row.
        return o && wall && choose && !d->findChild<QLabel *>(QStringLiteral("textLabel"))
                   ? QStringLiteral("%1 %2 \"%3\" %4 %5").arg(o->wallType()).arg(o->wallId()).arg(o->ip(), wall->text(),
                                                                                              choose->text())
                   : QString();
    };
    QTest::newRow("background") << Open([](WallDialogOpeners &o, QWidget *w, auto &) {
        o.openBackground(w, 1, 6, QStringLiteral("127.0.0.2"));
    }) << background << "WallBackgroundDlg"
       << "1 6 \"127.0.0.2\" 屏组ID：6    节点IP：127.0.0.2 选择图片" << true << false;
}

void TstWallDialogOpeners::opens()
{
    QFETCH(Open, open);
    QFETCH(Inspect, inspect);
    QFETCH(QString, dialogClass);
    QFETCH(QString, given);
    QFETCH(bool, windowParent);
    QFETCH(bool, reportsChanges);
    QWidget window;
    window.show();
    WallDialogOpeners openers;
    QString seenClass;
    QString seenGiven;
    QString seenTitle;
    // Null is the expected parent in some rows, so the start value is a different, impossible
    // pointer that cannot pass for a result. It is compared but not dereferenced.
    QWidget *seenParent = reinterpret_cast<QWidget *>(1);
    int changes = 0;
    // Matches neither expected count, 0 or 1, so it shows when no dialog was looked at.
    int changesWhileOpen = -1;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Ticks before the dialog is modal are skipped. Once the class name is recorded later
        // ticks do nothing, so the dialog is inspected and rejected a single time.
        if (!dialog || !seenClass.isEmpty())
            return;
        seenClass = QString::fromLatin1(dialog->metaObject()->className());
        seenTitle = dialog->windowTitle();
        seenParent = dialog->parentWidget();
        seenGiven = inspect(dialog);
        // Looked up by name so that one test serves dialogs with and without this signal. Invoking
        // a signal emits it, and within one thread the connected slots run before the call
        // returns.
        if (dialog->metaObject()->indexOfSignal("signalDataChange()") >= 0)
            QMetaObject::invokeMethod(dialog, "signalDataChange");
        // Read before reject, to keep a report made by the dialog apart from one caused by closing
        // it.
        changesWhileOpen = changes;
        dialog->reject();
    });
    poll.start(10);
    // Blocks until the poll has rejected the dialog, which is why the timer must be running
    // beforehand.
    open(openers, &window, [&] { ++changes; });
    poll.stop();
    QCOMPARE(seenClass, dialogClass);
    QVERIFY(!seenTitle.isEmpty());
    QCOMPARE(seenGiven, given);
    QCOMPARE(seenParent, windowParent ? &window : nullptr);
    QCOMPARE(changesWhileOpen, reportsChanges ? 1 : 0);
    // A cancelled dialog must not report a change of its own while closing.
    QCOMPARE(changes, changesWhileOpen);
}

void TstWallDialogOpeners::streamDelayConfirmed()
{
    QWidget window;
    window.show();
    WallDialogOpeners openers;
    // Queued before the opener is called and run by the dialog's event loop, by which time the
    // dialog is the active modal widget. Setting 6 and clicking the button takes the confirming
    // path, where opens() covers the rejected one.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QSlider *>()->setValue(6);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
    });
    int level = -1;
    QVERIFY(openers.openStreamDelay(&window, 5, 4, &level));
    // A confirmed level has to arrive in two places: the caller's variable and the row of wall 5,
    // which init stored with 4.
    QCOMPARE(level, 6);
    QCOMPARE(m_env.db->value("SELECT node_r_level FROM dp_wall WHERE id = 5"), QStringLiteral("6"));
}

QTEST_MAIN(TstWallDialogOpeners)
#include "tst_walldialogopeners.moc"
