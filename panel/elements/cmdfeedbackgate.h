#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "panel/commands/cmdmessagenode.h"
#include "app/feedbackinfo.h"

class QTimer;

// The feedback side every feedback-bound command element shares: after the
// element sends, the next query of its feedback is put off until the
// commands have taken effect, and answers are ignored for a pause, so that
// an answer describing the state before the command does not undo the new
// look. Outside the pause an answer of the element's own query goes through
// the script function; a numeric result is what the element shows.
class CmdFeedbackGate : public QObject
{
    Q_OBJECT
public:
    // Puts off the next query of (feedUuid, feedEventUuid) by delayMs, and
    // starts the queries of a binding: the feedback manager's, unless a hook
    // is put in its place (null restores the manager).
    using DelayHook = std::function<void(int feedUuid, int feedEventUuid, int delayMs)>;
    using StartHook = std::function<void(int feedUuid, int feedEventUuid)>;
    static void setDelayHook(DelayHook hook);
    static void setStartHook(StartHook hook);

    // Buttons and switches: the query waits 500 ms plus the list's pauses
    // and 100 ms per entry; answers are ignored for 800 ms.
    static constexpr int kListBaseDelayMs = 500;
    static constexpr int kPerEntryDelayMs = 100;
    static constexpr int kListPauseMs = 800;
    // Sliders, whose values come in bursts while dragged.
    static constexpr int kSliderDelayMs = 5000;
    static constexpr int kSliderPauseMs = 2000;

    explicit CmdFeedbackGate(QObject *parent = nullptr);

    void setBinding(const FeedBackBinding &binding) { m_binding = binding; }
    const FeedBackBinding &binding() const { return m_binding; }
    bool isPaused() const { return m_paused; }
    bool isBound() const { return m_binding.feedbackUuid > 0 && m_binding.feedbackEventUuid > 0; }

    // Starts the binding's queries (nothing for an unbound element).
    void start() const;
    // The delay a list's sending puts on the next query.
    static int listDelayMs(const CmdMessageList &list);
    // For a bound element: puts off the next query and starts the pause.
    void postpone(int delayMs, int pauseMs);
    // Sends the list with the postponement of buttons and switches; an
    // empty list sends and postpones nothing.
    void sendWithPostponement(const CmdMessageList &list);
    // True with *value when the answer is for this binding, outside the
    // pause, and the script gave a number.
    bool react(int feedUuid, int feedEventUuid, const QByteArray &answer, int *value) const;

public slots:
    void onPauseTimeOut();

private:
    FeedBackBinding m_binding;
    QTimer *m_pauseTimer = nullptr;
    bool m_paused = false;
};
