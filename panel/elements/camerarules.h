#pragma once

#include <QString>

// What the camera, KVM and key-combination elements of a page decide without
// a widget: whether the source they act on is a camera or an encoder, and
// the message that refuses a request.
class CameraRules
{
public:
    enum Refusal {
        Accepted,
        NoWall,          // the page shows no wall
        NoWindow,        // no window is selected on the shown wall
        WindowNotCamera, // the selected window shows no camera
        NoSignal,        // no source was clicked in a source list
        SignalNotCamera, // the clicked source is no camera
        NoKvmWindow,     // no window selected, for a KVM request
        NotEncoder,      // the source is no encoder input: no keyboard or mouse behind it
    };

    // The camera client speaks only to "rtsp://" addresses, written so: any
    // other text (also "RTSP://") is no camera.
    static bool isCameraUrl(const QString &url);

    // A PTZ request: target choice 0 acts on the selected window of the
    // shown wall (hasWall false when the page shows none), any other choice
    // on the source last clicked in a source list.
    static Refusal ptzRefusal(int targetChoice, bool hasWall, const QString &sourceId, const QString &url);

    // The KVM preview of the selected window.
    static Refusal windowKvmRefusal(bool hasWall, const QString &sourceId, int sourceType);
    // The KVM preview of the clicked source (a source never clicked has type 0).
    static Refusal clickedKvmRefusal(int sourceType);
    // Whether the clicked encoder's preview opens: only for the device's own
    // stream address and with an address to talk to.
    static bool opensClickedKvm(const QString &url, const QString &ip);

    // The message of a refusal, in the source language (translated in the
    // page's context); null for Accepted.
    static const char *message(Refusal refusal);
};
