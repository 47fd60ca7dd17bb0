#pragma once

#include "app/notifier.h"

// The notifier of the widget build: real modal message boxes.
class WidgetNotifier : public Notifier
{
    Q_OBJECT
public:
    explicit WidgetNotifier(QObject *parent = nullptr);

    int messageBox(const QString &title, const QString &text, int buttons, int defaultButton) override;
};
