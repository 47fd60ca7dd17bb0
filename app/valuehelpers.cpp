/*
 * Stateless conversions on plain values. The audio format code is built on a small table of rate
 * steps; the other helpers stand alone.
 */
#include "app/valuehelpers.h"

#include <cstring>

#include <QStringList>

namespace {
// Bit-rate steps of the two adjustable codecs, up to 16/24/32/40 kbit/s.
const int kRateSteps[] = {16000, 24000, 32000, 40000};
const int kCodecA = 2;
const int kCodecB = 3;
const int kCodecAFirstCode = 6;
const int kCodecBFirstCode = 2;
const int kFallbackCode = 6;

// Rounds the rate up to the next step: 20000 gives index 1. A rate of 0 or less gives 0, one above
// 40000 gives -1.
int stepIndex(int bitRate)
{
    for (int i = 0; i < 4; ++i) {
        if (bitRate <= kRateSteps[i])
            return i;
    }
    return -1;
}
} // namespace

bool parseResolution(const QString &text, int *width, int *height, int *rate)
{
    const QStringList parts = text.split(QLatin1Char('P'));
    // Nothing is written before this check, so a false result leaves the outputs untouched.
    if (parts.size() != 2)
        return false;
    const QStringList size = parts.at(0).split(QLatin1Char('x'));
    if (size.size() == 2) {
        *width = size.at(0).toInt();
        *height = size.at(1).toInt();
    } else {
        *width = 0;
        *height = 0;
    }
    *rate = parts.at(1).toInt();
    return true;
}

bool isDigitString(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int audioFormatCode(int codec, int bitRate)
{
    if (codec < kCodecA)
        return codec;
    if (codec > kCodecB)
        return kFallbackCode;
    const int step = stepIndex(bitRate);
    if (step < 0)
        return kFallbackCode;
    // Each codec's codes are consecutive: 24000 gives 6 + 1 = 7 for codec 2 and 2 + 1 = 3 for
    // codec 3.
    return (codec == kCodecA ? kCodecAFirstCode : kCodecBFirstCode) + step;
}

int gcd(int a, int b)
{
    if (b == 0)
        return a;
    // -1 as divisor would overflow INT_MIN % -1; its remainder is 0 anyway.
    while (b != -1 && a % b != 0) {
        // gcd(12, 18) passes through (18, 12) and (12, 6) and returns 6.
        const int r = a % b;
        a = b;
        b = r;
    }
    return b;
}

void copyStringN(char *dest, std::size_t size, const char *text)
{
    if (!dest || !text || size == 0)
        return;
    // size is at least 1 here, so size - 1 cannot wrap around.
    std::memcpy(dest, text, qMin(size - 1, std::strlen(text)));
}
