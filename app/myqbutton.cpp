/*
 * Keeps a normal and a pressed set of text, colours and picture path, and paints from a third,
 * current set. onPress, onRelease and onSelect copy one of the two into the current set and ask
 * for a repaint. While the press effect is on, the button's own pressed and released signals drive
 * onPress and onRelease. A positive group id or self-locking value switches that effect off, so
 * that presses no longer change the look.
 */
#include "app/myqbutton.h"

#include <QEvent>
#include <QPainter>

#include "app/globaldata.h"
#include "app/panelpaint.h"

namespace {
// Qt reads eight hex digits as #AARRGGBB, so the leading 00 makes this fully transparent.
const char kTransparent[] = "#00ffffff";
const qreal kCornerRadius = 4;
} // namespace

MyQButton::MyQButton(QWidget *parent) : QPushButton(parent)
{
    m_fontSize = int(GlobalData::getInstance()->m_defaultFontSize);
    setObjectName(QStringLiteral("MyQButton"));
    connect(this, &MyQButton::signalUpdate, this, &MyQButton::onUpdate);
    connectPressEffect(true);
}

MyQButton::~MyQButton()
{
    if (m_pressEffect)
        connectPressEffect(false);
}

// Disconnecting also silences signalOnPress and signalOnRelease for user presses, since only
// onPress() and onRelease() emit them. QPushButton's own signals still come.
void MyQButton::connectPressEffect(bool on)
{
    if (on) {
        // UniqueConnection matters when the effect is already on, as when setPressEffect() goes
        // from 1 to 2: a second connection would emit signalOnPress twice for one press.
        connect(this, &QPushButton::pressed, this, &MyQButton::onPress, Qt::UniqueConnection);
        connect(this, &QPushButton::released, this, &MyQButton::onRelease, Qt::UniqueConnection);
    } else {
        disconnect(this, &QPushButton::pressed, this, &MyQButton::onPress);
        disconnect(this, &QPushButton::released, this, &MyQButton::onRelease);
    }
}

void MyQButton::setBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                           const QString &pressImagePath)
{
    m_normalBkColor = normalBkColor;
    m_pressBkColor = pressBkColor;
    m_normalImagePath = normalImagePath;
    m_pressImagePath = pressImagePath;
    m_currentBkColor = normalBkColor;
    m_hoverImagePath = normalImagePath;
    m_picture = PanelPaint::loadPicture(normalImagePath);
}

void MyQButton::setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                             const QString &pressColor)
{
    m_normalTextColor = normalColor;
    m_pressTextColor = pressColor;
    m_fontSize = fontSize > 0 ? fontSize : int(GlobalData::getInstance()->m_defaultFontSize);
    m_currentTextColor = normalColor;
    m_normalText = text;
    m_pressText = text;
    m_currentText = text;
    m_bold = bold;
}

// Call it after setTextStyle() or setButtonText(), which overwrite the pressed text. The new text
// shows at the next switch to the pressed look.
void MyQButton::setPressText(const QString &text)
{
    m_pressText = text;
}

void MyQButton::setButtonText(const QString &text)
{
    m_normalText = PanelPaint::cappedText(text);
    m_pressText = PanelPaint::cappedText(text);
    m_currentText = PanelPaint::cappedText(text);
    update();
}

void MyQButton::appendText(const QString &text)
{
    PanelPaint::appendCapped(m_normalText, text);
    PanelPaint::appendCapped(m_pressText, text);
    PanelPaint::appendCapped(m_currentText, text);
    update();
}

void MyQButton::deleteText(const QString &text)
{
    // An empty text ends every text and cuts nothing.
    if (text.isEmpty()) {
        update();
        return;
    }
    for (QString *t : {&m_normalText, &m_pressText, &m_currentText}) {
        // Only a suffix is cut, and each text is tested by itself: deleting "5" turns "Room 55"
        // into "Room 5" and leaves "Room 5 on" alone.
        if (t->endsWith(text))
            t->truncate(t->lastIndexOf(text));
    }
    update();
}

void MyQButton::clearText()
{
    m_normalText.clear();
    m_pressText.clear();
    m_currentText.clear();
    update();
}

// Works one way: after setGroupId(3), setGroupId(0) does not bring the effect back. That takes
// setPressEffect() with a non-zero value.
void MyQButton::turnPressEffectOffFor(int value)
{
    if (value > 0 && m_pressEffect) {
        m_pressEffect = 0;
        connectPressEffect(false);
    }
}

void MyQButton::setGroupId(int id)
{
    m_groupId = id;
    turnPressEffectOffFor(id);
}

void MyQButton::setSelfLocking(int locking)
{
    m_selfLocking = locking;
    turnPressEffectOffFor(locking);
}

void MyQButton::setPressEffect(int effect)
{
    if (effect == m_pressEffect)
        return;
    m_pressEffect = effect;
    connectPressEffect(effect != 0);
}

void MyQButton::setWordWrap(int wrap)
{
    // A positive value selects vertical text, one character to a line, rather than wrapping
    // between words.
    m_verticalText = wrap > 0 ? 1 : 0;
}

void MyQButton::setPaintDisabled(int disabled)
{
    if (disabled == m_paintDisabled)
        return;
    m_paintDisabled = disabled;
    update();
}

void MyQButton::setFillStretch(bool stretch)
{
    if (stretch == m_fillStretch)
        return;
    m_fillStretch = stretch;
    update();
}

// Changes the current values only: the caller has to call update() to get them painted, and
// m_selected is left to onSelect().
void MyQButton::applyPressedLook()
{
    m_currentTextColor = m_pressTextColor;
    m_picture = PanelPaint::loadPicture(m_pressImagePath);
    m_currentBkColor = m_pressBkColor;
    m_currentText = m_pressText;
}

void MyQButton::applyNormalLook()
{
    m_currentTextColor = m_normalTextColor;
    m_picture = PanelPaint::loadPicture(m_normalImagePath);
    m_currentBkColor = m_normalBkColor;
    m_currentText = m_normalText;
}

void MyQButton::onPress()
{
    if (!m_pressGuard) {
        m_pressGuard = true;
        applyPressedLook();
        m_pressGuard = false;
        update();
    }
    emit signalOnPress();
}

void MyQButton::onRelease()
{
    if (!m_releaseGuard) {
        m_releaseGuard = true;
        applyNormalLook();
        m_releaseGuard = false;
        update();
    }
    emit signalOnRelease();
}

void MyQButton::onSelect(bool bFlag)
{
    // Setting the state it already has neither reloads the picture nor repaints.
    if (bFlag == m_selected)
        return;
    m_selected = bFlag;
    if (bFlag)
        applyPressedLook();
    else
        applyNormalLook();
    update();
}

void MyQButton::onHover(bool bFlag)
{
    if (!m_hoverHighlight || m_selected)
        return;
    if (bFlag) {
        m_picture = PanelPaint::loadPicture(m_hoverImagePath);
        m_currentBkColor = m_pressBkColor;
    } else {
        m_picture = PanelPaint::loadPicture(m_normalImagePath);
        m_currentBkColor = m_normalBkColor;
    }
    update();
}

void MyQButton::onUpdate()
{
    update();
}

bool MyQButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter)
        onHover(true);
    else if (event->type() == QEvent::HoverLeave)
        onHover(false);
    // Deliberately the plain widget handling: the push button's own (mnemonic
    // shortcuts) does not apply to a button that paints its own texts.
    return QWidget::event(event);
}

int MyQButton::paintedPixelSize() const
{
    // The product is truncated: 13 at scale 1.25 gives 16.25 and is painted at 16. The lower bound
    // is needed because Qt does not accept a font pixel size of zero.
    return qMax(1, int(m_fontSize * GlobalData::getInstance()->m_scale));
}

QString MyQButton::layoutText(const QString &text, bool vertical)
{
    if (!vertical)
        return text;
    // Splitting at the empty string also yields an empty part at both ends: "AB" becomes "", "A",
    // "B", "" and so four lines.
    return text.split(QString(), Qt::KeepEmptyParts).join(QLatin1Char('\n'));
}

void MyQButton::paintEvent(QPaintEvent *)
{
    if (m_paintDisabled)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_fillStretch && !m_picture.isNull()) {
        // A 200x100 picture on a 100x100 button shrinks to 100x50 and is drawn at (0, 25). The
        // background colour is not painted in this branch.
        const QSize fit = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit), m_picture);
    } else {
        PanelPaint::paintBackground(p, rect(), m_picture, m_currentBkColor, kTransparent, kCornerRadius);
    }
    if (m_currentText.isEmpty())
        return;
    if (m_verticalText)
        PanelPaint::paintText(p, rect(), Qt::AlignCenter | Qt::TextWordWrap, layoutText(m_currentText, true),
                              m_currentTextColor, paintedPixelSize(), m_bold != 0);
    else
        PanelPaint::paintText(p, rect(), Qt::AlignCenter, m_currentText, m_currentTextColor, paintedPixelSize(),
                              m_bold != 0);
}
