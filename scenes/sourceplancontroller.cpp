/*
 * Writes polling sources and their entries to the database and tells the polling engine about the
 * changes. storeEntry and removeEntry touch only the database, so a caller finishes a batch of
 * them with planChanged, which reads the plan again and hands it to the engine. Creating and
 * deleting a source inform the engine themselves, once the database step has returned 0.
 */
#include "scenes/sourceplancontroller.h"

#include <cstring>

#include <QDateTime>
#include <QList>
#include <QString>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "db/sourcetable.h"
#include "scenes/sourcepollmanager.h"

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr int kDefaultFps = 60;

// The time part of a seed: strictly increasing within the process, so that
// two polling sources of one name made in the same millisecond still differ.
qint64 seedMs()
{
    static qint64 last = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With last at 1000 and the clock also at 1000 the result is 1001; if the clock then steps
    // back to 998, the next result is 1002.
    last = now > last ? now : last + 1;
    return last;
}

} // namespace

SourcePlanController::SourcePlanController(SourcePollManager *engine) : m_engine(engine) {}

SourcePollManager *SourcePlanController::engine() const
{
    // The process-wide engine is fetched at each use and not stored in m_engine.
    return m_engine ? m_engine : SourcePollManager::getInstance();
}

SourcePlanController::Format SourcePlanController::largestFormat(const QVector<SourceInfo> &entries)
{
    Format format{kDefaultWidth, kDefaultHeight, kDefaultFps};
    // The cast comes first so that the whole product is 64-bit: 7680 x 4320 at 120 gives
    // 3,981,312,000, more than a 32-bit int holds.
    qint64 largest = qint64(format.width) * format.height * format.fps;
    for (const SourceInfo &entry : entries) {
        const qint64 rate = qint64(entry.width) * entry.height * entry.fps;
        // Strictly larger, so a tie keeps the earlier format: 3840 x 2160 at 15 equals the
        // default's 124,416,000 and changes nothing, while at 30 it wins.
        if (rate > largest) {
            largest = rate;
            format = Format{entry.width, entry.height, entry.fps};
        }
    }
    return format;
}

void SourcePlanController::makePollSourceInfo(DataSSV_Source_DevInfo *info, int devId, const QByteArray &name)
{
    // Both addresses below share this seed and differ only in the stream number.
    const QString seed = md5Hex(QString::fromUtf8(name) + QString::number(seedMs()));
    const QString mainUrl = QStringLiteral("source:") + seed + QStringLiteral("/stream=0");
    copyUtf8Field(info->media_url, mainUrl);
    copyUtf8Field(info->sub_media_url, QStringLiteral("source:") + seed + QStringLiteral("/stream=1"));
    copyUtf8Field(info->name, name);
    info->dev_id = devId;
    info->type = kPollingSourceType;
    info->port = 0;
    info->width = kDefaultWidth;
    info->height = kDefaultHeight;
    info->sub_width = 1280;
    info->sub_height = 720;
    info->encode_type = 0;
    info->fps = kDefaultFps;
    info->b_bframe = 0;
    info->ref_frame = 1;
    info->b_audio = 1;
    info->audio_type = 0;
    info->audio_sample_rate = 48000;
    info->audio_frame_cnt = 480;
    info->audio_width = 1;
    info->audio_mode = 1;
    copyUtf8Field(info->id, md5Hex(mainUrl));
}

int SourcePlanController::createPollingSource(const QByteArray &name, int userId, DataSSV_Source_DevInfo *created)
{
    // makePollSourceInfo sets only some of the fields; the others must be zero before the record
    // is stored.
    std::memset(created, 0, sizeof *created);
    makePollSourceInfo(created, 0, name);
    const int result = SQLiteDB::SourceTable().add(created, userId);
    if (result == 0)
        engine()->startSourcePlan(fieldText(created->id), {});
    return result;
}

int SourcePlanController::storeEntry(const SQLiteDB::SourcePlanItem &item)
{
    return SQLiteDB::SourcePlanTable().insertOne(&item);
}

int SourcePlanController::removeEntry(const QByteArray &planId, const QByteArray &subSourceId)
{
    return SQLiteDB::SourcePlanTable().deleteOne(planId.constData(), subSourceId.constData());
}

int SourcePlanController::planChanged(const QByteArray &planId, bool updateFormat)
{
    QList<SourceInfo> read;
    const int readResult = SQLiteDB::SourcePlanTable().getSubSourceList(planId.constData(), read);
    // An unread plan is not passed on, since the engine would take the empty list for the plan's
    // real entries.
    if (readResult != 0)
        return readResult;
    const QVector<SourceInfo> entries = read.toVector();
    // Stays 0 when no format update is asked for; the return value then says that the plan was
    // read and handed on.
    int result = 0;
    if (updateFormat) {
        const Format format = largestFormat(entries);
        result = SQLiteDB::SourceTable().updateSourceEncMainById(planId.constData(), format.width, format.height,
                                                                 format.fps);
    }
    engine()->updateSourcePlan(QString::fromUtf8(planId), entries);
    return result;
}

int SourcePlanController::deletePollingSource(const QByteArray &id)
{
    const int result = SQLiteDB::SourceTable().del(id.constData());
    // After a failed deletion the source is still stored, so its plan is not ended.
    if (result == 0)
        engine()->endSourcePlan(QString::fromUtf8(id));
    return result;
}
