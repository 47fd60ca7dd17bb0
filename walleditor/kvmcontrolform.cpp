/*
 * Builds a small frameless bar widget and turns its button clicks into signals for whoever owns
 * it. The close and offset buttons are wired straight to signals, while the position and keyboard
 * buttons pass through slots that flip a 0/1 state, refresh the icons and then emit the new state.
 * Nothing is sent to a device from here. The mouse handlers share a drag flag and two saved
 * points, which let the bar be moved by its own surface.
 */
#include "walleditor/kvmcontrolform.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "ui_kvmcontrolform.h"
#include "walleditor/kvmicons.h"

namespace {
const char *const kButtonStyle =
    "QToolButton#myToolButton { background-color: #336699; color: #99CC33; border: none; outline: none;"
    " font: bold 14pt; }"
    // The frame around the picture paints its children white; the name is
    // white text on the bar's own colour.
    "QLabel#label_2 { background: transparent; }"
    "QToolButton#myToolButton:pressed { background-color: #336699; }"
    "QToolButton#myToolButton:hover { background-color: rgba(51,54,153,240); }";
} // namespace

KvmControlForm::KvmControlForm(QWidget *parent) : QWidget(parent), ui(new Ui::KvmControlForm)
{
    // Registers the compiled-in pictures first, because the icons set further down name
    // ":/Resources" paths that resolve only once their resource is registered.
    initKvmIcons();
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setCursor(Qt::ArrowCursor);
    // One name for all four so that the one rule styles them; the form's
    // own names stay reachable through the accessors.
    for (QToolButton *b : {ui->toolButton_4, ui->toolButton_3, ui->toolButton_2, ui->toolButton})
        b->setObjectName(QStringLiteral("myToolButton"));
    // The form's own sheet is bare declarations, which cannot stand beside
    // rules: they become a rule for every widget of the bar.
    setStyleSheet(QStringLiteral("* { %1 }").arg(styleSheet()) + QLatin1String(kButtonStyle));
    ui->toolButton_2->setIcon(QIcon(QStringLiteral(":/Resources/img/icon/property-1.png")));
    ui->toolButton->setIcon(QIcon(QStringLiteral(":/Resources/img/icon/sys-close-1.png")));
    // Only hidden: the click stays connected below, and onKeyboard() remains callable as a public
    // slot.
    ui->toolButton_3->hide();
    updateIcons();
    connect(ui->toolButton, &QToolButton::clicked, this, &KvmControlForm::signalHide);
    connect(ui->toolButton_2, &QToolButton::clicked, this, &KvmControlForm::signalSetPos);
    connect(ui->toolButton_3, &QToolButton::clicked, this, &KvmControlForm::onKeyboard);
    connect(ui->toolButton_4, &QToolButton::clicked, this, &KvmControlForm::onPosition);
}

KvmControlForm::~KvmControlForm()
{
    // Frees only the struct of pointers; the widgets themselves are children of this form and go
    // with the QWidget destructor.
    delete ui;
}

QToolButton *KvmControlForm::positionButton() const { return ui->toolButton_4; }
QToolButton *KvmControlForm::keyboardButton() const { return ui->toolButton_3; }
QToolButton *KvmControlForm::offsetButton() const { return ui->toolButton_2; }
QToolButton *KvmControlForm::closeButton() const { return ui->toolButton; }

void KvmControlForm::setSourceName(const QString &name)
{
    ui->label_2->setText(name);
}

QString KvmControlForm::sourceName() const
{
    return ui->label_2->text();
}

void KvmControlForm::setPositionMode(int mode)
{
    // Any value other than 1 becomes 0, so a stored mode of 7 shows as 0 and m_position never
    // holds a third value.
    m_position = mode == 1 ? 1 : 0;
    updateIcons();
}

void KvmControlForm::updateIcons()
{
    ui->toolButton_4->setIcon(QIcon(m_position == 1 ? QStringLiteral(":/Resources/img/icon/position-relative-2.png")
                                                    : QStringLiteral(":/Resources/img/icon/position-absolute-1.png")));
    ui->toolButton_3->setIcon(QIcon(m_keyboard == 1 ? QStringLiteral(":/Resources/img/icon/keyboard-2.png")
                                                    : QStringLiteral(":/Resources/img/icon/keyboard-1.png")));
}

void KvmControlForm::onPosition()
{
    // The state and icon change before the signal goes out, so a slot that asks positionMode()
    // already gets the new mode.
    m_position = m_position == 1 ? 0 : 1;
    updateIcons();
    emit signalPosition(m_position);
}

void KvmControlForm::onKeyboard()
{
    m_keyboard = m_keyboard == 1 ? 0 : 1;
    updateIcons();
    emit signalKeyboard(m_keyboard);
}

void KvmControlForm::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setBrush(QColor(255, 0, 0, 100));
    painter.drawRect(rect());
}

void KvmControlForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The start of the drag is kept in global coordinates, since positions relative to the bar
    // would shift as the bar itself moves.
    m_pressGlobal = event->globalPos();
    m_pressTopLeft = pos();
}

void KvmControlForm::mouseMoveEvent(QMouseEvent *event)
{
    // Each move is worked out from the press, not from the previous move, so no error builds up.
    // Pressed at global (500,300) with the bar at (100,50), a pointer at (520,310) puts the bar at
    // (120,60).
    if (m_dragging)
        move(m_pressTopLeft + event->globalPos() - m_pressGlobal);
}

void KvmControlForm::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragging = false;
}
