#include <QtTest>

#include <QLabel>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "tests/support/testenv.h"
#include "video/changestreamserverdlg.h"

class TstChangeStreamServerDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void asksFirstDeviceAndShowsReply();
};

void TstChangeStreamServerDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstChangeStreamServerDlg::asksFirstDeviceAndShowsReply()
{
    QUdpSocket first;
    QUdpSocket second;
    QVERIFY(first.bind(QHostAddress(QStringLiteral("127.0.0.2")), 9905));
    QVERIFY(second.bind(QHostAddress(QStringLiteral("127.0.0.3")), 9905));
    ChangeStreamServerDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("流媒体设置"));
    QCOMPARE(dialog.valueLabel(ChangeStreamServerDlg::ServerIp)->text(), QStringLiteral("NULL"));
    dialog.setIpList({QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")});
    QCOMPARE(dialog.ipList().size(), 2);

    QTRY_VERIFY(first.hasPendingDatagrams());
    const QNetworkDatagram query = first.receiveDatagram();
    QCOMPARE(query.data(), QByteArray("{\"cmd\":\"getstreamconfig\"}"));
    QVERIFY(!second.hasPendingDatagrams());

    const QByteArray reply(R"({"cmd":"getstreamconfig","code":0,"data":{"server_ip":"<b>10.0.0.9</b>",)"
                           R"("server_port":9805,"maxstreams":16,"level":2,"version":"v1.2"}})");
    QSignalSpy shown(&dialog, &ChangeStreamServerDlg::signalServerInfo);
    // From another device, and an error reply: both ignored; then the answer.
    QVERIFY(second.writeDatagram(reply, query.senderAddress(), quint16(query.senderPort())) == reply.size());
    const QByteArray error(R"({"cmd":"getstreamconfig","code":3,"data":{"level":9}})");
    QVERIFY(first.writeDatagram(error, query.senderAddress(), quint16(query.senderPort())) == error.size());
    QVERIFY(first.writeDatagram(reply, query.senderAddress(), quint16(query.senderPort())) == reply.size());
    QVERIFY(shown.wait(3000));
    QCOMPARE(shown.count(), 1);
    QLabel *ip = dialog.valueLabel(ChangeStreamServerDlg::ServerIp);
    QCOMPARE(ip->text(), QStringLiteral("<b>10.0.0.9</b>"));
    QCOMPARE(ip->textFormat(), Qt::PlainText); // device text never renders as markup
    QCOMPARE(dialog.valueLabel(ChangeStreamServerDlg::ServerPort)->text(), QStringLiteral("9805"));
    QCOMPARE(dialog.valueLabel(ChangeStreamServerDlg::MaxStreams)->text(), QStringLiteral("16"));
    QCOMPARE(dialog.valueLabel(ChangeStreamServerDlg::Level)->text(), QStringLiteral("2"));
    QCOMPARE(dialog.valueLabel(ChangeStreamServerDlg::Version)->text(), QStringLiteral("v1.2"));
    QVERIFY(dialog.hasServerInfo());
}

QTEST_MAIN(TstChangeStreamServerDlg)
#include "tst_changestreamserverdlg.moc"
