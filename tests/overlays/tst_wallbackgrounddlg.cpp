/*
 * Tests the editor that stores a background for a wall or for one output of a matrix. setData
 * picks the target: 1 with a wall id, or 0 with a matrix id and an output address. A test then
 * answers the file request, clicks, and compares four things: the two path columns, the files in
 * the data folder, the emitted signals and the texts shown. Refusals are checked by taking the
 * columns and files before the click and expecting them unchanged after it. init gives each data
 * row a new database, notifier and data folder, and cleanup drops the database and notifier.
 */
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

#include <memory>

#include "app/globaldata.h"
#include "overlays/wallbackgrounddlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

constexpr int kWall = 5;
// Takes only copies named for wall 5: wallbg/5_0123456789abcdef.jpg matches, while the same name
// with 6_ does not.
const QRegularExpression kWallCopy(QStringLiteral("^wallbg/5_[0-9a-f]{16}\\.jpg$"));
// Makes every later UPDATE of dp_wall fail, for choosing and clearing alike, while reads still
// work. It has to be installed after any step that must store something.
const QByteArray kRefuseWall = "CREATE TRIGGER refuse BEFORE UPDATE ON dp_wall BEGIN SELECT RAISE(ABORT, 'no'); END;";

// A BMP whose header announces that size and that holds no pixels: only a
// reader that judges the header before decoding calls it too large.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray b(54, '\0');
    // BMP fields are little-endian, so the values are converted whatever the byte order of the
    // host.
    auto put32 = [&b](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    auto put16 = [&b](int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    // The file size and the offset of the pixels are both 54, the 14-byte file header plus the
    // 40-byte info header: the file ends where its pixels would begin.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    return b;
}

} // namespace

// The background editor of a wall against the database and the data folder:
// what it stores, what it refuses, and that a refusal changes nothing.
class TstWallBackgroundDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosing_data();
    void choosing();
    void clearing_data();
    void clearing();
    void matrixOutput_data();
    void matrixOutput();

private:
    // A picture file of that kind, made in the working folder.
    QString fixture(const QString &kind);
    // Every file of the data folder with a digest of its bytes.
    QStringList dataFiles() const;
    QStringList storedColumns(const QByteArray &table = "dp_wall", const QByteArray &where = "id = 5");
    void choose(WallBackgroundDlg &dlg, const QString &file);
    // The boxes shown: queued, they are waited for; none expected, what was
    // queued so far is let through first.
    void expectMessages(const QStringList &texts);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    QString m_dataDir;
};

void TstWallBackgroundDlg::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_dataDir = m_db->dir().filePath("home/Documents/Trivane");
    QVERIFY(QDir().mkpath(m_dataDir));
    GlobalData::getInstance()->m_userDataDir = m_dataDir;
    // Wall 6 never gets a picture and serves as the empty wall to compare with. Matrix 2 has a
    // single output, 127.0.0.7.
    QVERIFY(m_db->exec("INSERT INTO dp_wall (id, name) VALUES (5, 'five'), (6, 'six');"
                       "INSERT INTO dp_output_id (id, ip, name, width, height) VALUES (1, '127.0.0.7', 'Out', 1920, 1080);"
                       "INSERT INTO dp_matrix (id, name) VALUES (2, 'M');"
                       "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (2, '127.0.0.7');"));
}

void TstWallBackgroundDlg::cleanup()
{
    // Torn down in the reverse order of init, the notifier before the database.
    m_notifier.reset();
    m_db.reset();
}

// Returns the path of the file, or an empty string if it could not be written or the kind is
// unknown. The files lie outside the data folder, so dataFiles() does not count them.
QString TstWallBackgroundDlg::fixture(const QString &kind)
{
    const auto picture = [this](const QString &name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_db->dir().filePath(name);
        return image.save(path, "PNG") ? path : QString();
    };
    if (kind == "red")
        return picture("chosen.png", QSize(64, 36), Qt::red);
    if (kind == "blue")
        return picture("earlier.png", QSize(64, 36), Qt::blue);
    // 8192 is the longest side accepted; this and the two kinds after it test both sides of that
    // limit, while the other side stays at 1 so that memory plays no part.
    if (kind == "widest")
        return picture("widest.png", QSize(8192, 1), Qt::red);
    if (kind == "wide")
        return picture("wide.png", QSize(8193, 1), Qt::red);
    if (kind == "tall")
        return picture("tall.png", QSize(1, 8193), Qt::red);
    // Both sides are under 8192, so only the memory limit can refuse it: 4097 x 4096 pixels at 4
    // bytes are 67125248 bytes, 16384 more than 64 MiB.
    if (kind == "huge header")
        return m_db->dir().writeFile("huge.bmp", bmpHeader(4097, 4096)) ? m_db->dir().filePath("huge.bmp") : QString();
    if (kind == "text")
        return m_db->dir().writeFile("broken.png", "not a picture") ? m_db->dir().filePath("broken.png") : QString();
    if (kind == "empty")
        return m_db->dir().writeFile("empty.jpg", QByteArray()) ? m_db->dir().filePath("empty.jpg") : QString();
    return QString();
}

// Gives one "path digest" entry per file, so comparing two lists reveals a file that was added,
// removed or rewritten. Callers split at the first space to get the path back.
QStringList TstWallBackgroundDlg::dataFiles() const
{
    QStringList out;
    QDirIterator it(m_dataDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out << QDir(m_dataDir).relativeFilePath(path) + " "
                   + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
    // The directory iterator promises no order, so the lists are sorted to be comparable.
    out.sort();
    return out;
}

QStringList TstWallBackgroundDlg::storedColumns(const QByteArray &table, const QByteArray &where)
{
    const QList<QStringList> rows = m_db->rows("SELECT pic_path, client_pic_path FROM " + table + " WHERE " + where);
    // With no matching row the list is empty; callers read it with value(), which then gives an
    // empty string instead of failing on the index.
    return rows.isEmpty() ? QStringList() : rows.first();
}

void TstWallBackgroundDlg::choose(WallBackgroundDlg &dlg, const QString &file)
{
    // Queued before the click, because click() runs the handler that asks for the file.
    m_notifier->answerNextFile(file);
    dlg.findChild<QPushButton *>(QStringLiteral("chooseBtn"))->click();
}

// The notifier keeps its texts for the whole test, so the list must name everything shown since
// init. A failed comparison returns from this helper only: the test is marked as failed, but its
// caller goes on.
void TstWallBackgroundDlg::expectMessages(const QStringList &texts)
{
    if (texts.isEmpty()) {
        QCoreApplication::processEvents();
        QCOMPARE(m_notifier->texts(), QStringList());
    } else {
        QTRY_COMPARE(m_notifier->texts(), texts);
    }
}

void TstWallBackgroundDlg::choosing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("earlier");
    // The fault names what is broken before the choice under test: the folder, the database or the
    // wall id. An empty message means that the choice must succeed.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    const QString tooLarge = QStringLiteral("图片过大: %1。每边最多 8192 像素，解码后最多 64 MiB。");
    QTest::newRow("first picture") << "red" << false << "" << "";
    QTest::newRow("another picture replaces the earlier") << "red" << true << "" << "";
    QTest::newRow("the widest side taken") << "widest" << false << "" << "";
    QTest::newRow("one pixel too wide") << "wide" << true << "" << tooLarge.arg("wide.png (8193 x 1)");
    QTest::newRow("one pixel too tall") << "tall" << true << "" << tooLarge.arg("tall.png (1 x 8193)");
    QTest::newRow("header announces over 64 MiB")
        << "huge header" << true << "" << tooLarge.arg("huge.bmp (4097 x 4096)");
    QTest::newRow("not a picture") << "text" << true << "" << "图片无法打开: broken.png";
    QTest::newRow("empty file") << "empty" << false << "" << "图片无法打开: empty.jpg";
    // The %1 stays open because this function runs before init, when the data folder is not known
    // yet; choosing() fills it in.
    QTest::newRow("folder cannot be written") << "red" << false << "folder" << "图片无法保存到: %1";
    QTest::newRow("database refuses") << "red" << true << "trigger" << "底图无法写入数据库";
    // The picture chosen is the one already stored, so undoing the refused choice must not delete
    // the copy that the row still names.
    QTest::newRow("database refuses the same picture again") << "blue" << true << "trigger" << "底图无法写入数据库";
    QTest::newRow("no such wall") << "red" << false << "no wall" << "屏组不存在";
}

void TstWallBackgroundDlg::choosing()
{
    QFETCH(QString, kind);
    QFETCH(bool, earlier);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    WallBackgroundDlg dlg;
    // No dp_wall row has id 99. The checks still read wall 5, which must stay empty in that case.
    dlg.setData(1, fault == "no wall" ? 99 : kWall, QString());
    QSignalSpy set(&dlg, &WallBackgroundDlg::signalSetBackground);
    QStringList before;
    if (earlier) {
        choose(dlg, fixture("blue"));
        expectMessages({});
        QCOMPARE(set.size(), 1);
        before = storedColumns();
        QVERIFY2(kWallCopy.match(before.value(0)).hasMatch(), qPrintable(before.value(0)));
        // Forgets the signal of the first choice, so that the counts below concern the second one
        // alone.
        set.clear();
    }
    // Installed only now, as it would also have refused the earlier picture.
    if (fault == "trigger")
        QVERIFY(m_db->exec(kRefuseWall));
    // A plain file under the folder's name stops the folder from being created. It is written
    // before the listing below, so it counts as part of the unchanged state.
    if (fault == "folder")
        QVERIFY(m_db->dir().writeFile("home/Documents/Trivane/wallbg", "a file where the folder goes"));
    const QStringList filesBefore = dataFiles();
    const QString file = fixture(kind);
    QVERIFY(!file.isEmpty());
    choose(dlg, file);

    if (!message.isEmpty()) {
        if (fault == "folder")
            message = message.arg(QDir::toNativeSeparators(m_dataDir + "/wallbg"));
        expectMessages({message});
        QCOMPARE(set.size(), 0);
        QCOMPARE(storedColumns(), earlier ? before : (QStringList{"", ""}));
        QCOMPARE(dataFiles(), filesBefore);
        // The status must be empty even where an earlier choice succeeded: a refusal may not leave
        // the words of that success standing.
        QCOMPARE(dlg.status()->text(), QString());
        // What was stored before is still shown.
        QCOMPARE(!dlg.preview()->pixmap(Qt::ReturnByValue).isNull(), earlier);
        return;
    }
    expectMessages({});
    const QStringList stored = storedColumns();
    QVERIFY2(kWallCopy.match(stored.value(0)).hasMatch(), qPrintable(stored.value(0)));
    QCOMPARE(stored.value(1), stored.value(0));
    // Only the new copy stays, a JPEG of the chosen picture.
    QCOMPARE(dataFiles().size(), 1);
    // The space ends the path in the entry, so a longer file name that begins alike does not pass.
    QVERIFY(dataFiles().first().startsWith(stored.first() + " "));
    QImageReader copy(m_dataDir + "/" + stored.first());
    QCOMPARE(copy.format(), QByteArray("jpeg"));
    const QImage image = copy.read();
    QCOMPARE(image.size(), QImageReader(file).size());
    // Every row that succeeds uses a red picture, so this fails if the earlier blue one was kept.
    // The margins allow for JPEG loss.
    const QColor c = image.pixelColor(0, 0);
    QVERIFY2(c.red() > 240 && c.green() < 16 && c.blue() < 16, qPrintable(c.name()));
    QCOMPARE(set.size(), 1);
    QCOMPARE(set.first(), (QVariantList{1, kWall, QString(), stored.first(), stored.first()}));
    QCOMPARE(dlg.status()->text(), QStringLiteral("底图已保存"));
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("clearBtn"))->isEnabled());
    // The wall's other dialogs, opened later, show what is stored.
    WallBackgroundDlg later;
    later.setData(1, kWall, QString());
    QVERIFY(!later.preview()->pixmap(Qt::ReturnByValue).isNull());
    // The same dialog moves from a wall with a picture to one without, so the old preview and the
    // enabled button must both go.
    later.setData(1, 6, QString());
    QCOMPARE(later.preview()->text(), QStringLiteral("未设置底图"));
    QVERIFY(!later.findChild<QPushButton *>(QStringLiteral("clearBtn"))->isEnabled());
}

void TstWallBackgroundDlg::clearing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // Paths expected to remain after clearing. An empty stored column means that the test makes
    // the copy through the editor itself.
    QTest::addColumn<QStringList>("filesLeft");
    QTest::newRow("the editor's copy goes") << "" << "" << "" << QStringList();
    // Named as the editor names them, but another wall's: this row's name
    // came from elsewhere.
    QTest::newRow("another wall's copy stays")
        << "wallbg/6_0123456789abcdef.jpg" << "" << "" << QStringList{"wallbg/6_0123456789abcdef.jpg"};
    QTest::newRow("a file the editor did not write stays")
        << "wallbg/logo.jpg" << "" << "" << QStringList{"wallbg/logo.jpg"};
    // The word "copy" stands for the path of the editor's own copy, which is known only once the
    // test has made it.
    QTest::newRow("database refuses") << "" << "trigger" << "底图无法从数据库清除" << QStringList{"copy"};
}

void TstWallBackgroundDlg::clearing()
{
    QFETCH(QString, stored);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QStringList, filesLeft);
    WallBackgroundDlg dlg;
    dlg.setData(1, kWall, QString());
    if (stored.isEmpty()) {
        choose(dlg, fixture("red"));
        stored = storedColumns().value(0);
        QVERIFY(kWallCopy.match(stored).hasMatch());
    } else {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(QDir().mkpath(m_dataDir + "/wallbg") && image.save(m_dataDir + "/" + stored, "JPG"));
        // ?1 appears twice, so the one bound value goes into both columns.
        QVERIFY(m_db->exec("UPDATE dp_wall SET pic_path = ?1, client_pic_path = ?1 WHERE id = 5", {stored}));
        // The row was changed behind the dialog's back, so it is loaded again; the first setData
        // saw no picture.
        dlg.setData(1, kWall, QString());
    }
    if (fault == "trigger")
        QVERIFY(m_db->exec(kRefuseWall));
    QSignalSpy cleared(&dlg, &WallBackgroundDlg::signalClearBackground);
    auto *clear = dlg.findChild<QPushButton *>(QStringLiteral("clearBtn"));
    QVERIFY(clear->isEnabled());
    clear->click();

    expectMessages(message.isEmpty() ? QStringList() : QStringList{message});
    QStringList files;
    for (const QString &f : dataFiles())
        files << f.section(QLatin1Char(' '), 0, 0);
    if (filesLeft == QStringList{"copy"})
        filesLeft = QStringList{stored};
    QCOMPARE(files, filesLeft);
    if (!message.isEmpty()) {
        // A refused clearing keeps both the path and the file, so the wall still has its picture
        // and the button stays usable.
        QCOMPARE(storedColumns(), (QStringList{stored, stored}));
        QCOMPARE(cleared.size(), 0);
        QVERIFY(clear->isEnabled());
        return;
    }
    QCOMPARE(storedColumns(), (QStringList{"", ""}));
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(cleared.first(), (QVariantList{1, kWall, QString()}));
    QCOMPARE(dlg.status()->text(), QStringLiteral("底图已清除"));
    QCOMPARE(dlg.preview()->text(), QStringLiteral("未设置底图"));
    QVERIFY(!clear->isEnabled());
}

void TstWallBackgroundDlg::matrixOutput_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("message");
    QTest::newRow("the page's current output") << "127.0.0.7" << "";
    QTest::newRow("no output current") << "" << "矩阵输出不存在";
    QTest::newRow("an output of no matrix") << "127.0.0.8" << "矩阵输出不存在";
    // The address becomes part of the stored file name, so one with ../ in it must be refused
    // before a file is written.
    QTest::newRow("not an address") << "../127.0.0.7" << "矩阵输出不存在";
}

void TstWallBackgroundDlg::matrixOutput()
{
    QFETCH(QString, ip);
    QFETCH(QString, message);
    WallBackgroundDlg dlg;
    dlg.setData(0, 2, ip);
    QSignalSpy set(&dlg, &WallBackgroundDlg::signalSetBackground);
    choose(dlg, fixture("red"));
    expectMessages(message.isEmpty() ? QStringList() : QStringList{message});
    // A matrix's id names no wall: the walls' rows stay as they were.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall WHERE pic_path != ''"), QStringLiteral("0"));
    // Always reads the one existing output, so the refused rows also show that its columns were
    // not touched by mistake.
    const QStringList stored = storedColumns("dp_matrix_outputs", "wall_id = 2 AND ip = '127.0.0.7'");
    if (!message.isEmpty()) {
        QCOMPARE(stored, (QStringList{"", ""}));
        QCOMPARE(set.size(), 0);
        QCOMPARE(dataFiles(), QStringList());
        return;
    }
    QVERIFY2(QRegularExpression("^matrixbg/2_127\\.0\\.0\\.7_[0-9a-f]{16}\\.jpg$").match(stored.value(0)).hasMatch(),
             qPrintable(stored.value(0)));
    QCOMPARE(stored.value(1), stored.value(0));
    QCOMPARE(set.size(), 1);
    QCOMPARE(set.first(), (QVariantList{0, 2, ip, stored.first(), stored.first()}));
    QSignalSpy cleared(&dlg, &WallBackgroundDlg::signalClearBackground);
    // Clears in the same dialog without a new setData, so it must already know the path it has
    // just stored.
    dlg.findChild<QPushButton *>(QStringLiteral("clearBtn"))->click();
    QCOMPARE(storedColumns("dp_matrix_outputs", "wall_id = 2 AND ip = '127.0.0.7'"), (QStringList{"", ""}));
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(dataFiles(), QStringList());
}

QTEST_MAIN(TstWallBackgroundDlg)
#include "tst_wallbackgrounddlg.moc"
