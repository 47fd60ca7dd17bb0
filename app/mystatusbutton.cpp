/*
 * Runs a two-state button that flips on each click and shows a separate text, font, colour and
 * picture for on and off. The style setters only store their values; applyLook copies the set for
 * the present status into the current values that paintEvent draws. Setting styles first and
 * calling setStatus afterwards therefore makes them visible. A click reports the new status by
 * signal, while setStatus changes it silently.
 */
#include "app/mystatusbutton.h"

#include <QPainter>

#include "app/globaldata.h"
#include "app/panelpaint.h"

namespace {
const char kTransparent[] = "#00ffffff";
}

MyStatusButton::MyStatusButton(QWidget *parent) : QPushButton(parent)
{
    const int size = GlobalData::getInstance()->getFontSize();
    m_onFontSize = size;
    m_offFontSize = size;
    m_currentFontSize = size;
    m_currentBkColor = m_onBkColor;
    setObjectName(QStringLiteral("MyStatusButton"));
    // clicked also comes from the keyboard and from click(), so these toggle the status too.
    connect(this, &QPushButton::clicked, this, &MyStatusButton::onClicked);
}

MyStatusButton::~MyStatusButton()
{
    disconnect(this, &QPushButton::clicked, this, &MyStatusButton::onClicked);
}

void MyStatusButton::setBgStyle(const QString &onBkColor, const QString &offBkColor, const QString &onImagePath,
                                const QString &offImagePath)
{
    m_onBkColor = onBkColor;
    m_offBkColor = offBkColor;
    m_onImagePath = onImagePath;
    m_offImagePath = offImagePath;
}

void MyStatusButton::setOnTextStyle(const QString &text, int fontSize, int bold, const QString &color)
{
    m_onText = text;
    // A size below 1 stands for the global font size, read now and not followed later.
    m_onFontSize = fontSize < 1 ? GlobalData::getInstance()->getFontSize() : fontSize;
    m_onBold = bold;
    m_onTextColor = color;
}

void MyStatusButton::setOffTextStyle(const QString &text, int fontSize, int bold, const QString &color)
{
    m_offText = text;
    m_offFontSize = fontSize < 1 ? GlobalData::getInstance()->getFontSize() : fontSize;
    m_offBold = bold;
    m_offTextColor = color;
}

void MyStatusButton::setExtraParams(int a, int b, int c, const QString &s1, const QString &s2)
{
    m_extraInt1 = a;
    m_extraInt2 = b;
    m_extraInt3 = c;
    m_extraText1 = s1;
    m_extraText2 = s2;
}

void MyStatusButton::applyLook()
{
    const bool on = m_status != 0;
    m_currentBkColor = on ? m_onBkColor : m_offBkColor;
    m_currentTextColor = on ? m_onTextColor : m_offTextColor;
    m_currentText = on ? m_onText : m_offText;
    m_currentBold = on ? m_onBold : m_offBold;
    m_currentFontSize = on ? m_onFontSize : m_offFontSize;
    m_picture = PanelPaint::loadPicture(on ? m_onImagePath : m_offImagePath);
}

void MyStatusButton::setStatus(int status)
{
    // Stored as given: 2 or -1 also counts as on.
    m_status = status;
    applyLook();
    update();
}

void MyStatusButton::onClicked()
{
    // Toggling normalizes the value: a status of 2 becomes 0, and the next click makes it 1.
    m_status = m_status ? 0 : 1;
    applyLook();
    // The look is already switched here, so a directly connected slot may call setStatus() to
    // override it, and the later repaint shows that result.
    emit signalStatusChange(m_status);
    update();
}

void MyStatusButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    PanelPaint::paintBackground(p, rect(), m_picture, m_currentBkColor, kTransparent, m_radius);
    if (m_currentText.isEmpty())
        return;
    PanelPaint::paintText(p, rect(), Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, m_currentText,
                          m_currentTextColor, qMax(1, m_currentFontSize), m_currentBold != 0);
}
