/*
 * Assembles the schema's SQL, and begins write transactions, from the parts each engine's dialect
 * supplies through its virtual methods.
 */
#include "store/Dialect.h"

#include "store/Errors.h"
#include "store/Indexes.h"
#include "store/Kinds.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store {

QString Dialect::tableSql(const RecordKind &kind) const
{
    QStringList columns;
    for (const Column &column : kind.columns)
        columns << columnSql(column);
    return u"CREATE TABLE %1 (%2)"_s.arg(kind.table, columns.join(u", "_s));
}

QString Dialect::indexSql(const IndexDefinition &index) const
{
    QStringList terms;
    for (const IndexTerm &term : index.terms)
        terms << termSql(term);
    // The blank belongs to "UNIQUE ", so a plain index reads "CREATE INDEX" with no doubled space.
    return u"CREATE %1INDEX %2 ON %3 (%4)"_s.arg(index.unique ? u"UNIQUE "_s : QString(), index.name, index.table,
                                                 terms.join(u", "_s));
}

QStringList Dialect::schemaStatements() const
{
    QStringList all = prelude();
    for (const RecordKind *kind : kinds::all())
        all << tableSql(*kind);
    // These come after all the tables because an index can only be made on a table that exists. An
    // object's fill, when it has one, runs directly after its own statement and before the next
    // object's.
    for (const SchemaObject &object : indexObjects()) {
        all << object.sql;
        if (!object.fill.isEmpty())
            all << object.fill;
    }
    return all;
}

Result<> Dialect::beginWrite(const QSqlDatabase &database) const
{
    // Run as it stands: a statement that begins a transaction takes no parameters.
    QSqlQuery begin(database);
    if (!begin.exec(beginWriteSql())) {
        // The reason is taken from the query before afterRefusal() handles it, so it doesn't
        // depend on what that does to the connection.
        const Failure failure = failureOf(begin.lastError());
        afterRefusal(begin);
        return failure;
    }
    return {};
}

} // namespace store
