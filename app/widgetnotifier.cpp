/*
 * Serves the notifier interface with Qt's own dialogs and a NotifyManager. The dialog calls block
 * in a nested event loop until the user answers, so other events are handled meanwhile; notify
 * only hands its text to the manager. A parent that is null or no widget becomes a null parent
 * through qobject_cast, and the dialog then opens without one.
 */
#include "app/widgetnotifier.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "app/notifymanager.h"

namespace {
const int kMargin = 10;
const char kBlackTheme[] =
    "#notify-background {background: black;}"
    "#notify-title{font: bold 14px 黑体;color: #eeeeee;}"
    "#notify-body{font: 12px 黑体;color: #dddddd;}"
    "#notify-close-btn{ border: 0;color: #999999;}"
    "#notify-close-btn:hover{ background: #444444;}";
} // namespace

WidgetNotifier::WidgetNotifier(QObject *parent) : Notifier(parent)
{
    m_notifyManager = new NotifyManager(this);
    m_notifyManager->setDefaultIcon(QStringLiteral(":/Resources/img/icon/icon-info-2.png"));
    m_notifyManager->setMaxCount(5);
    // Corner and display time are only starting values: each notify() call replaces both.
    m_notifyManager->setCorner(1, kMargin, kMargin);
    m_notifyManager->setDisplayTime(5000);
    m_notifyManager->setNotifySize(320, 80);
    // The style text holds non-ASCII font names, so it has to be read as UTF-8.
    m_notifyManager->setStyleSheet(QString::fromUtf8(kBlackTheme), QStringLiteral("black"));
}

int WidgetNotifier::messageBox(const QString &title, const QString &text, int buttons, int defaultButton)
{
    // The int flags are cast unchanged, so callers must pass QMessageBox's own button values. The
    // result is such a value too.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::StandardButtons(buttons));
    if (defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    return box.exec();
}

void WidgetNotifier::notify(const QString &title, const QString &body, int corner, int displayMs)
{
    // Corner and time are set on the shared manager and stay in force after this call, so they
    // must be set before each notification.
    m_notifyManager->setCorner(corner, kMargin, kMargin);
    m_notifyManager->setDisplayTime(displayMs);
    m_notifyManager->notify(title, body, QVariantMap());
}

QString WidgetNotifier::getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileName(qobject_cast<QWidget *>(parent), caption, dir, filter);
}

QColor WidgetNotifier::getColor(QObject *parent, const QColor &initial, const QString &title)
{
    QColorDialog dlg(initial, qobject_cast<QWidget *>(parent));
    dlg.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    dlg.setWindowTitle(title);
    // Stays an invalid colour unless colorSelected fires, so callers recognise a cancelled dialog
    // with isValid().
    QColor chosen;
    QObject::connect(&dlg, &QColorDialog::colorSelected, &dlg, [&chosen](const QColor &c) { chosen = c; });
    dlg.exec();
    return chosen;
}

bool WidgetNotifier::getText(QObject *parent, const QString &title, const QString &label, QString *text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(qobject_cast<QWidget *>(parent), title, label, QLineEdit::Normal,
                                                 text ? *text : QString(), &ok);
    // Cancelling leaves the caller's text as it was. A null text is allowed: the prompt starts
    // empty and only the result is returned.
    if (ok && text)
        *text = answer;
    return ok;
}

bool WidgetNotifier::getPassword(QObject *parent, const QString &title, const QString &label, QString *text)
{
    bool ok = false;
    // Starts empty whatever *text holds, so an existing password is never filled in.
    const QString answer = QInputDialog::getText(qobject_cast<QWidget *>(parent), title, label, QLineEdit::Password,
                                                 QString(), &ok);
    if (ok && text)
        *text = answer;
    return ok;
}
