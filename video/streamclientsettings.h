#pragma once

#include "video/streamdecoder.h"

// Time limits and picture cap of the stream clients. Tests shorten them.
struct StreamClientSettings
{
    // Opening a stream up to its video stream.
    int openTimeoutMs = 5000;
    // Without any packet for this long an opened stream counts as lost.
    int readTimeoutMs = 8000;
    // An opened stream that gives no picture for this long counts as lost
    // too: bytes that parse as packets but never decode.
    int pictureTimeoutMs = 10000;
    // A stream that could not be opened, or was lost, is opened again after
    // this, twice as long after every further failure up to the ceiling;
    // a picture starts it over.
    int retryIntervalMs = 3000;
    int maxRetryIntervalMs = 60000;
    // A picture is also handed on as an image at the first picture, then at
    // most this often.
    int imageIntervalMs = 1000;
    int maxPictureWidth = StreamDecoder::kMaxPictureSide;
    int maxPictureHeight = StreamDecoder::kMaxPictureSide;
};
