#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The one place through which the program asks the operator something or tells
// him something in a modal way (message boxes, questions, corner notifications).
// The widget build installs a notifier that shows real boxes; tests install a
// recorder that answers as scripted, so no test ever waits on a modal loop.
class Notifier : public QObject
{
    Q_OBJECT
public:
    explicit Notifier(QObject *parent = nullptr);
    ~Notifier() override;

    // Standard button values as in QMessageBox (0x400 Ok, 0x4000 Yes, 0x10000 No).
    enum Button { NoButton = 0, Ok = 0x00000400, Yes = 0x00004000, No = 0x00010000, Cancel = 0x00400000 };

    // A modal information box with these buttons; returns the button pressed.
    // Without a window system it logs the text and answers defaultButton.
    // A question whose Yes deletes or overwrites something passes No as
    // defaultButton, so that Enter never confirms it.
    virtual int messageBox(const QString &title, const QString &text, int buttons, int defaultButton);

    // A notification window in a screen corner (0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right) that closes by itself after displayMs.
    virtual void notify(const QString &title, const QString &body, int corner, int displayMs);

    // A modal chooser of one existing file to open (caption, start folder, name
    // filter such as "Image (*.bin)"); parent is the widget it belongs to, when
    // any. Returns the chosen path, empty when cancelled. Without a window
    // system it logs the request and returns empty.
    virtual QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                                    const QString &filter);

    // A modal colour chooser titled `title`, starting at `initial`; parent is
    // the widget it belongs to, when any. Returns the chosen colour, an
    // invalid one when closed without choosing. Without a window system it
    // logs the request and returns an invalid colour.
    virtual QColor getColor(QObject *parent, const QColor &initial, const QString &title);

    // A modal question for one line of text titled `title`, with the prompt
    // `label` and the field prefilled with *text; parent is the widget it
    // belongs to, when any. True with the confirmed text in *text; false,
    // *text unchanged, when cancelled. Without a window system it logs the
    // request and cancels.
    virtual bool getText(QObject *parent, const QString &title, const QString &label, QString *text);
    // The same for a password: the field echoes no characters and starts
    // empty. True with the typed text in *text; false, *text unchanged, when
    // cancelled. Without a window system it logs the request (never a text)
    // and cancels.
    virtual bool getPassword(QObject *parent, const QString &title, const QString &label, QString *text);
};
