/*
 * Compares the two lowest pixel rows of several client dialogs, each drawn at more than one size.
 * The data function hands over factories instead of dialogs, because Qt Test runs it before init()
 * has made the database. The test function then calls the factory with the database folder, shows
 * the dialog, grabs it and counts the columns that differ. init() runs before each row and puts
 * the shared UIData fields and the notifier in a known state.
 */
#include <functional>
#include <memory>

#include <QImage>
#include <QtTest>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "client/configdlg.h"
#include "client/initdlg.h"
#include "client/logindlg.h"
#include "client/selectlangdlg.h"
#include "client/welcomedlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

// The client's dialogs as drawn: the last row of pixels is the dialog's own
// background like the row above it, not a line or an unpainted strip.
class TstDialogEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bottomRowIsBackground_data();
    void bottomRowIsBackground();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

using Make = std::function<QDialog *(const QString &folder)>;
// Lets Qt Test keep a factory in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Make)

void TstDialogEdges::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
}

void TstDialogEdges::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData::getInstance()->m_managerIp.clear();
    UIData::getInstance()->m_currentUserId = 0;
}

void TstDialogEdges::cleanup()
{
    m_notifier.reset();
    m_db.reset();
}

void TstDialogEdges::bottomRowIsBackground_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QSize>("size");
    const Make lang = [](const QString &) { return new SelectLangDlg; };
    const Make initDlg = [](const QString &folder) { return new InitDlg(folder, folder); };
    const Make welcome = [](const QString &) {
        auto *dlg = new WelcomeDlg;
        // Stopped so that no timeout arrives while the test waits for the window and takes the
        // picture.
        dlg->checkTimer()->stop();
        return dlg;
    };
    const Make login = [](const QString &) { return new LoginDlg; };
    const Make config = [](const QString &) { return new ConfigDlg; };
    // Each at its own size (an empty size) and at a few others, odd and even.
    for (const QSize &size : {QSize(), QSize(640, 480), QSize(801, 603)}) {
        // QSize() is -1 by -1 and counts as empty, so its rows end in "own"; QSize(801, 603) gives
        // names such as "login 801x603".
        const QString at = size.isEmpty() ? QStringLiteral("own") : QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable("selectlang " + at)) << lang << size;
        QTest::newRow(qPrintable("init " + at)) << initDlg << size;
        QTest::newRow(qPrintable("welcome " + at)) << welcome << size;
        QTest::newRow(qPrintable("login " + at)) << login << size;
    }
    QTest::newRow("config 1366x740") << config << QSize(1366, 740);
    QTest::newRow("config 1025x701") << config << QSize(1025, 701);
}

void TstDialogEdges::bottomRowIsBackground()
{
    QFETCH(Make, make);
    QFETCH(QSize, size);
    // Owned here, so the dialog is gone before cleanup() drops the database, also when a check
    // returns early.
    std::unique_ptr<QDialog> dlg(make(m_db->dir().path()));
    if (!size.isEmpty())
        dlg->resize(size);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QApplication::processEvents();
    // RGB32 carries no alpha, so the comparison below is of colours alone.
    const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is in device pixels: at a ratio of 2 a 640x480 dialog gives 1280x960.
    QCOMPARE(shot.size(), dlg->size() * shot.devicePixelRatio());
    const int h = shot.height();
    const int w = shot.width();
    QVERIFY(h > 2 && w > 2);
    int differ = 0;
    QString first;
    for (int x = 0; x < w; ++x) {
        const QRgb last = shot.pixel(x, h - 1);
        const QRgb above = shot.pixel(x, h - 2);
        // Row against row, not against a fixed colour, so a side border that crosses both rows
        // passes.
        if (last != above) {
            if (!differ)
                first = QStringLiteral("x %1: %2 under %3")
                            .arg(x)
                            .arg(QColor(last).name(), QColor(above).name());
            ++differ;
        }
    }
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 pixels of the last row differ, first at %3")
                                         .arg(differ)
                                         .arg(w)
                                         .arg(first)));
}

QTEST_MAIN(TstDialogEdges)
#include "tst_dialogedges.moc"
