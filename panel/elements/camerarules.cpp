/*
 * Decides from plain values whether a camera or KVM request may go ahead, and maps each refusal to
 * its text. The checks run from the outermost condition inwards, so the first one that fails picks
 * the message. No state is kept, so the functions can be called in any order.
 */
#include "panel/elements/camerarules.h"

#include <QtGlobal>

#include "app/urlhelpers.h"

namespace {

constexpr int kEncoderType = 1;

} // namespace

bool CameraRules::isCameraUrl(const QString &url)
{
    return url.startsWith(QLatin1String("rtsp://"), Qt::CaseSensitive);
}

CameraRules::Refusal CameraRules::ptzRefusal(int targetChoice, bool hasWall, const QString &sourceId,
                                             const QString &url)
{
    if (targetChoice == 0) {
        if (!hasWall)
            return NoWall;
        if (sourceId.isEmpty())
            return NoWindow;
        return isCameraUrl(url) ? Accepted : WindowNotCamera;
    }
    if (sourceId.isEmpty())
        return NoSignal;
    return isCameraUrl(url) ? Accepted : SignalNotCamera;
}

CameraRules::Refusal CameraRules::windowKvmRefusal(bool hasWall, const QString &sourceId, int sourceType)
{
    if (!hasWall)
        return NoWall;
    if (sourceId.isEmpty())
        return NoKvmWindow;
    return sourceType == kEncoderType ? Accepted : NotEncoder;
}

CameraRules::Refusal CameraRules::clickedKvmRefusal(int sourceType)
{
    return sourceType == kEncoderType ? Accepted : NotEncoder;
}

bool CameraRules::opensClickedKvm(const QString &url, const QString &ip)
{
    return !ip.isEmpty() && isDeviceStreamUrl(url.toStdString());
}

const char *CameraRules::message(Refusal refusal)
{
    switch (refusal) {
    case Accepted: return nullptr;
    case NoWall: return QT_TRANSLATE_NOOP("PageWidget", "大屏不存在");
    case NoWindow: return QT_TRANSLATE_NOOP("PageWidget", "请选择的摄像头窗口");
    case WindowNotCamera: return QT_TRANSLATE_NOOP("PageWidget", "选择的窗口不是摄像头");
    case NoSignal: return QT_TRANSLATE_NOOP("PageWidget", "请选择的摄像头信号");
    case SignalNotCamera: return QT_TRANSLATE_NOOP("PageWidget", "选择的信号不是摄像头");
    case NoKvmWindow: return QT_TRANSLATE_NOOP("PageWidget", "请选择的窗口");
    case NotEncoder: return QT_TRANSLATE_NOOP("PageWidget", "信号不支持Kvm");
    }
    // Reached only by a value outside the enum, since the switch has a case for every enumerator;
    // the caller then gets null, as for Accepted.
    return nullptr;
}
