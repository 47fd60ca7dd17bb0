#pragma once

struct sqlite3;

namespace SQLiteDB {

// One open-per-access cycle: opens the database (the main one under its
// mutex, or the log one), begins a transaction and, when it goes, rolls back
// whatever was not committed and closes the database again. So every path of
// an operation ends with the database closed and the mutex free.
//
//     DbTransaction tx;
//     if (!tx.isOpen())
//         return kNoDatabase;
//     ... statements on tx.db() ...
//     return tx.commit(result);
class DbTransaction
{
public:
    enum class Target { Main, Log };
    enum class Mode {
        Transaction, // BEGIN now; commit() or rollback() ends it
        Autocommit,  // no BEGIN: each statement commits by itself
    };

    explicit DbTransaction(Target target = Target::Main, Mode mode = Mode::Transaction);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *db() const { return m_db; }
    // True while BEGIN has run and neither COMMIT nor ROLLBACK has.
    bool isPending() const { return m_pending; }

    // Commits what ran and returns `result`; when the COMMIT fails, rolls back
    // and returns kWriteFailed in place of a success, so that a success is
    // never reported for changes that were not kept.
    int commit(int result = 0);
    // Rolls back and returns `result` (kWriteFailed in place of a 0).
    int rollback(int result);

private:
    void end(const char *sql);

    Target m_target;
    sqlite3 *m_db = nullptr;
    bool m_pending = false;
};

} // namespace SQLiteDB
