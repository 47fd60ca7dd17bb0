/*
 * Shows one source's stream in a tile and keeps its subscription to VideoClientManager balanced.
 * startPreview copies the source's address, id, type and stream into the m_sub fields and
 * subscribes with them; stopPreview and the destructor unsubscribe with those copies. Pictures can
 * also be pushed in as QImage, converted to planar 4:2:0, and the picture on show can be copied
 * out into one buffer shared by all tiles. The no-signal note follows the video widget's signal
 * and is kept hidden while the video is hidden.
 */
#include "video/previewitemwidget.h"

#include <cstring>
#include <vector>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/utf8text.h"
#include "video/videoclientmanager.h"
#include "video/videoframe.h"
#include "video/winvideowidget.h"

namespace {

constexpr int kTitleHeight = 20;
constexpr int kExpectedWidth = 256;
constexpr int kExpectedHeight = 144;

uchar clampByte(int v)
{
    return uchar(qBound(0, v, 255));
}

// BT.601 video range, as the video widget converts back; each chroma sample
// from the top-left pixel of its 2 x 2 block.
VideoFrame toI420(const QImage &picture)
{
    // The conversion fixes the layout at one 32-bit QRgb per pixel, which the cast of the scan
    // line below relies on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    uchar *planes[3];
    VideoFrame frame = VideoFrame::allocate(w, h, planes);
    if (!frame.isValid())
        return frame;
    for (int row = 0; row < h; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(row));
        // Rows are located by stride, which may be larger than the width; two picture rows share
        // one chroma row.
        uchar *y = planes[0] + row * frame.strides[0];
        uchar *u = planes[1] + (row / 2) * frame.strides[1];
        uchar *v = planes[2] + (row / 2) * frame.strides[2];
        for (int col = 0; col < w; ++col) {
            const int r = qRed(line[col]);
            const int g = qGreen(line[col]);
            const int b = qBlue(line[col]);
            // The weights are scaled by 256 and the added 128 rounds before the shift. White gives
            // (220 * 255 + 128) >> 8 = 219, plus 16 makes 235.
            y[col] = clampByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            // Only even rows and columns write chroma, so an odd width of 5 writes three samples,
            // from columns 0, 2 and 4.
            if (row % 2 == 0 && col % 2 == 0) {
                // The sum can be negative before the offset: pure red gives (-9690 + 128) >> 8 =
                // -38, so U is 90. For greys the weights cancel out and the result is 128.
                u[col / 2] = clampByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                v[col / 2] = clampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
    }
    return frame;
}

// Copies the picture's planes without their row padding.
int packI420(const VideoFrame &frame, char *out)
{
    const int widths[3] = {frame.width, VideoFrame::chromaWidth(frame.width), VideoFrame::chromaWidth(frame.width)};
    const int heights[3] = {frame.height, VideoFrame::chromaHeight(frame.height),
                            VideoFrame::chromaHeight(frame.height)};
    int offset = 0;
    for (int plane = 0; plane < 3; ++plane) {
        for (int row = 0; row < heights[plane]; ++row) {
            // The source advances by stride and the target by width, which closes the gaps between
            // rows. Nothing here checks the room in out; getFrame does so before calling.
            std::memcpy(out + offset, frame.planes[plane] + row * frame.strides[plane], size_t(widths[plane]));
            offset += widths[plane];
        }
    }
    return offset;
}

} // namespace

PreviewItemWidget::PreviewItemWidget(const QString &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_title(new QLabel(this)), m_videoArea(new QWidget(this)),
      m_video(new WinVideoWidget(m_videoArea)), m_noSignal(new QLabel(m_videoArea)), m_selectFrame(new QFrame(this))
{
    // Until setSourceInfo is called, the zeroed record reads as empty texts and type 0.
    std::memset(&m_sourceInfo, 0, sizeof(m_sourceInfo));
    setAttribute(Qt::WA_StyledBackground);

    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setFixedHeight(kTitleHeight);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("QLabel { background-color: #1f2d3d; color: #ffffff; padding: 0 2px; }"));

    m_video->setObjectName(QStringLiteral("videoWidget"));
    m_video->setFrameSize(kExpectedWidth, kExpectedHeight);
    m_noSignal->setObjectName(QStringLiteral("noSignalLabel"));
    m_noSignal->setText(tr("无信号"));
    // At the foot of the video, clear of the placeholder picture's middle.
    m_noSignal->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_noSignal->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; background: transparent; padding-bottom: 4px; }"));
    // Lets clicks on the note reach the widget beneath it.
    m_noSignal->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noSignal->hide();
    // The note lies over the video, in the same cell.
    auto *areaLayout = new QGridLayout(m_videoArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_video, 0, 0);
    areaLayout->addWidget(m_noSignal, 0, 0);
    // Widgets sharing a grid cell overlap, and the raised one is drawn on top.
    m_noSignal->raise();
    m_videoArea->setStyleSheet(QStringLiteral("background-color: #000000;"));
    m_videoArea->setAttribute(Qt::WA_StyledBackground);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title, 0);
    layout->addWidget(m_videoArea, 1);

    // The frame belongs to no layout, because it has to cover title and video together;
    // resizeEvent sizes it.
    m_selectFrame->setObjectName(QStringLiteral("selectFrame"));
    m_selectFrame->setStyleSheet(
        QStringLiteral("QFrame#selectFrame { border: 2px solid #409eff; background: transparent; }"));
    m_selectFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectFrame->hide();

    connect(m_video, &WinVideoWidget::nosignal, this, &PreviewItemWidget::slotNoSignal);
}

PreviewItemWidget::~PreviewItemWidget()
{
    // The manager was given the m_video pointer, so the subscription has to end before QWidget's
    // destructor deletes the children.
    stopPreview();
}

void PreviewItemWidget::setSourceInfo(SourceInfo info)
{
    // A running subscription is not touched: the new source takes effect at the next startPreview
    // after a stopPreview.
    m_sourceInfo = info;
}

void PreviewItemWidget::setName(const QString &name)
{
    m_name = name;
    m_title->setText(name);
}

void PreviewItemWidget::setPreviewSwitch(bool on)
{
    m_previewSwitch = on;
    // Switching on only permits previewing again; the caller still has to show the video and call
    // startPreview.
    if (!on) {
        stopPreview();
        setVideoVisible(false);
    }
}

bool PreviewItemWidget::isPreviewOn() const
{
    return m_previewSwitch && m_sourceInfo.type != kWallSourceType && m_sourceInfo.type != kSplicingEncoderType;
}

int PreviewItemWidget::streamNumber(int sourceType)
{
    return sourceType == kEncoderType ? 2 : 1;
}

void PreviewItemWidget::startPreview()
{
    // A second call while subscribed does nothing, so one stopPreview always balances the
    // subscription.
    if (!isPreviewOn() || m_subscribed)
        return;
    m_subIp = fieldText(m_sourceInfo.ip);
    // A source without an address of its own is reached through the tile's host. The result is
    // stored, so a later setHost does not change what stopPreview unsubscribes.
    if (m_subIp.isEmpty())
        m_subIp = m_host;
    m_subId = fieldText(m_sourceInfo.id);
    m_subType = m_sourceInfo.type;
    m_subStream = streamNumber(m_sourceInfo.type);
    m_subViaServer = m_sourceInfo.b_server;
    m_subscribed = true;
    // The note and the widget's signal state left from the previous stream are cleared before the
    // new one can report.
    m_noSignal->hide();
    m_video->resetSignalState();
    VideoClientManager::getInstance()->subscribe(m_video, m_subIp, m_subId, m_subType,
                                                 fieldText(m_sourceInfo.media_url), m_subStream, m_subViaServer);
}

void PreviewItemWidget::stopPreview()
{
    // Makes repeated calls harmless, including the one from the destructor after an explicit stop.
    if (!m_subscribed)
        return;
    m_subscribed = false;
    VideoClientManager::getInstance()->unsubscribe(m_video, m_subIp, m_subId, m_subType, m_subStream,
                                                   m_subViaServer);
}

void PreviewItemWidget::setSelected(bool selected)
{
    m_selected = selected;
    m_selectFrame->setVisible(selected);
    // Brings the frame above the title and the video, which would otherwise cover it.
    if (selected)
        m_selectFrame->raise();
}

void PreviewItemWidget::setVideoVisible(bool visible)
{
    m_video->setVisible(visible);
    // Showing the video again does not bring the note back; it waits for the next nosignal signal.
    if (!visible)
        m_noSignal->hide();
}

void PreviewItemWidget::fillImage(const QImage &image)
{
    const VideoFrame frame = toI420(image);
    if (frame.isValid())
        m_video->showVideoFrame(frame);
}

void PreviewItemWidget::setDisplayMode(int mode)
{
    m_displayMode = mode;
    m_video->setDisplayMode(mode);
}

char *PreviewItemWidget::frameBuffer()
{
    // Made on first use and kept until the program ends, with 1920 * 1080 * 3 / 2 = 3110400 bytes.
    // Callers must not free it, and should copy what they need before getFrame runs on any tile
    // again.
    static std::vector<char> buffer(kFrameBufferSize, 0);
    return buffer.data();
}

char *PreviewItemWidget::getFrame(int &size)
{
    char *buffer = frameBuffer();
    const VideoFrame frame = m_video->currentFrame();
    const int bytes = frame.isValid() ? VideoFrame::byteCount(frame.width, frame.height) : 0;
    // A 1920 x 1080 picture fills the buffer exactly and is accepted; anything larger is refused
    // whole, not cut. The pointer is returned even then, with old content behind it, so callers
    // must go by size.
    if (bytes <= 0 || bytes > kFrameBufferSize) {
        size = 0;
        return buffer;
    }
    size = packI420(frame, buffer);
    return buffer;
}

void PreviewItemWidget::slotNoSignal(bool noSignal)
{
    // isHidden tells whether the video itself was hidden, whereas isVisible would also be false
    // while a parent is off screen and would lose the note for a tile not yet shown.
    m_noSignal->setVisible(noSignal && !m_video->isHidden());
}

void PreviewItemWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // rect() is in the tile's own coordinates, so the frame covers the whole tile after each
    // resize.
    m_selectFrame->setGeometry(rect());
}
