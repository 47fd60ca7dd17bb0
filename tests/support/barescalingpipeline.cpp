/*
 * Measures how fast one thread can decode a stream while a second scales its pictures. The
 * decoder's handler puts a reference to each picture in a short queue, the scaling thread takes
 * them out in order, and one mutex guards the queue, the end flag and the scaling results.
 * Pictures pushed out of a full queue count as decoded but not as scaled.
 */
#include "tests/support/barescalingpipeline.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QElapsedTimer>

extern "C" {
#include <libavutil/frame.h>
}

#include "tests/support/baredecoder.h"
#include "tests/support/barescaler.h"

namespace {
// As the stream client's queue to its scaling thread.
const size_t kMaxBacklog = 4;
} // namespace

double BareScalingPipeline::picturesPerSecond(const QByteArray &stream, const QSize &size, qint64 *decoded,
                                              qint64 *scaled, QString *error)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<AVFrame *> queue;
    bool ended = false;
    bool scaleFailed = false;
    qint64 scaledCount = 0;
    qint64 decodedCount = 0;
    bool opened = false;

    QElapsedTimer timer;
    timer.start();
    std::thread scaling([&] {
        BareScaler scaler;
        for (;;) {
            AVFrame *picture = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The end flag alone does not stop the thread: it returns only once the queue is
                // empty too, so the last pictures still get scaled.
                wake.wait(lock, [&] { return !queue.empty() || ended; });
                if (queue.empty())
                    return;
                picture = queue.front();
                queue.pop_front();
            }
            const bool ok = scaler.scale(picture, size);
            av_frame_free(&picture);
            std::lock_guard<std::mutex> lock(mutex);
            if (ok)
                ++scaledCount;
            else
                scaleFailed = true;
        }
    });
    std::thread decoding([&] {
        BareDecoder decoder;
        decoder.setPictureHandler([&](const AVFrame *picture) {
            // The decoder releases its picture after the handler returns; the clone keeps the data
            // alive until the scaling thread frees it.
            AVFrame *held = av_frame_clone(picture);
            if (!held)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.size() >= kMaxBacklog) {
                    av_frame_free(&queue.front());
                    queue.pop_front();
                }
                queue.push_back(held);
            }
            wake.notify_one();
        });
        opened = decoder.openMemory(stream, error);
        while (opened && decoder.nextPicture()) {
        }
        decodedCount = decoder.pictures();
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        wake.notify_one();
    });
    // After both joins the counts and flags can be read without the lock.
    decoding.join();
    scaling.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *decoded = decodedCount;
    *scaled = scaledCount;
    if (!opened)
        return 0;
    if (scaleFailed) {
        *error = QStringLiteral("a picture could not be scaled");
        return 0;
    }
    return scaledCount / seconds;
}
