#include <QtTest>

#include <QtEndian>

#include "deviceconfig/deviceparamcodec.h"

namespace Dp = DeviceParamCodec;

namespace {
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}
} // namespace

class TstDeviceParamCodec : public QObject
{
    Q_OBJECT
private slots:
    void addressRequest();
    void encoderAttributeSet();
    void attributeReply_data();
    void attributeReply();
};

void TstDeviceParamCodec::addressRequest()
{
    const QByteArray b = Dp::buildDevAddrReq(0x679A, 1);
    QCOMPARE(b.size(), 156);
    QCOMPARE(le32(b, 0), 0u);
    QCOMPARE(le32(b, 4), 0x679Au);
    QCOMPARE(le32(b, 12), 136u);
    QCOMPARE(le32(b, 16), 0u);
    QCOMPARE(le32(b, 20), 1u);
    QCOMPARE(b.mid(24, 64), QByteArray("255.255.255.255") + QByteArray(49, '\0'));
    QCOMPARE(b.mid(88, 64), QByteArray("FF:FF:FF:FF:FF:FF") + QByteArray(47, '\0'));
    QCOMPARE(le32(b, 152), 0u);
}

void TstDeviceParamCodec::encoderAttributeSet()
{
    Dp::VencAttr a;
    a.channel = 2;
    a.codec = 1;
    a.profile = 2;
    a.rateControl = 3;
    a.width = 1280;
    a.height = 720;
    a.frameRate = 30;
    a.gop = 50;
    a.bitrate = 4000;
    const QByteArray b = Dp::buildVencAttrReq(a);
    QCOMPARE(b.size(), 60);
    QCOMPARE(le32(b, 4), 0x679Eu);
    QCOMPARE(le32(b, 12), 40u);
    const quint32 words[] = {2, 1, 2, 3, 1280, 720, 30, 50, 4000, 0};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(le32(b, 20 + 4 * i), words[i]);
}

void TstDeviceParamCodec::attributeReply_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    QByteArray ok(204, '\0');
    put(ok, 4, 0x679B);
    put(ok, 12, 184);
    for (int i = 0; i < 11; ++i)
        put(ok, 156 + 4 * i, quint32(100 + i));
    QTest::newRow("204 bytes, 0x679B") << ok << true;
    QTest::newRow("203 bytes") << ok.left(203) << false;
    QTest::newRow("205 bytes") << (ok + 'x') << false;
    QByteArray other = ok;
    put(other, 4, 0x679D);
    QTest::newRow("other code") << other << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstDeviceParamCodec::attributeReply()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    Dp::ViAttrReply r;
    QCOMPARE(Dp::parseViAttrReply(message, &r), accepted);
    if (!accepted)
        return;
    QCOMPARE(r.inputWidth, 100u);
    QCOMPARE(r.inputHeight, 101u);
    QCOMPARE(r.inputFrameRate, 102u);
    QCOMPARE(r.encoder.codec, 103u);
    QCOMPARE(r.encoder.profile, 104u);
    QCOMPARE(r.encoder.rateControl, 105u);
    QCOMPARE(r.encoder.width, 106u);
    QCOMPARE(r.encoder.height, 107u);
    QCOMPARE(r.encoder.frameRate, 108u);
    QCOMPARE(r.encoder.gop, 109u);
    QCOMPARE(r.encoder.bitrate, 110u);
    QCOMPARE(Dp::messageCode(message), 0x679Bu);
}

QTEST_GUILESS_MAIN(TstDeviceParamCodec)
#include "tst_deviceparamcodec.moc"
