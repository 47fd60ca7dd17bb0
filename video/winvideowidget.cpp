/*
 * Takes pictures from a stream or as raw data, keeps the newest and paints it over the whole
 * widget. Pictures and placeholders both land in m_frame and advance m_frameSerial; paintEvent
 * compares that with m_imageSerial to tell whether the scaled image is still current. One
 * single-shot timer, restarted by each accepted picture, brings up the no-input placeholder when
 * pictures stop.
 */
#include "video/winvideowidget.h"

#include <cstring>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "db/uidata.h"
#include "video/videoclientmanager.h"

namespace {

// Copied: UIData's buffers are sized exactly, libswscale reads past rows.
VideoFrame placeholderFrame(const unsigned char *data)
{
    const UIData *ui = UIData::getInstance();
    // If UIData's byte count does not fit its width and height, the result is an invalid picture,
    // which is painted black.
    return VideoFrame::fromI420(QByteArray::fromRawData(reinterpret_cast<const char *>(data), ui->yuvFrameSize()),
                                ui->m_yuvWidth, ui->m_yuvHeight);
}

} // namespace

WinVideoWidget::WinVideoWidget(QWidget *parent) : QWidget(parent), m_noSignalTimer(new QTimer(this))
{
    // Qt no longer clears the background, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_noSignalTimer->setSingleShot(true);
    m_noSignalTimer->setInterval(kDefaultNoSignalTimeoutMs);
    // Also from Offline: the timer runs there only once the stream opened again.
    connect(m_noSignalTimer, &QTimer::timeout, this, [this]() {
        if (m_state != NoSignal)
            showPlaceholder(NoSignal);
    });
}

WinVideoWidget::~WinVideoWidget() = default;

void WinVideoWidget::setFrameSize(int width, int height)
{
    if (VideoFrame::byteCount(width, height) <= 0)
        return;
    m_frameWidth = width;
    m_frameHeight = height;
}

void WinVideoWidget::setNoSignalTimeout(int ms)
{
    m_noSignalTimer->setInterval(ms);
}

void WinVideoWidget::resetSignalState()
{
    m_state = Waiting;
    m_frame = VideoFrame();
    // Makes the scaled image of the old picture count as outdated.
    ++m_frameSerial;
    // m_noSignalReported is kept: if nosignal(true) was already sent, another time-out stays
    // silent and the next picture sends nosignal(false).
    m_noSignalTimer->start();
    update();
}

void WinVideoWidget::setYuvData(const char *data, int length)
{
    // At the default 256 x 144 the length must be 36864 + 2 * 9216 = 55296.
    if (!data || length != VideoFrame::byteCount(m_frameWidth, m_frameHeight))
        return;
    acceptFrame(VideoFrame::fromI420(QByteArray::fromRawData(data, length), m_frameWidth, m_frameHeight));
}

void WinVideoWidget::showVideoFrame(const VideoFrame &frame)
{
    if (frame.isValid())
        acceptFrame(frame);
}

void WinVideoWidget::showVideoPicture(const VideoFrame &frame, const QImage &scaled)
{
    // acceptFrame goes first since it advances the serial stored below; a picture thinned out must
    // leave the current image alone.
    if (!frame.isValid() || !acceptFrame(frame))
        return;
    // The widget may have been resized since the scaling; an image that does not fit is dropped
    // and paintEvent converts the frame.
    if (!scaled.isNull() && scaled.size() == size() && scaled.format() == QImage::Format_RGB32) {
        m_image = scaled;
        m_imageSerial = m_frameSerial;
    }
}

QSize WinVideoWidget::pictureSize() const
{
    // The answer depends on visibility, so show and hide events notify the manager just as a
    // resize does.
    return isVisible() ? size() : QSize();
}

void WinVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    VideoClientManager::sinkResized(this);
}

void WinVideoWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    VideoClientManager::sinkResized(this);
}

void WinVideoWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    VideoClientManager::sinkResized(this);
}

void WinVideoWidget::setStreamState(int state)
{
    switch (state) {
    case StreamOffline:
        // Otherwise a pending time-out would replace the offline picture with the no-input one.
        m_noSignalTimer->stop();
        showPlaceholder(Offline);
        break;
    case StreamPlaying:
        // Pictures may come now: without one in time, no signal.
        m_noSignalTimer->start();
        break;
    default:
        // An opening stream leaves the picture or placeholder as it is.
        break;
    }
}

bool WinVideoWidget::thinnedOut()
{
    if (m_displayMode != 1)
        return false;
    const int limit = UIData::getInstance()->m_maxWindowVideoNum.load();
    if (limit <= 0 || VideoClientManager::getInstance()->clientCount() <= limit)
        return false;
    // The counter moves only while over the limit: 0 is shown, 1 dropped, 2 shown. With a limit of
    // 4, this starts at the fifth client.
    return m_thinningCounter++ % 2 != 0;
}

bool WinVideoWidget::acceptFrame(const VideoFrame &frame)
{
    // A dropped picture does not restart the no-signal timer either.
    if (thinnedOut())
        return false;
    m_frame = frame;
    ++m_frameSerial;
    m_state = Showing;
    m_noSignalTimer->start();
    reportNoSignal(false);
    update();
    return true;
}

void WinVideoWidget::showPlaceholder(SignalState state)
{
    const UIData *ui = UIData::getInstance();
    m_frame = placeholderFrame(state == Offline ? ui->offlineFrame() : ui->noInputFrame());
    ++m_frameSerial;
    m_state = state;
    reportNoSignal(true);
    update();
}

void WinVideoWidget::reportNoSignal(bool noSignal)
{
    // Only changes are sent: going from NoSignal to Offline emits nothing new.
    if (noSignal == m_noSignalReported)
        return;
    m_noSignalReported = noSignal;
    emit nosignal(noSignal);
}

void WinVideoWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = rect();
    if (m_frame.isValid()) {
        // Repainting an unchanged picture at the same size skips the conversion.
        if (m_imageSerial != m_frameSerial || m_image.size() != area.size()) {
            if (m_converter.convert(m_frame, area.size(), &m_image))
                m_imageSerial = m_frameSerial;
            else
                m_image = QImage();
        }
        if (!m_image.isNull()) {
            painter.drawImage(area.topLeft(), m_image);
            return;
        }
    }
    painter.fillRect(event->rect(), Qt::black);
}
