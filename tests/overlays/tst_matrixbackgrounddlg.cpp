/*
 * Drives the background dialog for the outputs of matrix 1, from the button click to the picture
 * drawn on a MatrixScreen. init builds a fresh environment with its own database, data folder and
 * notifier, and cleanup drops it, so no test sees another's rows or messages. The notifier stands
 * in for the file chooser: a test queues the answer, clicks the button, then checks the table
 * cell, the database columns and the file under the data folder. Screens are built anew from the
 * stored row, so what they show has to come from what was saved.
 */
#include <QtTest>

#include <QImageReader>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/matrixoutputtable.h"
#include "matrix/matrixscreen.h"
#include "overlays/matrixbackgrounddlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"

class TstMatrixBackgroundDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsTheOutputs();
    void chosenPictureIsShownByALaterPage();
    void unreadablePictureIsRefused();

private:
    QPushButton *button(MatrixBackgroundDlg &dlg, const QString &text);
    std::unique_ptr<MatrixScreen> screenOf(const QString &ip);

    WallTestEnv m_env;
    QString m_dataDir;
};

void TstMatrixBackgroundDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstMatrixBackgroundDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    m_dataDir = m_env.db->dir().filePath("home/Documents/Trivane");
    QVERIFY(QDir().mkpath(m_dataDir));
    // The singleton outlives a single test, so each init must point it at the new folder before a
    // dialog or screen is made.
    GlobalData::getInstance()->m_userDataDir = m_dataDir;
    // The third output row belongs to wall 2: a listing that ignored wall_id would show three rows
    // for matrix 1 instead of two.
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, width, height) VALUES "
                           "(1, '127.0.0.2', 'Left', 1920, 1080), (2, '127.0.0.3', 'Right', 1920, 1080);"
                           "INSERT INTO dp_matrix (id, name) VALUES (1, 'M');"
                           "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '127.0.0.2'), (1, '127.0.0.3'),"
                           " (2, '127.0.0.4');"));
}

void TstMatrixBackgroundDlg::cleanup()
{
    m_env.reset();
}

QPushButton *TstMatrixBackgroundDlg::button(MatrixBackgroundDlg &dlg, const QString &text)
{
    // Buttons are found by their visible text, so a changed label makes this return null.
    for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

std::unique_ptr<MatrixScreen> TstMatrixBackgroundDlg::screenOf(const QString &ip)
{
    SQLiteDB::MatrixOutputInfo info;
    // Zeroed first, so that a field getOne leaves alone holds no indeterminate value.
    std::memset(&info, 0, sizeof info);
    if (SQLiteDB::MatrixOutputTable().getOne(1, ip.toLatin1().constData(), &info) != 0)
        return nullptr;
    auto s = std::make_unique<MatrixScreen>();
    s->setOutputInfo(info);
    QVector<QRect> none;
    s->setGrid(1, 1, 1, 1, 1920, 1080, none);
    // A quarter of 1920 x 1080 each way, which keeps the output's 16:9 shape.
    s->resize(480, 270);
    s->show();
    return s;
}

void TstMatrixBackgroundDlg::listsTheOutputs()
{
    MatrixBackgroundDlg dlg(1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("底图设置"));
    QTableWidget *t = dlg.table();
    QCOMPARE(t->rowCount(), 2);
    QStringList rows;
    for (int row = 0; row < t->rowCount(); ++row)
        rows << t->item(row, MatrixBackgroundDlg::IpColumn)->text() + " "
                    + t->item(row, MatrixBackgroundDlg::NameColumn)->text();
    // Sorted so that the check does not depend on the order in which the dialog lists its rows.
    rows.sort();
    QCOMPARE(rows, (QStringList{"127.0.0.2 Left", "127.0.0.3 Right"}));
    QVERIFY(button(dlg, "选择图片"));
    QVERIFY(button(dlg, "清除底图"));
}

void TstMatrixBackgroundDlg::chosenPictureIsShownByALaterPage()
{
    QImage picture(32, 18, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The name says JPEG but the content is PNG, since the explicit format in save() wins over the
    // suffix. A plain copy of the file would therefore fail the format check below.
    const QString source = m_env.db->dir().filePath("chosen.jpg");
    QVERIFY(picture.save(source, "PNG"));
    {
        MatrixBackgroundDlg dlg(1);
        QTableWidget *t = dlg.table();
        // The row order is not assumed: the address in the first column tells which of the two
        // rows to use.
        const int row = t->item(0, 0)->text() == "127.0.0.2" ? 0 : 1;
        t->selectRow(row);
        t->setCurrentCell(row, 0);
        // The answer must be queued before the click, because the click is what asks for the file.
        m_env.notifier->answerNextFile(source);
        QTest::mouseClick(button(dlg, "选择图片"), Qt::LeftButton);
        QCOMPARE(t->item(row, MatrixBackgroundDlg::PictureColumn)->text(), QStringLiteral("matrixbg/1_127.0.0.2.jpg"));
    }
    QCOMPARE(m_env.db->rows("SELECT pic_path, client_pic_path FROM dp_matrix_outputs WHERE ip = '127.0.0.2'"),
             (QList<QStringList>{{"matrixbg/1_127.0.0.2.jpg", "matrixbg/1_127.0.0.2.jpg"}}));
    // Kept in the format the output's node takes its background in.
    QImageReader stored(m_dataDir + "/matrixbg/1_127.0.0.2.jpg");
    QCOMPARE(stored.format(), QByteArray("jpeg"));
    QCOMPARE(stored.size(), QSize(32, 18));
    // The copy stands when the chosen file goes.
    QVERIFY(QFile::remove(source));
    auto s = screenOf("127.0.0.2");
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    QVERIFY(!s->background().isNull());
    // JPEG is lossy, so pure red may come back slightly off; the limits below allow for that but
    // still reject an undrawn background.
    const QColor shown = s->grab().toImage().pixelColor(240, 200);
    QVERIFY2(shown.red() > 240 && shown.green() < 16 && shown.blue() < 16, qPrintable(shown.name()));
    auto other = screenOf("127.0.0.3");
    QVERIFY(other);
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    QVERIFY(other->background().isNull());

    // Cleared: the next page shows none.
    {
        MatrixBackgroundDlg dlg(1);
        QTableWidget *t = dlg.table();
        const int row = t->item(0, 0)->text() == "127.0.0.2" ? 0 : 1;
        t->setCurrentCell(row, 0);
        QTest::mouseClick(button(dlg, "清除底图"), Qt::LeftButton);
        QVERIFY(t->item(row, MatrixBackgroundDlg::PictureColumn)->text().isEmpty());
    }
    // A null QString equals an empty one in this comparison, so either form counts as cleared.
    QCOMPARE(m_env.db->value("SELECT pic_path FROM dp_matrix_outputs WHERE ip = '127.0.0.2'"), QString());
    auto cleared = screenOf("127.0.0.2");
    QVERIFY(cleared);
    QVERIFY(QTest::qWaitForWindowExposed(cleared.get()));
    QVERIFY(cleared->background().isNull());
}

void TstMatrixBackgroundDlg::unreadablePictureIsRefused()
{
    const QString source = m_env.db->dir().filePath("broken.png");
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    MatrixBackgroundDlg dlg(1);
    dlg.table()->setCurrentCell(0, 0);
    m_env.notifier->answerNextFile(source);
    QTest::mouseClick(button(dlg, "选择图片"), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"图片无法打开: broken.png"});
    // In SQL a NULL compared with '' is not true, so rows that never had a picture are not
    // counted, whether they hold NULL or an empty string.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_outputs WHERE pic_path != ''"), QStringLiteral("0"));
    QVERIFY(!QDir(m_dataDir + "/matrixbg").exists() || QDir(m_dataDir + "/matrixbg").isEmpty());
    QCOMPARE(m_env.notifier->fileRequests.size(), 1);
    // Cancelled: nothing is asked or stored.
    QTest::mouseClick(button(dlg, "选择图片"), Qt::LeftButton);
    // Lets a message that was queued by the click arrive, so that the count below would notice it.
    QCoreApplication::processEvents();
    QCOMPARE(m_env.notifier->texts().size(), 1);
}

QTEST_MAIN(TstMatrixBackgroundDlg)
#include "tst_matrixbackgrounddlg.moc"
