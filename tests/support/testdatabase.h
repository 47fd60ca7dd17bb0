#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "tests/support/testworkdir.h"

// A temporary working folder whose database folder holds writable copies of
// the databases the build generated (or files made from SQL text), with the
// program's database paths pointed at them. Direct connections, outside the
// program's helpers, build fixtures and check results.
class TestDatabase
{
public:
    enum class Files { Shipped, None };
    enum class Db { Main, Log };

    explicit TestDatabase(Files files = Files::Shipped);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    TestWorkDir &dir() { return m_dir; }
    QString path(Db db = Db::Main) const;

    // Creates the database file from SQL text (replacing any file there).
    bool create(const QByteArray &sql, Db db = Db::Main);
    // Resets the program's database paths and fills them again from the files
    // now in the folder (Files::None leaves them empty until this runs).
    bool initPaths();

    // Runs SQL text on the file; false (with a warning) when it fails.
    bool exec(const QByteArray &sql, Db db = Db::Main);
    // Runs one statement with its values bound (?1, ?2... or ? in order):
    // texts (QString, QByteArray) as text, integers and bools as 64-bit
    // integers, doubles as reals, an invalid QVariant() as NULL.
    bool exec(const QByteArray &sql, const QVariantList &params, Db db = Db::Main);
    // One prepared statement stepped once per parameter list, all in one
    // transaction that rolls back when any step fails.
    bool execEach(const QByteArray &sql, const QList<QVariantList> &rowsOfParams, Db db = Db::Main);
    // Every row of a query, each column as text ("NULL" for NULL).
    QList<QStringList> rows(const QByteArray &sql, Db db = Db::Main);
    QList<QStringList> rows(const QByteArray &sql, const QVariantList &params, Db db = Db::Main);
    // The first column of every row.
    QStringList column(const QByteArray &sql, Db db = Db::Main);
    QStringList column(const QByteArray &sql, const QVariantList &params, Db db = Db::Main);
    // The first column of the first row ("" when there is none).
    QString value(const QByteArray &sql, Db db = Db::Main);
    QString value(const QByteArray &sql, const QVariantList &params, Db db = Db::Main);
    // "name type notnull dflt pk" per column, in table order.
    QStringList tableInfo(const QString &table, Db db = Db::Main);
    // The sorted names of the tables.
    QStringList tables(Db db = Db::Main);
    // SHA-1 of the file's bytes.
    QByteArray fileHash(Db db = Db::Main) const;
    // The bytes of a file.
    QByteArray fileBytes(Db db = Db::Main) const;

    // The bytes of a copy of the shipped main database after the SQL text
    // ran on it (another installation's database); empty when it failed.
    static QByteArray shippedWith(const QByteArray &sql);

private:
    TestWorkDir m_dir;
    bool m_valid = false;
};
