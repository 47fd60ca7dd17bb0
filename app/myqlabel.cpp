/*
 * Switches a label between a normal and a selected look by copying one variant's text, colours and
 * picture into current values, which paintEvent draws. Feedback bytes go through evaluateFeedback,
 * whose result becomes the state passed to onSelect. Setting, appending, deleting or clearing the
 * label text changes both variants and the current text together, so the change shows in either
 * state.
 */
#include "app/myqlabel.h"

#include <QPainter>

#include "app/globaldata.h"
#include "app/panelpaint.h"

namespace {
const char kTransparent[] = "#00000000";
} // namespace

MyQLabel::MyQLabel(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("MyQLabel"));
    m_fontSize = GlobalData::getInstance()->getFontSize();
}

MyQLabel::~MyQLabel() = default;

void MyQLabel::setBgStyle(const QString &normalBkColor, const QString &selectBkColor, const QString &normalImagePath,
                          const QString &selectImagePath)
{
    m_normalBkColor = normalBkColor;
    m_selectBkColor = selectBkColor;
    m_normalImagePath = normalImagePath;
    m_selectImagePath = selectImagePath;
    m_currentBkColor = normalBkColor;
    m_currentImagePath = normalImagePath;
    m_picture = PanelPaint::loadPicture(normalImagePath);
}

void MyQLabel::setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                            const QString &selectColor)
{
    m_normalTextColor = normalColor;
    m_selectTextColor = selectColor;
    m_fontSize = fontSize > 0 ? fontSize : int(GlobalData::getInstance()->m_defaultFontSize);
    m_currentTextColor = normalColor;
    m_normalText = text;
    m_selectText = text;
    m_currentText = text;
    m_bold = bold;
    update();
}

void MyQLabel::setLabelText(const QString &text)
{
    m_normalText = PanelPaint::cappedText(text);
    m_selectText = PanelPaint::cappedText(text);
    m_currentText = PanelPaint::cappedText(text);
    update();
}

// Stores the selected text without showing it; onSelect() picks it up when the label next becomes
// selected. setTextStyle() and setLabelText() overwrite it, so call it after them.
void MyQLabel::setPressText(const QString &text)
{
    m_selectText = text;
}

void MyQLabel::appendText(const QString &text)
{
    PanelPaint::appendCapped(m_normalText, text);
    PanelPaint::appendCapped(m_selectText, text);
    PanelPaint::appendCapped(m_currentText, text);
    update();
}

void MyQLabel::deleteText(const QString &text)
{
    // An empty text ends every text and cuts nothing.
    if (!text.isEmpty()) {
        for (QString *t : {&m_normalText, &m_selectText, &m_currentText}) {
            // Each text is tested separately: with "Lamp on" and "Lamp", deleting " on" shortens
            // just the first.
            if (t->endsWith(text))
                t->truncate(t->lastIndexOf(text));
        }
    }
    update();
}

void MyQLabel::clearText()
{
    m_normalText.clear();
    m_selectText.clear();
    m_currentText.clear();
    update();
}

void MyQLabel::onSelect(bool bFlag)
{
    // Repeated feedback with the same result ends here, without another picture load or repaint.
    if (bFlag == m_selected)
        return;
    m_selected = bFlag;
    m_currentTextColor = bFlag ? m_selectTextColor : m_normalTextColor;
    m_currentBkColor = bFlag ? m_selectBkColor : m_normalBkColor;
    m_currentText = bFlag ? m_selectText : m_normalText;
    m_currentImagePath = bFlag ? m_selectImagePath : m_normalImagePath;
    m_picture = PanelPaint::loadPicture(m_currentImagePath);
    update();
}

void MyQLabel::onFeedBackByteArray(int feedback_uuid, int feedback_event_uuid, const QByteArray &ba)
{
    int result = 0;
    // When evaluateFeedback() returns false the label keeps its state; otherwise a non-zero result
    // selects it and zero deselects it.
    if (!evaluateFeedback(m_feedbackInfo, feedback_uuid, feedback_event_uuid, ba, &result))
        return;
    onSelect(result != 0);
}

void MyQLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PanelPaint::paintBackground(p, rect(), m_picture, m_currentBkColor, kTransparent);
    if (m_currentText.isEmpty())
        return;
    // The stored size is unscaled: 12 at scale 1.5 is painted at 18 pixels, and never below 1.
    PanelPaint::paintText(p, rect(), Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, m_currentText,
                          m_currentTextColor, qMax(1, int(m_fontSize * GlobalData::getInstance()->m_scale)),
                          m_bold != 0);
    // A tooltip does not outlast a paint that draws text. Testing first avoids a tooltip change
    // event on each paint.
    if (!toolTip().isEmpty())
        setToolTip(QString());
}
