/*
 * Checks how a byte stream is cut into sync frames and how the text of a frame is read back. A
 * helper plays the socket: it copies bytes to where the reader wants them, commits them and
 * collects what comes out. The table-driven test uses it for whole, split, empty and oversized
 * frames, and a second test reuses one reader to follow its buffer. The last test needs no reader,
 * since it works on finished frames whose length field may not match their bytes.
 */
#include <cstring>

#include <QtTest>

#include "sync/syncframe.h"
#include "sync/syncframereader.h"

namespace {

// Builds a bare 20-byte header with the type at offset 4 and the length at offset 12, both
// little-endian. No payload is attached, so a row can announce a length without having to supply
// it.
QByteArray header(quint32 type, quint32 length)
{
    QByteArray h(20, '\0');
    qToLittleEndian<quint32>(type, h.data() + 4);
    qToLittleEndian<quint32>(length, h.data() + 12);
    return h;
}

// Feeds the stream in pieces of at most `piece` bytes, never more than the
// reader asks for; returns the statuses other than NeedMore and the frames.
QList<int> feed(SyncFrameReader &reader, const QByteArray &stream, int piece, QList<QByteArray> *frames)
{
    QList<int> statuses;
    int at = 0;
    while (at < stream.size()) {
        // Bounding the piece by missing() stops a copy at the end of the current header or
        // payload, so a large piece cannot run into the next frame. The loop relies on missing()
        // and piece being above zero; otherwise it would not advance.
        const int n = qMin(qMin(piece, reader.missing()), stream.size() - at);
        std::memcpy(reader.writePosition(), stream.constData() + at, size_t(n));
        at += n;
        const SyncFrameReader::Status s = reader.commit(n);
        // The frame is taken right at Complete, before the next turn of the loop writes into the
        // reader again.
        if (s == SyncFrameReader::Complete)
            frames->append(reader.frame());
        if (s != SyncFrameReader::NeedMore)
            statuses.append(int(s));
    }
    return statuses;
}

} // namespace

class TestSyncFrameReader : public QObject
{
    Q_OBJECT
private slots:
    void readsFramesFromAStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("frames");

        const QByteArray cmd = SyncFrame::encode(SyncFrame::kCommand, "{\"cmd\":\"a\"}");
        const int complete = SyncFrameReader::Complete;
        QTest::newRow("one frame at once") << cmd << 4096 << QList<int>{complete} << 1;
        QTest::newRow("one byte at a time") << cmd + cmd << 1 << QList<int>{complete, complete} << 2;
        // Three statuses but two frames: the header with length 0 is reported as Empty and hands
        // over nothing, and the frame behind it must still be found at its proper start.
        QTest::newRow("an empty frame between two")
            << cmd + header(SyncFrame::kCommand, 0) + cmd << 4096
            << QList<int>{complete, int(SyncFrameReader::Empty), complete} << 2;
        QTest::newRow("a payload of 10 MiB + 1 is refused at its header")
            << header(SyncFrame::kCommand, SyncFrame::kMaxPayload + 1) << 4096
            << QList<int>{int(SyncFrameReader::TooLong)} << 0;
        // In 32 bits, 20 + 0xFFFFFFFF wraps to 19, which would pass for a tiny frame. The row
        // holds the reader to refusing the length itself.
        QTest::newRow("the largest length the header can hold")
            << header(SyncFrame::kCommand, 0xFFFFFFFFu) << 4096 << QList<int>{int(SyncFrameReader::TooLong)} << 0;
        QTest::newRow("a header cut short waits") << cmd.left(12) << 4096 << QList<int>{} << 0;
        // The frame has 31 bytes, 20 of header and 11 of JSON. Cutting it at 25 leaves 5 payload
        // bytes, so the header has been accepted and the reader is waiting inside the payload.
        QTest::newRow("a payload cut short waits") << cmd.left(25) << 4096 << QList<int>{} << 0;
    }

    void readsFramesFromAStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, piece);
        QFETCH(QList<int>, statuses);
        QFETCH(int, frames);
        SyncFrameReader reader;
        QList<QByteArray> got;
        QCOMPARE(feed(reader, stream, piece, &got), statuses);
        QCOMPARE(got.size(), frames);
        for (const QByteArray &f : got) {
            QCOMPARE(f, SyncFrame::encode(SyncFrame::kCommand, "{\"cmd\":\"a\"}"));
            QCOMPARE(SyncFrame::payloadText(f), QByteArray("{\"cmd\":\"a\"}"));
        }
    }

    // One reader serves the whole test, because the capacity under test depends on the frames it
    // has already held.
    void theBufferGrowsToWholeKibAndNeverShrinks()
    {
        SyncFrameReader reader;
        QList<QByteArray> got;
        QCOMPARE(reader.capacity(), 2048);
        const QByteArray hundred = SyncFrame::encode(SyncFrame::kCommand, QByteArray(100, 'a'));
        feed(reader, hundred + hundred, 4096, &got);
        QCOMPARE(reader.capacity(), 2048);
        const QByteArray big = SyncFrame::encode(SyncFrame::kReply, QByteArray(5000, 'b'));
        feed(reader, big, 4096, &got);
        // The frame takes 20 + 5000 = 5020 bytes, which rounds up to 5 * 1024 = 5120.
        QCOMPARE(reader.capacity(), 5120);
        QCOMPARE(got.last(), big);
        feed(reader, hundred, 4096, &got);
        QCOMPARE(reader.capacity(), 5120);
        QCOMPARE(got.size(), 4);
        QCOMPARE(got.last(), hundred);

        const QByteArray largest = SyncFrame::encode(SyncFrame::kCommand, QByteArray(int(SyncFrame::kMaxPayload), 'c'));
        feed(reader, largest, 1 << 20, &got);
        QCOMPARE(got.last().size(), 20 + int(SyncFrame::kMaxPayload));
        // 20 bytes beyond a whole number of KiB cost one more KiB, of which 1024 - 20 = 1004 bytes
        // stay unused.
        QCOMPARE(reader.capacity(), 20 + int(SyncFrame::kMaxPayload) + 1004);
    }

    void payloadTextEndsAtItsLengthOrItsFirstZero_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << SyncFrame::encode(SyncFrame::kCommand, "{}") << QByteArray("{}");
        // The size 5 is given explicitly because QByteArray would otherwise stop at the zero byte
        // and the xx behind it would not be in the frame.
        QTest::newRow("a zero byte ends it") << SyncFrame::encode(SyncFrame::kCommand, QByteArray("{}\0xx", 5))
                                             << QByteArray("{}");
        // The length field is overwritten after encoding: it says 100 while 7 payload bytes exist,
        // so the text must end where the frame does. The next row turns this round, with 5 bytes
        // present and 2 announced.
        QByteArray shortFrame = SyncFrame::encode(SyncFrame::kCommand, "{\"a\":1}");
        qToLittleEndian<quint32>(100, shortFrame.data() + 12);
        QTest::newRow("an announced length past the bytes") << shortFrame << QByteArray("{\"a\":1}");
        QByteArray longFrame = SyncFrame::encode(SyncFrame::kCommand, "{}xyz");
        qToLittleEndian<quint32>(2, longFrame.data() + 12);
        QTest::newRow("bytes past the announced length") << longFrame << QByteArray("{}");
        QTest::newRow("only a header") << SyncFrame::encode(SyncFrame::kCommand, QByteArray()) << QByteArray();
        QTest::newRow("shorter than a header") << QByteArray(7, 'x') << QByteArray();
    }

    void payloadTextEndsAtItsLengthOrItsFirstZero()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, text);
        QCOMPARE(SyncFrame::payloadText(frame), text);
    }
};

QTEST_GUILESS_MAIN(TestSyncFrameReader)
#include "tst_syncframereader.moc"
