#pragma once

struct sqlite3;

// The process-wide connections to the main and the log database.
//
// The main database is never kept open: every access opens the file, runs its
// statements inside one transaction and closes it again, holding one
// non-recursive mutex from openDB to closeDB. A thread that holds it must not
// call openDB again; code that needs the database while it is open takes the
// open handle instead.
//
// Both files are opened read-write and never created: a missing file is an
// error, not a fresh empty database.

// Locks the mutex and opens the main database. 0 with the mutex held, or 1
// (mutex released, no handle) when the path is empty or the file cannot be
// opened; also 1 (and the open handle left alone) when the calling thread
// already holds it.
int openDB();
// Closes the main database and releases the mutex, when the calling thread
// holds it; otherwise does nothing. Always 0.
int closeDB();
// "BEGIN;", "COMMIT;" and "ROLLBACK;" on the main handle. SQLite result codes;
// SQLITE_MISUSE when the calling thread has not opened the main database.
int beginTransaction();
int commitTransaction();
int rollbackTransaction();
// The open main handle of the calling thread, or null when it holds none.
sqlite3 *mainDbHandle();

// Takes the main database's mutex without opening the file, for work on the
// file as a whole (a consistent copy, replacing it): no database operation of
// this process runs meanwhile. False, with nothing taken, when the calling
// thread holds the mutex already. unlockMainDbFile (or closeDB) releases it.
bool lockMainDbFile();
void unlockMainDbFile();

// The log database has no lock; its users run on the GUI thread only.
int openLogDB();
void closeLogDB();
int beginLogTransaction();
int commitLogTransaction();
int rollbackLogTransaction();
sqlite3 *logDbHandle();

// Row callback for sqlite3_exec: `flag` points to an int that ends up 1 when
// some column of the last row returned is not null, else 0. Always 0.
int rowExistsCallback(void *flag, int columnCount, char **values, char **columnNames);
