#pragma once

#include <functional>

#include <QtGlobal>

class QObject;
class QString;

// Actions that wipe, replace, send or re-point the installation's data are
// the administrator's (user id 0, "admin"). Logged in as admin they go on at
// once; anyone else (another user, or nobody yet: the welcome screen's
// "系统配置") is asked for the administrator's password first, which is
// checked against its stored record. Nothing is asked while admin has no
// password yet: the action is refused (the first-run page, which runs
// before any password exists, does not come here).
//
// Each wrong answer in a row makes the next question wait longer (1 s, then
// twice as long each time, up to kMaxWaitMs); until then an action is refused
// at once with the time left. A right answer ends the row.
class AdministratorCheck
{
public:
    static constexpr qint64 kFirstWaitMs = 1000;
    static constexpr qint64 kMaxWaitMs = 5 * 60 * 1000;

    // True when the action may go on; false after a refusal (said through
    // the notifier) or a cancelled question. `action` names it in the log.
    static bool confirm(QObject *parent, const char *action);
    // Whether the administrator is the one logged in.
    static bool administratorLoggedIn();

    // The clock of the waits, in milliseconds (a monotonic one unless set;
    // an empty function sets it back), and the row of wrong answers forgotten.
    static void setClock(std::function<qint64()> clock);
    static void forgetWrongAnswers();
};
