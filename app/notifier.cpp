/*
 * Answers each request without opening a window or waiting. The text goes to the log, and the
 * caller gets the default button or the same result as a cancelled dialog. Subclasses override
 * these methods to ask for real.
 */
#include "app/notifier.h"

#include <QDebug>

Notifier::Notifier(QObject *parent) : QObject(parent) {}

Notifier::~Notifier() = default;

int Notifier::messageBox(const QString &title, const QString &text, int buttons, int defaultButton)
{
    Q_UNUSED(buttons)
    qWarning().noquote() << title + QStringLiteral(": ") + text;
    // The offered buttons are not consulted, so the caller's default alone decides the outcome.
    return defaultButton;
}

void Notifier::notify(const QString &title, const QString &body, int corner, int displayMs)
{
    Q_UNUSED(corner)
    Q_UNUSED(displayMs)
    qInfo().noquote() << title + QStringLiteral(": ") + body;
}

QString Notifier::getOpenFileName(QObject *parent, const QString &caption, const QString &dir, const QString &filter)
{
    Q_UNUSED(parent)
    qInfo().noquote() << QStringLiteral("file chooser: ") + caption + QStringLiteral(" ") + dir + QStringLiteral(" ")
                             + filter;
    return QString();
}

QColor Notifier::getColor(QObject *parent, const QColor &initial, const QString &title)
{
    Q_UNUSED(parent)
    qInfo().noquote() << QStringLiteral("colour chooser: ") + title + QStringLiteral(" ") + initial.name();
    // Callers must test isValid(), because name() on this colour still yields a black colour
    // string.
    return QColor();
}

bool Notifier::getText(QObject *parent, const QString &title, const QString &label, QString *text)
{
    Q_UNUSED(parent)
    Q_UNUSED(text)
    qInfo().noquote() << QStringLiteral("text question: ") + title + QStringLiteral(" ") + label;
    return false;
}

// Only title and label are logged; *text is neither read nor written, so a password held there
// stays out of the log.
bool Notifier::getPassword(QObject *parent, const QString &title, const QString &label, QString *text)
{
    Q_UNUSED(parent)
    Q_UNUSED(text)
    qInfo().noquote() << QStringLiteral("password question: ") + title + QStringLiteral(" ") + label;
    return false;
}
