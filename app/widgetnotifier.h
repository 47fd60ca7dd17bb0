/*
 * Declares the dialog-based implementation of the Notifier interface, whose calls share one
 * notification manager.
 */
#pragma once

#include "app/notifier.h"

class NotifyManager;

// The notifier of the widget build: real modal message boxes and the corner
// notification windows.
class WidgetNotifier : public Notifier
{
    Q_OBJECT
public:
    // Creates and configures the manager, so notifyManager() is not null afterwards.
    explicit WidgetNotifier(QObject *parent = nullptr);

    int messageBox(const QString &title, const QString &text, int buttons, int defaultButton) override;
    void notify(const QString &title, const QString &body, int corner, int displayMs) override;
    QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QColor getColor(QObject *parent, const QColor &initial, const QString &title) override;
    // text is both input and output: its value fills the prompt and is replaced only on
    // acceptance.
    bool getText(QObject *parent, const QString &title, const QString &label, QString *text) override;
    // text is output only, written on acceptance.
    bool getPassword(QObject *parent, const QString &title, const QString &label, QString *text) override;

    NotifyManager *notifyManager() const { return m_notifyManager; }

private:
    NotifyManager *m_notifyManager = nullptr;
};
