#pragma once

class QObject;
class QString;

// Actions that wipe, replace, send or re-point the installation's data are
// the administrator's (user id 0, "admin"). Logged in as admin they go on at
// once; anyone else (another user, or nobody yet: the welcome screen's
// "系统配置") is asked for the administrator's password first, which is
// checked against its stored record. Nothing is asked while admin has no
// password yet: the action is refused (the first-run page, which runs
// before any password exists, does not come here).
class AdministratorCheck
{
public:
    // True when the action may go on; false after a refusal (said through
    // the notifier) or a cancelled question. `action` names it in the log.
    static bool confirm(QObject *parent, const char *action);
    // Whether the administrator is the one logged in.
    static bool administratorLoggedIn();
};
