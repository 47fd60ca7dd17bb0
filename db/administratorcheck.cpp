/*
 * Decides whether a restricted action may go on, from the logged-in user id or a typed
 * administrator password. confirm() tests in a fixed order: the login, the stored administrator
 * record, the wait left from earlier wrong answers, and last the typed password. The row of wrong
 * answers is one object for the whole process, so callers share its count and wait whatever action
 * they ask about.
 */
#include "db/administratorcheck.h"

#include <cstring>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/passwordhash.h"
#include "db/uidata.h"
#include "db/dbresult.h"
#include "db/usertable.h"

namespace {

const char kContext[] = "AdministratorCheck";
const char kAdmin[] = "admin";
constexpr int kAdministratorId = 0;

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below, or translate() finds no
// entry and returns the source text.
QString text(const char *source)
{
    return QCoreApplication::translate(kContext, source);
}

// The wrong answers in a row, and when the next question may be asked.
struct WrongAnswers
{
    int count = 0;
    qint64 nextAskMs = 0;
    std::function<qint64()> clock;
    QElapsedTimer elapsed;
    WrongAnswers() { elapsed.start(); }
    qint64 now() const { return clock ? clock() : elapsed.elapsed(); }
};

WrongAnswers &wrongAnswers()
{
    static WrongAnswers w;
    return w;
}

} // namespace

void AdministratorCheck::setClock(std::function<qint64()> clock)
{
    wrongAnswers().clock = std::move(clock);
}

void AdministratorCheck::forgetWrongAnswers()
{
    wrongAnswers().count = 0;
    wrongAnswers().nextAskMs = 0;
}

bool AdministratorCheck::administratorLoggedIn()
{
    return UIData::getInstance()->m_currentUserId == kAdministratorId;
}

bool AdministratorCheck::confirm(QObject *parent, const char *action)
{
    if (administratorLoggedIn())
        return true;
    GlobalData *g = GlobalData::getInstance();
    const QString title = text(QT_TRANSLATE_NOOP("AdministratorCheck", "提示"));
    SQLiteDB::UserInfo admin;
    std::memset(&admin, 0, sizeof admin);
    // The zeroed record already has id 0, the administrator's, so the lookup result must be tested
    // before the id means anything.
    if (SQLiteDB::UserTable().findByName(kAdmin, &admin) != SQLiteDB::kOk || admin.id != kAdministratorId
        || admin.pwd[0] == '\0') {
        qWarning("%s refused: the administrator has no password yet", action);
        g->showInformation(title, text(QT_TRANSLATE_NOOP("AdministratorCheck", "admin尚未设置密码，请先以admin登录并设置密码!")),
                           Notifier::Ok);
        return false;
    }
    WrongAnswers &wrong = wrongAnswers();
    const qint64 waitMs = wrong.nextAskMs - wrong.now();
    if (wrong.count > 0 && waitMs > 0) {
        // Rounds up so that 0 seconds is never shown: 1 ms left gives 1, 1001 ms gives 2.
        const qint64 seconds = (waitMs + 999) / 1000;
        qWarning("%s refused: %d wrong administrator passwords in a row, %lld s to wait", action, wrong.count,
                 seconds);
        g->showInformation(title,
                           text(QT_TRANSLATE_NOOP("AdministratorCheck", "admin密码错误次数过多，请%1秒后再试!"))
                               .arg(seconds),
                           Notifier::Ok);
        return false;
    }
    QString typed;
    // A cancelled question leaves the count and the wait as they were.
    if (!g->notifier()->getPassword(parent, title,
                                    text(QT_TRANSLATE_NOOP("AdministratorCheck", "此操作需要管理员权限，请输入admin密码:")),
                                    &typed))
        return false;
    if (PasswordHash::verify(typed, QByteArray(admin.pwd)) == PasswordHash::Match::No) {
        ++wrong.count;
        // The wait is 1000 ms after the first wrong answer, 2000 after the second and 256000 after
        // the ninth; the tenth would give 512000 and is cut to 300000. Limiting the shift to 20
        // keeps the product inside qint64 however long the row gets.
        wrong.nextAskMs = wrong.now() + qMin(kMaxWaitMs, kFirstWaitMs << qMin(wrong.count - 1, 20));
        qWarning("%s refused: wrong administrator password", action);
        g->showInformation(title, text(QT_TRANSLATE_NOOP("AdministratorCheck", "admin密码不正确，操作未执行!")),
                           Notifier::Ok);
        return false;
    }
    forgetWrongAnswers();
    qInfo("%s allowed with the administrator password", action);
    return true;
}
