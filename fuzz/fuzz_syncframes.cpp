// Feeds arbitrary bytes, as a management node would send them, through the
// command channel's frame reader into the manager's dispatch, and arbitrary
// texts straight into the handling of received commands, against a real
// database built from the shipped schema (so the statement checks of
// "execsql" run too).
//
// Input: a first byte 'f' makes the rest a byte stream read in pieces of the
// second byte's size (at least 1); anything else makes the rest one command
// text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "sync/syncframe.h"
#include "sync/syncframereader.h"
#include "sync/synctcpjsondataprocmanager.h"

namespace {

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

SyncTcpJsonDataProcManager *g_manager = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The database layer reports failures on standard output; libFuzzer
    // talks on stderr.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    qInstallMessageHandler(quietMessages);
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    qputenv("HOME", QFile::encodeName(dir.path()));
    QDir().mkpath(dir.filePath(QStringLiteral("Resources/data/database")));
    if (!buildDatabase(dir.filePath(QStringLiteral("Resources/data/database/Trivane.db")), TRIVANE_SCHEMA_SQL)
        || !buildDatabase(dir.filePath(QStringLiteral("Resources/data/database/Trivane_Log.db")),
                          TRIVANE_LOG_SCHEMA_SQL))
        std::abort();
    static QCoreApplication app(*argc, *argv);
    initDbPaths(dir.path());
    UIData::getInstance();
    g_manager = SyncTcpJsonDataProcManager::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] != 'f') {
        const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
        g_manager->processJsonReqData(QString(), text.constData());
        return 0;
    }
    if (size < 2)
        return 0;
    const int piece = data[1] ? data[1] : 1;
    SyncFrameReader reader;
    size_t at = 2;
    while (at < size) {
        const int wanted = reader.missing() < piece ? reader.missing() : piece;
        const int n = int(size - at) < wanted ? int(size - at) : wanted;
        std::memcpy(reader.writePosition(), data + at, size_t(n));
        at += size_t(n);
        const SyncFrameReader::Status status = reader.commit(n);
        if (status == SyncFrameReader::TooLong)
            break;
        if (status != SyncFrameReader::Complete)
            continue;
        const QByteArray frame = reader.frame();
        // A delivered frame is whole and within the channel's limit.
        if (frame.size() < SyncFrame::kHeaderSize || SyncFrame::payloadLength(frame) > SyncFrame::kMaxPayload
            || uint32_t(frame.size()) != SyncFrame::kHeaderSize + SyncFrame::payloadLength(frame))
            __builtin_trap();
        g_manager->onProcessData(QString(), frame, frame.size());
    }
    // Frames posted on (the database exchanges' results) run here.
    QCoreApplication::processEvents();
    return 0;
}
