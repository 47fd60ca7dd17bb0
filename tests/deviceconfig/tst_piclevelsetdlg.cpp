/*
 * Checks the picture quality dialog together with the controller behind it, against a fake node.
 * Opening the dialog sends the attribute request, the reply places the slider, and moving the
 * slider afterwards sends the matching bitrate. The tests count connections to tell these apart:
 * the request takes the first, and a second one appears only when a level is sent.
 */
#include <QtTest>

#include <QLabel>
#include <QSlider>
#include <QtEndian>

#include "deviceconfig/piclevelcontroller.h"
#include "deviceconfig/piclevelsetdlg.h"
#include "tests/support/encoderattrreply.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

class TstPicLevelSetDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void form();
    void replyPlacesTheSliderWithoutSending();
    void movingSendsTheLevel();
    void sliderSendsNothingBeforeAReply();
};

void TstPicLevelSetDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPicLevelSetDlg::form()
{
    PicLevelSetDlg dlg(QStringLiteral("127.0.0.9"));
    QCOMPARE(dlg.windowTitle(), QString("设置图像清晰度: 127.0.0.9"));
    QCOMPARE(dlg.slider()->minimum(), 0);
    QCOMPARE(dlg.slider()->maximum(), 2);
    QCOMPARE(dlg.slider()->pageStep(), 1);
    // The slider rests on middle until a reply places it.
    QCOMPARE(dlg.slider()->value(), 1);
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QString("低"));
    QCOMPARE(dlg.findChild<QLabel *>("label_2")->text(), QString("中"));
    QCOMPARE(dlg.findChild<QLabel *>("label_3")->text(), QString("高"));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
}

void TstPicLevelSetDlg::replyPlacesTheSliderWithoutSending()
{
    EncoderAttrReply reply;
    reply.width = 720;
    reply.height = 576;
    // 800 is the high rate for 720x576, so the slider has to move from 1 to 2 and the placement
    // can be seen.
    reply.bitrate = 800;
    FakeTcpNode node;
    node.setScript({FakeTcpNode::expect(156), FakeTcpNode::send(reply.build())});
    QVERIFY(node.listen(QStringLiteral("127.0.0.2"), PicLevelController::kAttrPort));
    PicLevelSetDlg dlg(QStringLiteral("127.0.0.2"));
    QTRY_COMPARE(dlg.slider()->value(), 2);
    QVERIFY(dlg.controller()->hasAttributes());
    // Placing the slider changes its value just as a user would; sending on that change would
    // write the node's own settings back to it.
    QVERIFY(!node.waitForConnections(2, 1500));
}

void TstPicLevelSetDlg::movingSendsTheLevel()
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::expect(156), FakeTcpNode::send(EncoderAttrReply().build())});
    QVERIFY(node.listen(QStringLiteral("127.0.0.3"), PicLevelController::kAttrPort));
    PicLevelSetDlg dlg(QStringLiteral("127.0.0.3"));
    // Waits for the attributes and not for the slider, because the default reply belongs to level
    // 1, where the slider already stands.
    QTRY_VERIFY(dlg.controller()->hasAttributes());
    QCOMPARE(dlg.slider()->value(), 1);
    dlg.slider()->setValue(0);
    QVERIFY(node.waitForConnections(2, 5000));
    QTRY_COMPARE(node.received().value(1).size(), 60);
    const QByteArray set = node.received().at(1);
    QCOMPARE(qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(set.constData() + 4)), 0x679Eu);
    // Offset 52 is the ninth payload word, the bitrate: 2000 is the low rate for the 1920x1080 of
    // the default reply.
    QCOMPARE(qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(set.constData() + 52)), 2000u);
}

void TstPicLevelSetDlg::sliderSendsNothingBeforeAReply()
{
    FakeTcpNode node; // silent
    QVERIFY(node.listen(QStringLiteral("127.0.0.4"), PicLevelController::kAttrPort));
    PicLevelSetDlg dlg(QStringLiteral("127.0.0.4"));
    QVERIFY(node.waitForConnections(1, 5000));
    dlg.slider()->setValue(2);
    dlg.slider()->setValue(0);
    // Neither move is sent, and neither is kept for later within the 1.5 seconds watched.
    QVERIFY(!node.waitForConnections(2, 1500));
    QTRY_COMPARE(node.received().value(0).size(), 156);
}

// Widgets need a full application object, so this test cannot use the GUI-less main of its
// neighbours.
QTEST_MAIN(TstPicLevelSetDlg)
#include "tst_piclevelsetdlg.moc"
