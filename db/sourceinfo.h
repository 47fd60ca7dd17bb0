#pragma once

#include <cstdint>

#include <QList>
#include <QMetaType>
#include <QString>

#include "app/utf8text.h"

// One source as the source table returns it and as threads and widgets pass
// it by value. Text fields are zero-terminated.
struct SourceInfo
{
    int32_t dev_id;
    char ip[20];
    char name[256];
    char id[40];
    int32_t type;
    int32_t width;
    int32_t height;
    int32_t sub_width;
    int32_t sub_height;
    int32_t fps;
    char media_url[256];
    char sub_media_url[256];
    int32_t stream_type;     // the stream a view shows: 0 main, otherwise sub; set by the views
    int32_t b_audio;
    uint8_t b_server;        // 1: viewers take the stream through the stream server
    char server_ip[20];
    char m_multicast_ip[20];
    int32_t group_id;
    int32_t time;            // dwell time in seconds of a polling entry
};

Q_DECLARE_METATYPE(SourceInfo)

// The first source of the list with the id, or null.
inline const SourceInfo *findSourceById(const QList<SourceInfo> &sources, const QString &id)
{
    for (const SourceInfo &s : sources) {
        if (fieldText(s.id) == id)
            return &s;
    }
    return nullptr;
}

// The address a small preview of the source plays: its sub stream, or its
// main stream when it has none (a camera entered with one address).
inline QString previewStreamUrl(const SourceInfo &s)
{
    const QString sub = fieldText(s.sub_media_url);
    return sub.isEmpty() ? fieldText(s.media_url) : sub;
}
