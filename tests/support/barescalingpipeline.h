#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// FFmpeg and libswscale alone, in the shape of the program's stream client:
// one thread demuxes and decodes MPEG-TS bytes held in memory (BareDecoder),
// a second scales each picture to a size as RGB32 (BareScaler), and the
// pictures wait between them in a queue of up to 4 whose oldest goes when it
// is full. Nothing else: no painting, no Qt. Benchmarks report it beside
// their checks, as what the bare libraries do with the same two threads.
class BareScalingPipeline
{
public:
    // Plays `stream` through once, as fast as it decodes. Pictures scaled per
    // second, from the start to the last picture scaled; 0 on an error.
    static double picturesPerSecond(const QByteArray &stream, const QSize &size, qint64 *decoded, qint64 *scaled,
                                    QString *error);
};
