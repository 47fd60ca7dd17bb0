/*
 * Builds the message window, fills it and ends its life. The constructor makes the widgets and
 * applies the default sheet, then setData() puts in one message and may replace the sheet. When
 * the base class reports the window visible, a timer starts; its end calls showArranged(0), and
 * the report that the window is hidden leads to deleteLater(). The close button goes straight to
 * deleteLater(), and both ways end in the destroyed signal the manager listens to.
 */
#include "app/notifywnd.h"

#include <QDebug>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/notifylayout.h"
#include "app/notifymanager.h"

namespace {
const int kFrameInset = 3;
const int kCloseSize = 24;
const int kIconBox = 32;
} // namespace

NotifyWnd::NotifyWnd(NotifyManager *manager) : ArrangedWnd(manager)
{
    m_background = new QFrame(this);
    m_background->setObjectName(QStringLiteral("notify-background"));
    // Placed by hand from the window's size at this moment, so a later resize would not carry
    // over: 320 by 80 gives a frame of 314 by 74.
    m_background->setGeometry(kFrameInset, kFrameInset, width() - 2 * kFrameInset, height() - 2 * kFrameInset);

    auto *row = new QHBoxLayout(m_background);
    row->setSpacing(6);
    m_iconLabel = new QLabel(m_background);
    m_iconLabel->setFixedSize(32, 36);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setWordWrap(true);
    row->addWidget(m_iconLabel, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    m_titleLabel = new QLabel(m_background);
    m_titleLabel->setObjectName(QStringLiteral("notify-title"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_titleLabel);
    m_bodyLabel = new QLabel(m_background);
    m_bodyLabel->setObjectName(QStringLiteral("notify-body"));
    m_bodyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bodyLabel->setWordWrap(true);
    column->addWidget(m_bodyLabel, 1);
    row->addLayout(column);

    m_closeBtn = new QPushButton(QStringLiteral("×"), m_background);
    m_closeBtn->setObjectName(QStringLiteral("notify-close-btn"));
    m_closeBtn->setFixedSize(kCloseSize, kCloseSize);
    // The button is in no layout and sits over the row in the frame's top right corner, so the
    // frame must have its width before this.
    m_closeBtn->move(m_background->width() - kCloseSize, 0);
    connect(m_closeBtn, &QPushButton::clicked, this, &QObject::deleteLater);

    setStyleSheet(manager->styleSheet(QStringLiteral("default")));
    connect(this, &ArrangedWnd::visibleChanged, this, &NotifyWnd::slotVisibleChanged);
}

void NotifyWnd::slotVisibleChanged(bool visible)
{
    if (!visible) {
        deleteLater();
        return;
    }
    int ms = m_manager ? m_manager->displayTime() : 0;
    const QVariant own = m_data.value(QStringLiteral("displayTime"));
    // A message's own time wins over the manager's; text that is no number becomes 0 and starts
    // the fade almost at once.
    if (own.isValid())
        ms = own.toInt();
    QTimer::singleShot(ms, this, [this]() { showArranged(0); });
}

void NotifyWnd::setData(const QVariantMap &data)
{
    m_data = data;

    const QVariant icon = data.value(QStringLiteral("icon"));
    const QString iconPath =
        icon.type() == QVariant::String ? icon.toString() : (m_manager ? m_manager->defaultIcon() : QString());
    QPixmap pixmap(iconPath);
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(kIconBox, kIconBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_iconLabel->setPixmap(pixmap);

    const QString title = data.value(QStringLiteral("title")).toString();
    m_titleLabel->setText(title);

    const QVariant sheet = data.value(QStringLiteral("styleSheet"));
    const QVariant theme = data.value(QStringLiteral("theme"));
    // An explicit sheet beats a theme name; with neither, the constructor's default sheet stays.
    if (sheet.isValid())
        setStyleSheet(sheet.toString());
    else if (theme.isValid() && m_manager)
        setStyleSheet(m_manager->styleSheet(theme.toString()));

    // The body is measured in the font the style gives it, at the size the
    // layout gives the label.
    m_bodyLabel->ensurePolished();
    // Without this the label could still have its size from before the layout ran, and the body
    // would be cut to the wrong width.
    if (QLayout *layout = m_background->layout())
        layout->activate();
    const QString body = data.value(QStringLiteral("body")).toString();
    const QFontMetrics metrics(m_bodyLabel->font());
    const QString shown = NotifyLayout::elideBody(body, m_bodyLabel->width(), m_bodyLabel->height(),
                                                  metrics.horizontalAdvance(body), metrics.height());
    m_bodyLabel->setText(shown);
    qWarning().noquote() << "NotifyWnd::setData " << title << body << shown << size();
}
