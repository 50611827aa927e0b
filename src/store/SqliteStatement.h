#pragma once
// Statements straight on SQLite's C interface, where the paging code reads past Qt's driver
// (row ids by the thousand, a worker thread that uses nothing of Qt's SQL).

#include "store/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// Binds VALUES to STATEMENT's placeholders from FIRST on, as Qt's driver would; SQLite's result
// code. Touches nothing but the statement, so a worker thread may use it.
int bindValues(sqlite3_stmt *statement, const QVariantList &values, int first);

// A prepared SQLite statement, finalised (and its read let go) on every path.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const QString &sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    std::optional<Failure> failure() const { return m_failure; }
    sqlite3_stmt *get() const { return m_statement; }

    // Binds VALUES in placeholder order, as Qt's driver would.
    Result<> bind(const QVariantList &values);

    QStringList columnNames() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    std::optional<Failure> m_failure;
};

} // namespace store
