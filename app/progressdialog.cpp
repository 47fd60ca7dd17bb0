/*
 * Shows a spinning wheel with an optional message and cancel button, either as a frameless window
 * or laid into another widget. showOver() makes the dialog a child of the cover and installs an
 * event filter on it; a resize or layout request there runs followCover(), which refits the dialog
 * and calls placeChildren(). Positions derive from wheelCentre(), so wheel, message and button
 * stay aligned. finish() removes the filter and forgets both widgets, after which showOver() may
 * be called again.
 */
#include "app/progressdialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/qprogressindicator.h"

ProgressDialog::ProgressDialog(QWidget *parent) : QDialog(parent)
{
    m_cancelBtn = new QPushButton(tr("取消"), this);
    m_cancelBtn->setToolTip(tr("取消"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &ProgressDialog::slotOnCancelClick);
    m_cancelBtn->hide();
    m_cancelBtn->setStyleSheet(QStringLiteral("QPushButton#cancelBtn{background-color: #edeef6;border-radius: "
                                              "4px;font-family: \"Microsoft YaHei\";font-size: 14px;color: "
                                              "#333333;}QPushButton#cancelBtn::hover{background:#dcdeea}"));

    m_indicator = new QProgressIndicator(this);
    m_indicator->setColor(QColor(QStringLiteral("#00BB9E")));

    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    m_label = new QLabel(this);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#0240E7")));
    m_label->setPalette(palette);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
}

ProgressDialog::~ProgressDialog()
{
    // Deleting the wheel here also takes it off the child list, so QObject's own cleanup does not
    // delete it a second time.
    delete m_indicator;
}

void ProgressDialog::startAnimation()
{
    m_indicator->startAnimation();
}

void ProgressDialog::stopAnimation()
{
    m_indicator->stopAnimation();
}

void ProgressDialog::setText(const QString &text)
{
    m_label->setText(text);
    m_label->show();
    placeLabel();
}

// Does not show the label, so text appended before the first setText() stays hidden.
void ProgressDialog::appendText(const QString &text)
{
    m_label->setText(m_label->text() + QLatin1Char('\n') + text);
    placeLabel();
}

void ProgressDialog::placeLabel()
{
    const QSize hint = m_label->sizeHint();
    // With a dialog 400 wide, a hint of 60 gives 100, 250 stays 250 and 900 becomes 400.
    const int w = qMax(100, qMin(hint.width(), width()));
    const int h = qMax(30, hint.height());
    const QPoint c = wheelCentre();
    m_label->setGeometry(c.x() - w / 2, c.y() + 40, w, h);
}

void ProgressDialog::setCancelBtnVisible(bool visible)
{
    m_cancelBtn->setVisible(visible);
}

void ProgressDialog::moveToCenter(QWidget *widget)
{
    if (!widget)
        return;
    move((widget->width() - width()) / 2, (widget->height() - height()) / 2);
}

void ProgressDialog::showOver(QWidget *area, int size, QWidget *cover)
{
    Q_UNUSED(size)
    QWidget *host = cover ? cover : area->window();
    if (m_cover && m_cover != host)
        m_cover->removeEventFilter(this);
    // A dialog built with host as its parent is still a window, so isWindow() is tested too.
    // setParent() hides the widget, hence the show() below.
    if (parentWidget() != host || isWindow()) {
        setParent(host, Qt::Widget);
        setAttribute(Qt::WA_TranslucentBackground, false);
        setAttribute(Qt::WA_NoSystemBackground, true);
    }
    // Both must be set before followCover(), which sizes and centres by them.
    m_area = area;
    m_cover = host;
    host->installEventFilter(this);
    followCover();
    startAnimation();
    show();
    raise();
    setFocus();
}

void ProgressDialog::finish()
{
    stopAnimation();
    reject();
    hide();
    if (m_cover)
        m_cover->removeEventFilter(this);
    m_area = nullptr;
    m_cover = nullptr;
}

QPoint ProgressDialog::wheelCentre() const
{
    // mapTo() needs m_cover to be an ancestor of m_area. If either is destroyed its QPointer turns
    // null and the dialog's own centre is used.
    if (m_area && m_cover && !isWindow())
        return m_area->mapTo(m_cover, QPoint(m_area->width() / 2, m_area->height() / 2));
    return QPoint(width() / 2, height() / 2);
}

void ProgressDialog::followCover()
{
    if (!m_cover)
        return;
    setGeometry(m_cover->rect());
    // setGeometry() sends no resize event when the size is unchanged, yet the area may have moved
    // inside the cover.
    placeChildren();
}

bool ProgressDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cover && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        followCover();
    return QDialog::eventFilter(watched, event);
}

void ProgressDialog::slotOnCancelClick()
{
    // Does not end the wait: the wheel turns on until the receiver calls finish().
    emit signalOnCancel();
}

void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Laid over a page, Escape would hide the wheel while the wait goes on;
    // only finish() ends it.
    if (!isWindow() && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(20, 90, 200, 0));
}

void ProgressDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeChildren();
}

void ProgressDialog::placeChildren()
{
    const QPoint c = wheelCentre();
    m_indicator->setGeometry(c.x() - 40, c.y() - 40, 80, 80);
    placeLabel();
    m_cancelBtn->setGeometry(c.x() - 40, c.y() + 80, 80, 30);
}
