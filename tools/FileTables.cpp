/*
 * Reads a database file through a SqliteFile that the caller passes in and reports failures as
 * store::Result values, stopping at the first one. The record kinds supply the table and column
 * names that are counted and looked for, while the digests take their table names from the file's
 * own schema. The checks build on each other: checkSound runs checkReadable, which sorts the
 * integrity findings through examineIntegrity, and then looks for the tables and columns.
 */
#include "FileTables.h"

#include "store/Kinds.h"

#include <QCryptographicHash>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

// Counts follow the order of store::kinds::all(), so two files' lists can be compared with ==. One
// failed query discards the counts already taken.
store::Result<TableCounts> countRows(SqliteFile &file)
{
    TableCounts counts;
    for (const store::RecordKind *kind : store::kinds::all()) {
        // count(*) gives one row even for an empty table, so value(0) is then "0".
        const auto rows = file.column(u"select count(*) from \"%1\""_s.arg(kind->table));
        if (!rows)
            return store::Failure{rows.reason()};
        counts << TableCount{kind->table, rows->value(0).toLongLong()};
    }
    return counts;
}

qint64 totalRows(const TableCounts &counts)
{
    qint64 total = 0;
    for (const TableCount &count : counts)
        total += count.rows;
    return total;
}

store::Result<> hasTablesAndColumns(SqliteFile &file)
{
    for (const store::RecordKind *kind : store::kinds::all()) {
        const auto columns = file.column(u"select name from pragma_table_info(?)"_s, {kind->table});
        if (!columns)
            return store::Failure{columns.reason()};
        if (columns->isEmpty())
            return store::Failure{u"%1 has no table %2."_s.arg(file.path(), kind->table)};
        for (const QString &name : kind->columnNames()) {
            if (!columns->contains(name))
                return store::Failure{u"%1: the table %2 has no column %3."_s.arg(file.path(), kind->table, name)};
        }
    }
    return {};
}

// A finding that matches neither prefix counts as damage, so unfamiliar wording bars the file
// instead of passing as a mere rule break.
store::Result<Integrity> examineIntegrity(SqliteFile &file)
{
    const auto findings = file.integrityProblems();
    if (!findings)
        return store::Failure{findings.reason()};
    Integrity found;
    for (const QString &finding : *findings) {
        // The integrity check's words for a row whose pages read well but whose value a rule
        // of its table refuses.
        if (finding.startsWith(u"CHECK constraint failed"_s) || finding.startsWith(u"NULL value in "_s))
            found.ruleBreaks << finding;
        else
            found.damage << finding;
    }
    return found;
}

store::Result<TableDigests> digestTables(SqliteFile &file)
{
    // Real tables only: a virtual table's rows are those of the tables it reads.
    const auto names = file.column(u"select name from sqlite_master where type = 'table' and "
                                   "sql not like 'create virtual table%' order by name"_s);
    if (!names)
        return store::Failure{names.reason()};
    TableDigests digests;
    // These names come from the file, so a quote inside one is doubled to keep it within the
    // quoted identifier.
    for (const QString &table : *names) {
        // Both files hold the same schema, so the same plan reads their rows in the same order.
        store::SqliteStatement rows(file, u"select * from \"%1\""_s.arg(QString(table).replace(u"\""_s, u"\"\""_s)));
        if (!rows.prepared())
            return store::Failure{rows.prepared().reason()};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TableDigest digest{table};
        for (;;) {
            const auto row = rows.step();
            if (!row)
                return store::Failure{row.reason()};
            if (!*row)
                break;
            ++digest.rows;
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QByteArray bytes = rows.bytes(column);
                const qint64 size = bytes.size();
                // The storage class keeps NULL apart from an empty text, and the number 1 from the
                // text "1". The size marks where a value ends: "ab", "c" and "a", "bc" would
                // otherwise feed the same bytes.
                hash.addData(QByteArray::number(rows.storageClass(column)));
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
                hash.addData(bytes);
            }
        }
        digest.digest = hash.result();
        digests << digest;
    }
    return digests;
}

// With 3 and 4 rows in two record tables and 10 in another table, the result is 7.
qint64 recordRows(const TableDigests &digests)
{
    qint64 rows = 0;
    for (const TableDigest &digest : digests) {
        if (store::kinds::byTable(digest.table))
            rows += digest.rows;
    }
    return rows;
}

// Rule breaks are handed back inside the successful result, so the caller decides whether they
// matter.
store::Result<Integrity> checkReadable(SqliteFile &file)
{
    if (!file.opened())
        return store::Failure{file.opened().reason()};
    auto found = examineIntegrity(file);
    if (!found)
        return found;
    if (!found->damage.isEmpty())
        return store::Failure{u"%1 is damaged: %2"_s.arg(file.path(), found->damage.first())};
    return found;
}

// Damage is ruled out before the schema is queried, and the first rule break is enough to refuse
// the file.
store::Result<> checkSound(SqliteFile &file)
{
    const auto readable = checkReadable(file);
    if (!readable)
        return store::Failure{readable.reason()};
    if (!readable->ruleBreaks.isEmpty())
        return store::Failure{u"%1 holds values that break a rule of their column (%2); velmora-admin check names "
                              "them."_s.arg(file.path(), readable->ruleBreaks.first())};
    return hasTablesAndColumns(file);
}
