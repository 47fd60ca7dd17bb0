/*
 * Keeps a playback position that slotSetVal sets from outside and a timer then advances. Each new
 * position goes to the slider and to slotValChanged, which stores it and moves the time label. A
 * positive m_total lets the timer start, and m_playing holds the status until a zero status or an
 * empty total clears it.
 */
#include "app/videoprogress.h"

#include <QLabel>
#include <QTimer>

namespace {
const int kTickMs = 1000;
} // namespace

VideoProgress::VideoProgress(QWidget *parent) : PixmapSlider(parent)
{
    m_label = createValueLabel();

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VideoProgress::onTimeOut);
    setValue(m_current, false);
    // Connected after the initial setValue, so that construction cannot show the label through
    // slotValChanged.
    connect(this, &PixmapSlider::valueChanged, this, &VideoProgress::slotValChanged);
}

VideoProgress::~VideoProgress()
{
    // The QPointer is null if the label has already been deleted elsewhere.
    if (m_label)
        m_label->deleteLater();
}

QString VideoProgress::timeText(int seconds)
{
    // 3725 seconds give "01:02:05".
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool VideoProgress::isCounting() const
{
    return m_timer->isActive();
}

void VideoProgress::slotSetVal(const QString &url, int status, int totalVal, int val)
{
    Q_UNUSED(url)
    if (totalVal < 1) {
        m_total = 0;
        m_current = 0;
        setValue(0, false);
        if (m_playing) {
            m_timer->stop();
            m_playing = 0;
        }
        if (!m_keepLabelVisible && m_label)
            m_label->hide();
        return;
    }
    m_total = totalVal;
    m_maximum = totalVal;
    m_minimum = 0;
    m_current = val;
    setValue(val, false);
    slotValChanged(val, 0);
    // Must follow the assignment of m_total, because onSetStatus starts the timer only for a
    // positive total.
    onSetStatus(status);
    update();
}

void VideoProgress::onSetStatus(int status)
{
    if (status) {
        m_playing = status;
        m_timer->stop();
        // The first start keeps the timer's initial interval of 0, so the first
        // tick follows at once; each tick then restarts it with a second.
        if (m_total > 0)
            m_timer->start();
        return;
    }
    if (m_playing) {
        m_timer->stop();
        m_playing = 0;
    }
}

void VideoProgress::onTimeOut()
{
    if (m_playing)
        m_timer->start(kTickMs);
    int next = m_current + 1;
    // Past the end the count wraps: with a maximum of 60, the tick at 60 goes to 0 with a gain of
    // -60.
    if (next > m_maximum)
        next = 0;
    const int gain = next - m_current;
    setValue(next, false);
    slotValChanged(next, gain);
}

void VideoProgress::slotValChanged(int val, int gain)
{
    Q_UNUSED(gain)
    m_current = val;
    if (!m_label)
        return;
    m_label->setText(timeText(val));
    const bool vertical = m_direction == SliderGeometry::TopToBottom || m_direction == SliderGeometry::BottomToTop;
    moveBesideHandle(m_label, !vertical);
    m_label->show();
}

void VideoProgress::onSliderReleased() {}
