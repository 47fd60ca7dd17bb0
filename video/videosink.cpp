/*
 * Drops a receiver from the manager as it is destroyed.
 */
#include "video/videosink.h"

#include "video/videoclientmanager.h"

VideoSink::~VideoSink()
{
    VideoClientManager::sinkDestroyed(this);
}
