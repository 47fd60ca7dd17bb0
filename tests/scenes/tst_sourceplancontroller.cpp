/*
 * Checks how SourcePlanController picks the format of a polling source and how it fills the record
 * of a new one. The format cases are table-driven and compare width, height and frame rate as one
 * vector. The record test makes two records from the same arguments, checks that their ids differ,
 * and then checks the fields of each. Neither needs a window, so the test runs without a GUI
 * application.
 */
#include <QtTest>

#include <cstring>

#include <QCryptographicHash>
#include <QRegularExpression>

#include "app/utf8text.h"
#include "scenes/sourceplancontroller.h"

namespace {

SourceInfo entry(int width, int height, int fps)
{
    SourceInfo info{};
    info.width = width;
    info.height = height;
    info.fps = fps;
    return info;
}

} // namespace

class TstSourcePlanController : public QObject
{
    Q_OBJECT
private slots:
    void largestFormat_data();
    void largestFormat();
    void pollSourceRecord();
};

void TstSourcePlanController::largestFormat_data()
{
    QTest::addColumn<QVector<SourceInfo>>("entries");
    QTest::addColumn<QVector<int>>("format");
    // The default also acts as a floor: 1920 x 1080 x 60 is 124,416,000 pixels a second, and an
    // entry has to exceed that to replace it.
    QTest::newRow("no entries") << QVector<SourceInfo>{} << QVector<int>{1920, 1080, 60};
    QTest::newRow("all smaller") << QVector<SourceInfo>{entry(1280, 720, 25), entry(1920, 1080, 30)}
                                 << QVector<int>{1920, 1080, 60};
    QTest::newRow("equal rate keeps the default") << QVector<SourceInfo>{entry(1920, 1080, 60)}
                                                  << QVector<int>{1920, 1080, 60};
    // 1920 x 1080 x 61 is 126,489,600, just above the default's 124,416,000.
    QTest::newRow("larger by frame rate alone") << QVector<SourceInfo>{entry(1280, 720, 25), entry(1920, 1080, 61)}
                                                << QVector<int>{1920, 1080, 61};
    // 7680 x 4320 x 25 gives 829,440,000 against 248,832,000 for 3840 x 2160 x 30. The last entry
    // has the same product with the sides swapped, and loses because it comes later.
    QTest::newRow("largest of several, first of equals")
        << QVector<SourceInfo>{entry(3840, 2160, 30), entry(7680, 4320, 25), entry(3840, 2160, 30),
                               entry(4320, 7680, 25)}
        << QVector<int>{7680, 4320, 25};
    // 7680 x 4320 x 240 needs more than 32 bits.
    QTest::newRow("rate beyond 32 bits") << QVector<SourceInfo>{entry(7680, 4320, 240), entry(7680, 4320, 120)}
                                         << QVector<int>{7680, 4320, 240};
}

void TstSourcePlanController::largestFormat()
{
    QFETCH(QVector<SourceInfo>, entries);
    QFETCH(QVector<int>, format);
    const SourcePlanController::Format f = SourcePlanController::largestFormat(entries);
    QCOMPARE((QVector<int>{f.width, f.height, f.fps}), format);
}

void TstSourcePlanController::pollSourceRecord()
{
    DataSSV_Source_DevInfo first;
    DataSSV_Source_DevInfo second;
    // Cleared so that the empty and zero fields expected below do not depend on what the stack
    // held.
    std::memset(&first, 0, sizeof first);
    std::memset(&second, 0, sizeof second);
    const QByteArray name = QStringLiteral("信号轮询_3").toUtf8();
    // Made one right after the other, within one millisecond as a rule.
    SourcePlanController::makePollSourceInfo(&first, 5, name);
    SourcePlanController::makePollSourceInfo(&second, 5, name);
    // The id is a hash of the main address, so differing ids mean that the 32 hex digits in the
    // address differ too.
    QVERIFY(fieldText(first.id) != fieldText(second.id));
    for (const DataSSV_Source_DevInfo *r : {&first, &second}) {
        const QString main = fieldText(r->media_url);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^source:([0-9a-f]{32})/stream=0$")).match(main);
        QVERIFY2(m.hasMatch(), qPrintable(main));
        // Both streams share the same digits; only the stream number at the end changes.
        QCOMPARE(fieldText(r->sub_media_url), QStringLiteral("source:") + m.captured(1) + QStringLiteral("/stream=1"));
        QCOMPARE(QByteArray(r->id), QCryptographicHash::hash(main.toUtf8(), QCryptographicHash::Md5).toHex());
        QCOMPARE(QByteArray(r->name), name);
        QCOMPARE(r->dev_id, 5);
        QCOMPARE(int(r->type), 92);
        QCOMPARE((QVector<int>{r->width, r->height, r->sub_width, r->sub_height, r->fps, r->encode_type, r->b_bframe,
                               r->ref_frame, r->b_audio, r->audio_type, int(r->audio_sample_rate),
                               int(r->audio_frame_cnt), r->audio_width, r->audio_mode, r->port}),
                 (QVector<int>{1920, 1080, 1280, 720, 60, 0, 0, 1, 1, 0, 48000, 480, 1, 1, 0}));
        QCOMPARE(QByteArray(r->ip), QByteArray());
        QCOMPARE(QByteArray(r->m_multicast_ip), QByteArray());
    }
}

QTEST_GUILESS_MAIN(TstSourcePlanController)
#include "tst_sourceplancontroller.moc"
