#pragma once

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

#include "app/notifier.h"

// A notifier for tests: records every box and notification and answers the
// boxes from a script (the box's default button once the script is used up).
class RecordingNotifier : public Notifier
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;
        int buttons = 0;
        int defaultButton = 0;
    };
    struct FileRequest
    {
        QString caption;
        QString dir;
        QString filter;
    };
    struct ColorRequest
    {
        QColor initial;
        QString title;
    };
    struct TextRequest
    {
        QString title;
        QString label;
        QString text;
        bool password = false;
    };
    struct Notification
    {
        QString title;
        QString body;
        int corner = 0;
        int displayMs = 0;
    };

    explicit RecordingNotifier(QObject *parent = nullptr);

    // Installs this recorder in GlobalData for its lifetime.
    void install();

    // NoButton answers with the box's default, as Enter does.
    void answerNext(int button) { m_answers.enqueue(button); }
    // Runs while the next box is open, before it is answered (what arrives
    // while a real box's own event loop runs).
    void whileNextBoxOpen(const std::function<void()> &fn) { m_whileOpen.enqueue(fn); }
    // The path the next file chooser returns (empty: cancelled). Without a
    // scripted path a chooser is cancelled.
    void answerNextFile(const QString &path) { m_fileAnswers.enqueue(path); }
    // The colour the next colour chooser returns (invalid: closed without
    // choosing). Without a scripted colour a chooser is closed.
    void answerNextColor(const QColor &color) { m_colorAnswers.enqueue(color); }
    // The text the next text or password question confirms. Without a
    // scripted text a question is cancelled.
    void answerNextText(const QString &text) { m_textAnswers.enqueue(text); }

    int messageBox(const QString &title, const QString &text, int buttons, int defaultButton) override;
    void notify(const QString &title, const QString &body, int corner, int displayMs) override;
    QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QColor getColor(QObject *parent, const QColor &initial, const QString &title) override;
    bool getText(QObject *parent, const QString &title, const QString &label, QString *text) override;
    bool getPassword(QObject *parent, const QString &title, const QString &label, QString *text) override;

    QList<Box> boxes;
    QList<Notification> notifications;
    QList<FileRequest> fileRequests;
    QList<ColorRequest> colorRequests;
    QList<TextRequest> textRequests;
    QStringList texts() const;

    ~RecordingNotifier() override;

private:
    QQueue<int> m_answers;
    QQueue<std::function<void()>> m_whileOpen;
    QQueue<QString> m_fileAnswers;
    QQueue<QColor> m_colorAnswers;
    QQueue<QString> m_textAnswers;
    bool m_installed = false;
};
