#include "FileTables.h"

#include "store/Kinds.h"

using namespace Qt::Literals::StringLiterals;

store::Result<TableCounts> countRows(SqliteFile &file)
{
    TableCounts counts;
    for (const store::RecordKind *kind : store::kinds::all()) {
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

store::Result<> checkSound(SqliteFile &file)
{
    if (!file.opened())
        return file.opened();
    const auto problems = file.integrityProblems();
    if (!problems)
        return store::Failure{problems.reason()};
    if (!problems->isEmpty())
        return store::Failure{u"%1 is damaged: %2"_s.arg(file.path(), problems->first())};
    return hasTablesAndColumns(file);
}
