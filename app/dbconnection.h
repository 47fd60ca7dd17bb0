#pragma once

struct sqlite3;

// The connections to the main and the log database.
//
// Each thread keeps its own connection to each file, opened on its first
// access and closed when the thread ends, so an access neither opens the file
// nor reads its schema again (unless another connection changed the schema). Every access to the main database still runs
// inside one transaction while holding one non-recursive mutex from openDB to
// closeDB; closeDB rolls back what was left uncommitted, as closing the file
// did. A thread that holds the mutex must not call openDB again; code that
// needs the database while it is open takes the open handle instead.
//
// A kept connection serves only the file it was opened on: when the path
// changes, or the file at that path was replaced, renamed or deleted, the next
// access opens the file anew. lockMainDbFile makes every thread's connection
// let the main file go, so work on the file as a whole (replacing it) never
// leaves a thread writing into the old one.
//
// Both files are opened read-write and never created: a missing file is an
// error, not a fresh empty database.

// Locks the mutex and opens the main database (or takes the thread's kept
// connection to it). 0 with the mutex held, or 1 (mutex released, no handle)
// when the path is empty or the file cannot be opened; also 1 (and the open
// handle left alone) when the calling thread already holds it.
int openDB();
// Ends the access (what is uncommitted is rolled back, the connection stays
// open for the thread's next one) and releases the mutex, when the calling
// thread holds it; otherwise does nothing. Always 0.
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
// this process runs meanwhile, and every thread's kept connection is closed,
// so each opens the file at the main path anew on its next access. False,
// with nothing taken, when the calling thread holds the mutex already.
// unlockMainDbFile (or closeDB) releases it.
bool lockMainDbFile();
void unlockMainDbFile();

// The log database has no lock; its users run on the GUI thread only. The
// handle is the calling thread's, set from openLogDB to closeLogDB.
int openLogDB();
void closeLogDB();
int beginLogTransaction();
int commitLogTransaction();
int rollbackLogTransaction();
sqlite3 *logDbHandle();

// Row callback for sqlite3_exec: `flag` points to an int that ends up 1 when
// some column of the last row returned is not null, else 0. Always 0.
int rowExistsCallback(void *flag, int columnCount, char **values, char **columnNames);
