/*
 * Checks how failures to open a port are gathered and worded for the operator. Reports may come
 * from different threads; those made close together end up in one signal, and a service already
 * named is not named again. The first two tests follow that path through signalUnavailable, so
 * they need a running event loop and wait for the signal. The last one calls message directly with
 * a hand-made entry and checks the wording alone.
 */
#include <QtTest>

#include <QThread>

#include "app/unavailableservices.h"

// Needed for the table column of this type, since the test data is kept by meta type.
Q_DECLARE_METATYPE(UnavailableServices::Service)

// What the operator is told of ports the program could not open.
class TstUnavailableServices : public QObject
{
    Q_OBJECT
private slots:
    void reportsFromThreadsMakeOneMessage();
    void aServiceIsToldOnce();
    void lines_data();
    void lines();
};

// Both servers fail in their own threads at start-up: one message names both.
void TstUnavailableServices::reportsFromThreadsMakeOneMessage()
{
    UnavailableServices services;
    QSignalSpy told(&services, &UnavailableServices::signalUnavailable);
    // Capturing by reference is sound as long as both threads have ended before "services" goes
    // out of scope, hence the waits below.
    QThread *udp = QThread::create([&services] {
        services.report(UnavailableServices::ExternalControl, true, 6104, QAbstractSocket::AddressInUseError,
                        QStringLiteral("in use"));
    });
    QThread *tcp = QThread::create([&services] {
        services.report(UnavailableServices::LogForwarding, false, 8863, QAbstractSocket::AddressInUseError,
                        QStringLiteral("in use"));
    });
    udp->start();
    tcp->start();
    // QThread::wait blocks without running this thread's event loop. Both reports are therefore
    // made before the loop runs again in told.wait.
    QVERIFY(udp->wait(5000) && tcp->wait(5000));
    delete udp;
    delete tcp;
    // Succeeds only for a signal that arrives during the wait, so the message must come later
    // through the event loop and not from within report.
    QVERIFY(told.wait(5000));
    const QStringList lines = told.at(0).at(0).toString().split(QLatin1Char('\n'));
    // A heading and one line for each service. Which thread reports first is open, so the two
    // lines are looked up without regard to order.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("以下功能无法使用:"));
    const QString inUse = QStringLiteral("端口已被占用, 可能 trivane 或 trivane-client 已在运行");
    QVERIFY(lines.contains(QStringLiteral("外部控制 (UDP 端口 6104): ") + inUse));
    QVERIFY(lines.contains(QStringLiteral("日志转发 (TCP 端口 8863): ") + inUse));
    // Gives a second message that might be queued the chance to arrive before the count.
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 1);
}

// A server that fails again (a restart, a second bind) adds no message.
void TstUnavailableServices::aServiceIsToldOnce()
{
    UnavailableServices services;
    QSignalSpy told(&services, &UnavailableServices::signalUnavailable);
    services.report(UnavailableServices::ExternalControl, true, 6104, QAbstractSocket::AddressInUseError, QString());
    // The first message must be out before the next report; otherwise the reports could be
    // gathered into one and the repeat would prove nothing.
    QVERIFY(told.wait(5000));
    services.report(UnavailableServices::ExternalControl, true, 6104, QAbstractSocket::AddressInUseError, QString());
    // Another service still is: its message, the next one, names it alone.
    services.report(UnavailableServices::LogForwarding, false, 8863, QAbstractSocket::AddressInUseError, QString());
    QVERIFY(told.wait(5000));
    // Three reports, two messages: the repeated one added none.
    QCOMPARE(told.count(), 2);
    QVERIFY(told.at(1).at(0).toString().contains(QStringLiteral("日志转发 (TCP 端口 8863)")));
    QVERIFY(!told.at(1).at(0).toString().contains(QStringLiteral("外部控制")));
}

void TstUnavailableServices::lines_data()
{
    QTest::addColumn<UnavailableServices::Service>("service");
    QTest::addColumn<bool>("udp");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("line");
    QTest::newRow("port taken") << UnavailableServices::ExternalControl << true
                                << int(QAbstractSocket::AddressInUseError)
                                << "外部控制 (UDP 端口 6104): 端口已被占用, 可能 trivane 或 trivane-client 已在运行";
    // Any other cause is said as the system said it.
    QTest::newRow("not allowed") << UnavailableServices::LogForwarding << false
                                 << int(QAbstractSocket::SocketAccessError)
                                 << "日志转发 (TCP 端口 6104): The address is protected";
}

void TstUnavailableServices::lines()
{
    QFETCH(UnavailableServices::Service, service);
    QFETCH(bool, udp);
    QFETCH(int, error);
    QFETCH(QString, line);
    // Both rows use port 6104, also the one for log forwarding, which shows that the number is
    // taken from the entry and not from the service. The error travels as an int and is cast back
    // here.
    UnavailableServices::Entry entry{service, udp, 6104, QAbstractSocket::SocketError(error),
                                     QStringLiteral("The address is protected")};
    QCOMPARE(UnavailableServices::message({entry}), QStringLiteral("以下功能无法使用:\n") + line);
}

QTEST_GUILESS_MAIN(TstUnavailableServices)
#include "tst_unavailableservices.moc"
