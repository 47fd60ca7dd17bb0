/*
 * Shows the running clock by comparing a freshly formatted time with the text on show at each
 * timer tick. The constructor sets up the text and starts the timer, onTimerOut replaces the text
 * and asks for a repaint, and paintEvent draws the stored text without reading the clock itself.
 */
#include "panel/elements/mytimelabel.h"

#include <QDateTime>
#include <QPainter>
#include <QTimer>

#include "app/globaldata.h"
#include "app/panelpaint.h"

namespace {
const char kTransparent[] = "#00000000";
} // namespace

MyTimeLabel::MyTimeLabel(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("MyTimeLabel"));
    m_fontSize = GlobalData::getInstance()->getFontSize();
    // Filled before the first tick, so the first paint already has a time to show.
    m_currentText = QDateTime::currentDateTime().toString(format());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MyTimeLabel::onTimerOut);
    m_timer->start(kTickMs);
}

MyTimeLabel::~MyTimeLabel()
{
    m_timer->stop();
}

void MyTimeLabel::setBgStyle(const QString &normalBkColor, const QString &pressBkColor,
                             const QString &normalImagePath, const QString &pressImagePath)
{
    // The pressed values are only stored; painting reads the current colour and the picture, both
    // set from the normal values here.
    m_normalBkColor = normalBkColor;
    m_pressBkColor = pressBkColor;
    m_normalImagePath = normalImagePath;
    m_pressImagePath = pressImagePath;
    m_currentBkColor = normalBkColor;
    m_currentImagePath = normalImagePath;
    m_picture = PanelPaint::loadPicture(normalImagePath);
}

void MyTimeLabel::setTextStyle(const QString &, int fontSize, int bold, const QString &normalColor,
                               const QString &pressColor)
{
    m_normalTextColor = normalColor;
    m_pressTextColor = pressColor;
    m_fontSize = fontSize > 0 ? fontSize : int(GlobalData::getInstance()->m_defaultFontSize);
    m_currentTextColor = normalColor;
    m_bold = bold;
    update();
}

int MyTimeLabel::paintedPixelSize() const
{
    // Size 12 at scale 1.5 gives 18. The fraction is cut off, and the lower bound of 1 keeps the
    // size valid for a font, which needs a pixel size above zero.
    return qMax(1, int(m_fontSize * GlobalData::getInstance()->m_scale));
}

void MyTimeLabel::onTimerOut()
{
    const QString now = QDateTime::currentDateTime().toString(format());
    if (now == m_currentText)
        return;
    m_currentText = now;
    update();
}

void MyTimeLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PanelPaint::paintBackground(p, rect(), m_picture, m_currentBkColor, kTransparent);
    if (m_currentText.isEmpty())
        return;
    PanelPaint::paintText(p, rect(), Qt::AlignCenter, m_currentText, m_currentTextColor, paintedPixelSize(),
                          m_bold != 0);
    if (!toolTip().isEmpty())
        setToolTip(QString());
}
