#pragma once

#include <QJsonObject>
#include <QString>

#include "db/sourceinfo.h"

// What the video-file elements of a page (page turn, play/pause, position)
// do with the source of the selected window, decided without widgets: a
// message for the operator, the arrow key to type into an encoder, or the
// JSON command for the stream or presentation server with its address.
class VideoFileRules
{
public:
    struct Step
    {
        enum Kind { Nothing, ArrowKey, Json };
        Kind kind = Nothing;
        // Untranslated text of the PageWidget context; null: no message.
        const char *message = nullptr;
        QString host;
        int port = 0;
        int keyCode = 0;
        QJsonObject command;
    };

    // origin 0: the source of a window; 1: a source picked from a list
    // (only the wording of the messages differs). direction 1 turns
    // forward, anything else back.
    static Step pageTurn(const SourceInfo &source, int direction, int origin);
    // status: the button's new state (non-zero plays).
    static Step playPause(const SourceInfo &source, int status);
    static Step seek(const SourceInfo &source, int seconds);
    // The pushed-file address of the source, empty when the source shows
    // none or its address names no usable server.
    static QString pushedUrl(const SourceInfo &source);
    // What the peers get after every play, pause or seek.
    static QJsonObject announcement();

    static constexpr int kKeyRight = 106;
    static constexpr int kKeyLeft = 105;

    // The texts above, for callers that test for one.
    static const char *const kNoPresentationWindow;
    static const char *const kNoPresentationSource;
    static const char *const kNotPresentationWindow;
    static const char *const kNotPresentationSource;
    static const char *const kNoVideoWindow;
    static const char *const kNotVideoWindow;
};
