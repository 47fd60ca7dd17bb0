#include "app/widgetnotifier.h"

#include <QMessageBox>

WidgetNotifier::WidgetNotifier(QObject *parent) : Notifier(parent) {}

int WidgetNotifier::messageBox(const QString &title, const QString &text, int buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::StandardButtons(buttons));
    if (defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    return box.exec();
}
