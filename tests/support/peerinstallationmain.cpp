// The second installation behind PeerInstallation: its own working folder
// and database (a TestDatabase), the real synchronisation manager, driven by
// one JSON request per line on standard input. Each answer is one line on
// standard output, marked "@@".
#include <cstdio>
#include <memory>

#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/testdatabase.h"

namespace {

void answer(const QJsonObject &reply)
{
    const QByteArray line = "@@" + QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Standard output is a pipe here and therefore fully buffered. Without the flush the answer
    // would stay in the buffer while the parent waits for it.
    std::fflush(stdout);
}

QJsonObject ok(bool value = true)
{
    return QJsonObject{{QStringLiteral("ok"), value}};
}

// A database exchange answers when its result arrives.
void startExchange(int mode)
{
    SyncTcpJsonDataProcManager *manager = SyncTcpJsonDataProcManager::getInstance();
    // Both connections hang on this object. Deleting it after the result cuts them, so a later
    // exchange is not handled by old handlers as well; the manager owns it in case no result
    // comes.
    auto *context = new QObject(manager);
    // Both handlers share this number, and it has to outlive this function because the result
    // arrives later. startWork() gets a pointer to it, and a signal that carries another number is
    // ignored.
    auto exchange = std::make_shared<quint64>(0);
    const auto done = [context, exchange](quint64 number, const QJsonObject &reply) {
        if (number != *exchange)
            return;
        answer(reply);
        context->deleteLater();
    };
    // Either signal can finish the exchange: the receiving side reports a code as "result", the
    // sending side a bool as "ok". The parent tells them apart by that key.
    QObject::connect(manager, &SyncTcpJsonDataProcManager::recvDBFileFinish, context,
                     [done](int result, quint64 number) { done(number, {{QStringLiteral("result"), result}}); });
    QObject::connect(manager, &SyncTcpJsonDataProcManager::sendDBFileFinish, context,
                     [done](bool ok, quint64 number) { done(number, {{QStringLiteral("ok"), ok}}); });
    manager->startWork(mode, exchange.get());
}

// An empty answer: it comes later (a database exchange).
QJsonObject handle(const QJsonObject &request, TestDatabase &db, bool *quit)
{
    SyncTcpJsonDataProcManager *manager = SyncTcpJsonDataProcManager::getInstance();
    const QString op = request.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("connect")) {
        const QString ip = request.value(QStringLiteral("ip")).toString();
        // Leaves the given node as the only peer. An entry that already exists is kept, not added
        // a second time.
        manager->removeHostsExcept({ip});
        if (!manager->hasHost(ip))
            manager->addHost(ip);
        manager->startWork(0);
        return ok();
    }
    if (op == QLatin1String("vlan")) {
        UIData::getInstance()->m_vlanMode = 1;
        GlobalData::getInstance()->m_localCommIp = request.value(QStringLiteral("local")).toString();
        return ok();
    }
    if (op == QLatin1String("connected")) {
        SyncTcpJsonDataProc *peer = manager->peer(request.value(QStringLiteral("ip")).toString());
        // An address without a peer entry counts as not connected.
        return QJsonObject{{QStringLiteral("connected"), peer && peer->isConnected()}};
    }
    if (op == QLatin1String("exec"))
        return ok(db.exec(request.value(QStringLiteral("sql")).toString().toUtf8()));
    if (op == QLatin1String("rows")) {
        QJsonArray rows;
        // fromStringList() makes each column a JSON string, which is what PeerInstallation::rows()
        // reads back.
        for (const QStringList &row : db.rows(request.value(QStringLiteral("sql")).toString().toUtf8()))
            rows.append(QJsonArray::fromStringList(row));
        return QJsonObject{{QStringLiteral("rows"), rows}};
    }
    if (op == QLatin1String("wallcmd")) {
        // sendWallCmd() takes the command by reference, so this copy has to be a named object; the
        // reply then shows what the manager made of it.
        QJsonObject cmd = request.value(QStringLiteral("cmd")).toObject();
        manager->sendWallCmd(cmd, request.value(QStringLiteral("wallid")).toInt(),
                             request.value(QStringLiteral("walltype")).toInt(),
                             request.value(QStringLiteral("outputip")).toString());
        return QJsonObject{{QStringLiteral("cmd"), cmd}};
    }
    if (op == QLatin1String("third")) {
        UIData::getInstance()->setThirdPartyData(request.value(QStringLiteral("page")).toString(),
                                                 request.value(QStringLiteral("group")).toInt(),
                                                 request.value(QStringLiteral("element")).toString(),
                                                 request.value(QStringLiteral("value")).toInt());
        return ok();
    }
    if (op == QLatin1String("exchange")) {
        startExchange(request.value(QStringLiteral("mode")).toInt());
        // The empty object tells main() to write nothing now. An answer at this point would be
        // taken by the parent as the result of the exchange.
        return QJsonObject();
    }
    if (op == QLatin1String("version")) {
        UIData::getInstance()->m_dbVersion = quint32(request.value(QStringLiteral("value")).toInt());
        return ok();
    }
    if (op == QLatin1String("hash"))
        return QJsonObject{{QStringLiteral("hash"), QString::fromLatin1(db.fileHash())}};
    if (op == QLatin1String("quit")) {
        *quit = true;
        return ok();
    }
    // An unknown operation is answered too, so the caller gets false at once and does not wait for
    // its time-out.
    return ok(false);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase db;
    // Leaving before the ready line makes PeerInstallation::start() see the process end and report
    // failure.
    if (!db.isValid()) {
        std::fprintf(stderr, "second installation: no database\n");
        return 1;
    }
    // The data folder lies inside the test database's own directory. It is set before UIData and
    // the manager are asked for below and before the first request is handled.
    GlobalData::getInstance()->m_userDataDir = db.dir().filePath(QStringLiteral("home/Documents/Trivane"));
    UIData::getInstance();
    SyncTcpJsonDataProcManager::getInstance();

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[65536];
        // Reads the descriptor directly because the notifier watches the descriptor itself. A
        // buffered stream could hold back complete requests that the notifier would no longer
        // signal.
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // 0 means that the parent has closed its end, so the child quits and does not outlive it.
        // The notifier is switched off because a descriptor at end of file stays readable and
        // would fire again.
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(chunk, int(n));
        int end = 0;
        // A read can hold several requests or only part of one; an unfinished request waits in
        // `pending` for the next read.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject request = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            bool quit = false;
            const QJsonObject reply = handle(request, db, &quit);
            if (!reply.isEmpty())
                answer(reply);
            if (quit) {
                // The answer to "quit" is already written, so the parent is not kept waiting by
                // this clean-up. All peers are removed while the application and the database
                // still exist.
                SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
                // Carries out pending deleteLater() calls now, since the event loop that would
                // normally do so is about to end.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                app.quit();
            }
        }
    });
    // Written after the notifier is connected. PeerInstallation::start() waits for this line and
    // sends no request before it.
    answer(QJsonObject{{QStringLiteral("ready"), true}});
    return app.exec();
}
