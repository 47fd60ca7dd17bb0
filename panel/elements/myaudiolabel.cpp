/*
 * Paints a caption with an optional audio state behind it and turns a drop over the label into a
 * request for audio. The style setters store what paintEvent reads later, and the status slot
 * changes only the appended part, so the caption survives each state change.
 */
#include "panel/elements/myaudiolabel.h"

#include <QCursor>
#include <QDebug>
#include <QPainter>

#include "app/globaldata.h"
#include "app/panelpaint.h"

namespace {
const char kEmptyBackground[] = "#00ffffff";
} // namespace

MyAudioLabel::MyAudioLabel(QWidget *parent) : QLabel(parent)
{
    m_fontSize = GlobalData::getInstance()->getFontSize();
}

MyAudioLabel::~MyAudioLabel() = default;

void MyAudioLabel::setBgStyle(const QString &normalBkColor, const QString &, const QString &normalImagePath,
                              const QString &)
{
    m_bkColor = normalBkColor;
    m_imagePath = normalImagePath;
    m_picture = PanelPaint::loadPicture(normalImagePath);
}

void MyAudioLabel::setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                                const QString &)
{
    m_caption = text;
    m_bold = bold;
    m_textColor = normalColor;
    m_fontSize = fontSize >= 1 ? fontSize : GlobalData::getInstance()->getFontSize();
    update();
}

QString MyAudioLabel::shownText() const
{
    // Caption "Audio" with status "on" gives "Audio: on"; an empty status gives the caption
    // without a colon.
    return m_statusText.isEmpty() ? m_caption : m_caption + QLatin1String(": ") + m_statusText;
}

int MyAudioLabel::paintedPixelSize() const
{
    return qMax(1, int(m_fontSize * GlobalData::getInstance()->m_scale));
}

bool MyAudioLabel::acceptsDropAt(const QPoint &globalPos) const
{
    // Strict on all four sides: a label 100 pixels wide at global x 50 accepts x from 51 to 149.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    return topLeft.x() < globalPos.x() && globalPos.x() < topLeft.x() + width() && topLeft.y() < globalPos.y()
           && globalPos.y() < topLeft.y() + height();
}

void MyAudioLabel::slotOnGetAudioStatusData(int flag, QString text)
{
    // Flag 0 discards the text that came with it, which brings back the bare caption.
    m_statusText = flag != 0 ? text : QString();
    update();
}

void MyAudioLabel::slotOnDragSignalEnd(QRect, char *, int)
{
    if (!acceptsDropAt(QCursor::pos()))
        return;
    qDebug() << "audio slotOnDragSignalEnd";
    emit signalOpenAudio();
}

void MyAudioLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PanelPaint::paintBackground(p, rect(), m_picture, m_bkColor, kEmptyBackground);
    PanelPaint::paintText(p, rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText(), m_textColor, paintedPixelSize(),
                          m_bold != 0);
}
