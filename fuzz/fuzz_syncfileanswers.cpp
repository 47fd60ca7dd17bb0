// Plays a management node on TCP 6100 of 127.0.0.1 that answers whatever
// bytes the input holds to a real database exchange (SyncFileWork), against
// a database built from the shipped schema, and feeds the same bytes to the
// exchange's parsers.
//
// Input: byte 0 chooses the exchange (its value modulo 3: send, fetch,
// fetch if newer); bit 0 of byte 1 appends a file header and a real
// database behind the node's bytes (so a received file reaches the checks
// and the install); the rest are the node's bytes, after which it closes
// its side and reads whatever the client sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sync/syncfilecodec.h"
#include "sync/syncfilework.h"

namespace {

QString g_mainDb;
QString g_tempDb;
QByteArray g_database;
int g_listener = -1;

bool buildDatabase(const QString &file, const char *schemaPath)
{
    QFile schema(QString::fromLocal8Bit(schemaPath));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    const QByteArray sql = schema.readAll();
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// One connection: the bytes out, the write side closed, then everything the
// client sends read until it closes.
void serve(const QByteArray bytes)
{
    pollfd p{g_listener, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0)
        return;
    const int fd = ::accept(g_listener, nullptr, nullptr);
    if (fd < 0)
        return;
    int sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += int(n);
    }
    ::shutdown(fd, SHUT_WR);
    char sink[65536];
    for (;;) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 3000) <= 0 || ::recv(fd, sink, sizeof sink, 0) <= 0)
            break;
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    qInstallMessageHandler(quietMessages);
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    qputenv("HOME", QFile::encodeName(dir.path()));
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    g_mainDb = dir.filePath(QStringLiteral("db/Trivane.db"));
    g_tempDb = dir.filePath(QStringLiteral("db/db_temp.db"));
    if (!buildDatabase(g_mainDb, TRIVANE_SCHEMA_SQL))
        std::abort();
    QFile main(g_mainDb);
    if (!main.open(QIODevice::ReadOnly))
        std::abort();
    g_database = main.readAll();
    static QCoreApplication app(*argc, *argv);

    g_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(g_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(SyncFileWork::kFilePort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(g_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(g_listener, 4) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int mode = data[0] % 3;
    QByteArray node(reinterpret_cast<const char *>(data + 2), int(size - 2));

    // The parsers on their own.
    SyncFileCodec::parseAnswer(node.left(SyncFileCodec::kHeaderSize));
    uint32_t announced = 0;
    SyncFileCodec::parseFileHeader(node.left(SyncFileCodec::kFileHeaderSize), &announced);
    SyncFileCodec::versionPayloadLength(node.left(SyncFileCodec::kHeaderSize));
    SyncFileCodec::compareDbVersion(node.mid(SyncFileCodec::kHeaderSize), 205);

    if (data[1] & 1)
        node += SyncFileCodec::fileHeader("Trivane.db", uint32_t(g_database.size())) + g_database;
    std::thread server(serve, node);
    SyncFileWork work(g_mainDb, g_tempDb);
    work.setAddress(QStringLiteral("127.0.0.1"));
    work.doWork(mode, 1, 205);
    server.join();

    // An installed file is put back, so every input meets the same database.
    QFile main(g_mainDb);
    if (!main.open(QIODevice::ReadOnly) || main.readAll() != g_database) {
        main.close();
        QFile::remove(g_mainDb);
        QFile restore(g_mainDb);
        if (!restore.open(QIODevice::WriteOnly) || restore.write(g_database) != g_database.size())
            std::abort();
    }
    return 0;
}
