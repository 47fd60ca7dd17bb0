/*
 * Checks that the package reader hands a sink the same headers, names and data however the stream
 * is cut into pieces, and that it stops on broken input. Test packages are built as plain bytes,
 * pushed through a ProjectPackageReader, and the recording sink is compared afterwards. A package
 * is a 76-byte header, which announces the file count and the size of what follows it, then for
 * each file a head and its bytes. A reader serves one package: once that is complete it takes
 * nothing more, so the tests make a new reader and sink for each run.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "sync/projectpackagecodec.h"
#include "sync/projectpackagereader.h"
#include "sync/projectpackagesink.h"
#include "tests/support/projectpackagebytes.h"
#include "tests/support/recordingpackagesink.h"

using namespace ProjectPackageBytes;

namespace {

// The largest signed 32-bit value, so the well-formed packages here do not meet the size cap. Only
// the row "size over the cap" passes a lower one.
const qint64 kNoCap = 0x7fffffff;
const int kManyFiles = 100000;

// Feeds in pieces of `piece` bytes; returns the bytes taken.
int feed(ProjectPackageReader &reader, const QByteArray &bytes, int piece)
{
    int taken = 0;
    for (int at = 0; at < bytes.size(); at += piece) {
        const int n = qMin(piece, bytes.size() - at);
        const int t = reader.feed(bytes.constData() + at, n);
        taken += t;
        // A short take means the reader has completed its package or failed, so the rest is not
        // offered and the sum tells where it stopped.
        if (t < n)
            break;
    }
    return taken;
}

QByteArray sample()
{
    // One file spans many pieces, one has no data so that its entry ends with its head, and one is
    // last and short. With 72-byte heads this makes 76 + 3 * 72 + 3000 + 0 + 3 = 3295 bytes.
    return package(ProjectPackageCodec::kTypePictures,
                   {{"img/yuv/noinput.yuv", QByteArray(3000, 'y')}, {"empty.txt", QByteArray()}, {"top.txt", "top"}});
}

} // namespace

class TstProjectPackageReader : public QObject
{
    Q_OBJECT
private slots:
    void codecRoundTrip();
    void piecesOfAnySize();
    void bytesAfterThePackageAreNotTaken();
    void malformed_data();
    void malformed();
    void sinkRefusalEndsThePackage();
    void mutatedPackagesEndCleanly();
};

void TstProjectPackageReader::codecRoundTrip()
{
    PackProjectName h;
    h.name = "zh_cn";
    h.type = ProjectPackageCodec::kTypeConfig;
    h.fileCount = 2;
    h.packetSize = 200;
    const QByteArray bytes = ProjectPackageCodec::encodeHeader(h);
    QCOMPARE(bytes.size(), 76);
    // A round trip alone would also pass if encoder and decoder shared a mistake, so the bytes are
    // held against the test support's header() as well.
    QCOMPARE(bytes, header(2, 2, 200, "zh_cn"));
    PackProjectName back;
    QVERIFY(ProjectPackageCodec::decodeHeader(bytes.constData(), &back, nullptr));
    QCOMPARE(back.name, QByteArray("zh_cn"));
    QCOMPARE(back.type, 2);
    QCOMPARE(back.fileCount, 2);
    QCOMPARE(back.packetSize, 200);

    // 63 bytes is the longest name that fits: the field has 64, and the last must be the
    // terminating zero.
    const QByteArray name63(63, 'n');
    const QByteArray head = ProjectPackageCodec::encodeEntryHead(name63, 12345);
    QCOMPARE(head, entryHead(name63, 12345));
    QCOMPARE(head.left(4), QByteArray("TVPK"));
    PackFileEntry e;
    QVERIFY(ProjectPackageCodec::decodeEntryHead(head.constData(), &e, nullptr));
    QCOMPARE(e.name, name63);
    QCOMPARE(e.length, 12345);
    // A zero must stay inside the field.
    QVERIFY(ProjectPackageCodec::encodeEntryHead(QByteArray(64, 'n'), 1).isEmpty());
    h.name = QByteArray(64, 'n');
    QVERIFY(ProjectPackageCodec::encodeHeader(h).isEmpty());
}

void TstProjectPackageReader::piecesOfAnySize()
{
    const QByteArray bytes = sample();
    RecordingPackageSink whole;
    ProjectPackageReader wholeReader(&whole, kNoCap, kManyFiles);
    QCOMPARE(wholeReader.feed(bytes.constData(), bytes.size()), bytes.size());
    QVERIFY(wholeReader.isComplete());
    // The announced size counts only what follows the header, hence the 76 taken off.
    QCOMPARE(whole.headers, QStringList{" 3 3 " + QString::number(bytes.size() - 76)});
    QCOMPARE(whole.names, (QStringList{"0 img/yuv/noinput.yuv", "1 empty.txt", "2 top.txt"}));
    QCOMPARE(whole.data, (QList<QByteArray>{QByteArray(3000, 'y'), QByteArray(), "top"}));
    QCOMPARE(whole.ended, 3);

    // Sizes just below, at and above 72 and 76 let a piece end right before, on and right after
    // the end of an entry head or of the header, where a reader that buffers partial fields is
    // easiest to get wrong.
    for (int piece : {1, 2, 71, 72, 73, 75, 76, 77, 1000}) {
        RecordingPackageSink sink;
        ProjectPackageReader reader(&sink, kNoCap, kManyFiles);
        QCOMPARE(feed(reader, bytes, piece), bytes.size());
        QVERIFY2(reader.isComplete(), qPrintable(QString::number(piece)));
        QCOMPARE(sink.headers, whole.headers);
        QCOMPARE(sink.names, whole.names);
        QCOMPARE(sink.data, whole.data);
        QCOMPARE(reader.received(), qint64(bytes.size()));
    }
}

void TstProjectPackageReader::bytesAfterThePackageAreNotTaken()
{
    const QByteArray bytes = sample();
    RecordingPackageSink sink;
    ProjectPackageReader reader(&sink, kNoCap, kManyFiles);
    const QByteArray more = bytes + QByteArray(500, 'z');
    // The take stops at the package's last byte, so a caller can tell where the next data in the
    // same buffer begins.
    QCOMPARE(reader.feed(more.constData(), more.size()), bytes.size());
    QVERIFY(reader.isComplete());
    QCOMPARE(reader.feed("zz", 2), 0);
    QCOMPARE(sink.data.last(), QByteArray("top"));
}

void TstProjectPackageReader::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("entriesBegun");

    const QByteArray a = entry("a", "aaaa");
    // An entry with a 72-byte head and 4 bytes of data: n is 76.
    const int n = a.size();
    QTest::newRow("count 0") << header(3, 0, 0) << kNoCap << 0;
    QTest::newRow("negative count") << header(3, -1, n) + a << kNoCap << 0;
    QTest::newRow("negative size") << header(3, 1, -5) + a << kNoCap << 0;
    QTest::newRow("size too small for the count") << header(3, 2, 100) + a << kNoCap << 0;
    QTest::newRow("size over the cap") << header(3, 1, n) + a << qint64(n - 1) << 0;
    // 80 bytes are announced and the head uses 72, so 8 remain for a file that claims 9. The entry
    // is refused before the sink hears its name.
    QTest::newRow("entry past the end") << header(3, 1, 80) + entryHead("a", 9) + "aaaaaaaaa" << kNoCap << 0;
    QTest::newRow("negative length") << header(3, 1, 80) + entryHead("a", -1) + QByteArray(8, 'x') << kNoCap << 0;
    QTest::newRow("unterminated name") << header(3, 1, 72) + entryHead(QByteArray(64, 'n'), 0) << kNoCap << 0;
    // The count is used up after one entry while 3 announced bytes remain. Count and size must run
    // out together.
    QTest::newRow("bytes left after the last entry") << header(3, 1, n + 3) + a + "xyz" << kNoCap << 1;
    // 144 bytes would just hold two empty entries, so the header passes. The first entry uses 76,
    // and the 68 left cannot hold a second head.
    QTest::newRow("package ends before the count")
        << header(3, 2, 144) + a + QByteArray(144 - n, 'x') << kNoCap << 1;
    // 152 bytes are announced; the first entry and the second head use 148, leaving 4 for a file
    // of 5.
    QTest::newRow("second entry past the end") << header(3, 2, 2 * n) + a + entryHead("b", 5) + "bbbb" << kNoCap << 1;
}

void TstProjectPackageReader::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, cap);
    QFETCH(int, entriesBegun);
    // Byte by byte, in sevens and in one go: the failure must not depend on how much of a bad
    // field arrives at once.
    for (int piece : {1, 7, bytes.size()}) {
        RecordingPackageSink sink;
        ProjectPackageReader reader(&sink, cap, kManyFiles);
        feed(reader, bytes, piece);
        QVERIFY(reader.hasFailed());
        QVERIFY(!reader.error().isEmpty());
        QCOMPARE(sink.names.size(), entriesBegun);
        // Nothing is ever handed on past the bytes the header announced.
        for (const QByteArray &d : sink.data)
            QVERIFY(d.size() <= 4);
    }
}

void TstProjectPackageReader::sinkRefusalEndsThePackage()
{
    const QByteArray bytes = package(3, {{"a", "1"}, {"bad", "2"}, {"c", "3"}});
    RecordingPackageSink sink;
    sink.refuse = "bad";
    ProjectPackageReader reader(&sink, kNoCap, kManyFiles);
    // The refusal comes at the second of three entries, so the reader must leave bytes untaken.
    QVERIFY(reader.feed(bytes.constData(), bytes.size()) < bytes.size());
    QVERIFY(reader.hasFailed());
    QCOMPARE(reader.error(), QStringLiteral("refused"));
    QCOMPARE(sink.names, QStringList{"0 a"});

    // Too many files is refused at the header.
    RecordingPackageSink counted;
    // Three files against a limit of 2: the sink must not even see the header.
    ProjectPackageReader limited(&counted, kNoCap, 2);
    limited.feed(bytes.constData(), bytes.size());
    QVERIFY(limited.hasFailed());
    QVERIFY(counted.headers.isEmpty());
}

// Packages with random bytes changed end complete or failed, never read
// past what they were given (the sanitizers watch).
void TstProjectPackageReader::mutatedPackagesEndCleanly()
{
    // A fixed seed makes each run change the same bytes, so a failing round can be repeated.
    QRandomGenerator rng(20240613);
    const QByteArray bytes = sample();
    for (int round = 0; round < 3000; ++round) {
        QByteArray m = bytes;
        const int changes = 1 + int(rng.bounded(4));
        for (int i = 0; i < changes; ++i)
            m[int(rng.bounded(m.size()))] = char(rng.bounded(256));
        // The + 1 lets the cut fall anywhere from 0 bytes to the full length; with 0 bytes feed()
        // returns 0 without calling the reader.
        m.truncate(int(rng.bounded(m.size() + 1)));
        RecordingPackageSink sink;
        ProjectPackageReader reader(&sink, kNoCap, kManyFiles);
        // The piece is 1 to 200 bytes. It must not be 0, or the loop in feed() would not advance.
        const int taken = feed(reader, m, 1 + int(rng.bounded(200)));
        QVERIFY(taken <= m.size());
        qint64 handed = 0;
        for (const QByteArray &d : sink.data)
            handed += d.size();
        QVERIFY(handed <= m.size());
    }
}

QTEST_GUILESS_MAIN(TstProjectPackageReader)
#include "tst_projectpackagereader.moc"
