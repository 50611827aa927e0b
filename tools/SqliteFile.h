#pragma once
// A database file opened through SQLite itself, for the chores that work on whole files:
// the online backup, the integrity check, the row counts that prove a copy complete.

#include "store/Result.h"

#include <QList>
#include <QString>

struct sqlite3;

class SqliteFile {
public:
    enum class Open { Existing, Create };
    // Opens PATH (an existing file only, unless CREATE); failed() says why it could not.
    SqliteFile(const QString &path, Open how = Open::Existing);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    const store::Result<> &opened() const { return m_opened; }
    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }

    // Runs statements that return nothing of interest.
    store::Result<> exec(const QString &sql);
    // The first column of every row of a select without parameters.
    store::Result<QList<QString>> column(const QString &sql);
    // The integrity check's findings: empty when the file is sound.
    store::Result<QList<QString>> integrityProblems();

    // Copies this whole database into TARGET (which is replaced page by page) in one step,
    // so the copy is one moment's state even while another program writes.
    store::Result<> backupInto(SqliteFile &target);

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    store::Result<> m_opened;
};

// The number of rows in each of the six tables, in the schema's order.
struct TableCount {
    QString table;
    qint64 rows = 0;
    friend bool operator==(const TableCount &, const TableCount &) = default;
};
using TableCounts = QList<TableCount>;

// The six tables' row counts; a failure names a missing table.
store::Result<TableCounts> countRows(SqliteFile &file);
qint64 totalRows(const TableCounts &counts);

// Whether FILE holds the six tables, each with all its columns; the failure names what lacks.
store::Result<> hasTablesAndColumns(SqliteFile &file);

// Integrity check, then the six tables with their columns: what makes a file fit to use.
store::Result<> checkSound(SqliteFile &file);
