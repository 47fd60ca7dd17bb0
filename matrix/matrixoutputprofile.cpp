/*
 * Turns a device model code into window and pixel-rate limits, and a source into the pixel rate it
 * costs against them.
 */
#include "matrix/matrixoutputprofile.h"

MatrixOutputProfile MatrixOutputProfile::forModel(int devModel)
{
    switch (devModel) {
    case 49:
    case 56:
        return {4, kUnit};
    case 51:
        return {16, 2 * kUnit};
    case 53:
        return {64, 2 * kUnit};
    case 57:
        return {64, 4 * kUnit};
    case 4:
        return {64, 8 * kUnit};
    // An unlisted model gets less than the header's defaults: 16 windows and one unit, not 64 and
    // two.
    default:
        return {16, kUnit};
    }
}

qint64 MatrixOutputProfile::windowCost(const SourceInfo &source)
{
    if (source.stream_type == 0)
        return qint64(source.width) * source.height * source.fps;
    return subStreamCost(source);
}

qint64 MatrixOutputProfile::subStreamCost(const SourceInfo &source)
{
    return qint64(source.sub_width) * source.sub_height * kSubStreamFps;
}
