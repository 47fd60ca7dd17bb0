/*
 * Paints a background that follows one selected flag. setBgStyle stores both variants and shows
 * the normal one, onSelect switches between them, and feedback ends in onSelect too. The current
 * colour and picture are kept ready, so paintEvent only draws them.
 */
#include "app/imglabel.h"

#include <QPainter>

#include "app/panelpaint.h"

namespace {
const char kTransparent[] = "#00000000";
} // namespace

ImgLabel::ImgLabel(QWidget *parent) : QLabel(parent) {}

ImgLabel::~ImgLabel() = default;

void ImgLabel::setBgStyle(const QString &normalBkColor, const QString &selectBkColor, const QString &normalImagePath,
                          const QString &selectImagePath)
{
    m_normalBkColor = normalBkColor;
    m_selectBkColor = selectBkColor;
    m_normalImagePath = normalImagePath;
    m_selectImagePath = selectImagePath;
    m_currentBkColor = normalBkColor;
    m_currentImagePath = normalImagePath;
    m_picture = PanelPaint::loadPicture(normalImagePath);
    update();
}

void ImgLabel::onSelect(bool bFlag)
{
    // Repeated commands or feedback with the same state stop here, without loading the picture
    // again or repainting.
    if (bFlag == m_selected)
        return;
    m_selected = bFlag;
    m_currentImagePath = bFlag ? m_selectImagePath : m_normalImagePath;
    m_picture = PanelPaint::loadPicture(m_currentImagePath);
    m_currentBkColor = bFlag ? m_selectBkColor : m_normalBkColor;
    update();
}

void ImgLabel::onFeedBackByteArray(int feedback_uuid, int feedback_event_uuid, const QByteArray &ba)
{
    int result = 0;
    // Feedback that does not evaluate leaves the selection as it is; otherwise any non-zero result
    // selects.
    if (!evaluateFeedback(m_feedbackInfo, feedback_uuid, feedback_event_uuid, ba, &result))
        return;
    onSelect(result != 0);
}

void ImgLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PanelPaint::paintBackground(p, rect(), m_picture, m_currentBkColor, kTransparent);
}
