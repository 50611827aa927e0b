/*
 * Compares the connected PostgreSQL server with the store's model of record kinds and indexes, and
 * builds a report of one line per aspect plus a count of problems. checkServer reaches the server,
 * opens a connection, passes each kind to ServerChecker::kind and then asks accounts() about
 * sign-in. Both send their queries through rows() and record verdicts through ok() and fault(),
 * which share the text and counter that result() hands back. Nothing is written to the database.
 */
#include "ServerCommands.h"
#include "ServerTarget.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/Indexes.h"
#include "store/Kinds.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// One checker serves one run: text and problem count grow with every verdict, so result() is read
// after the last check.
class ServerChecker {
public:
    explicit ServerChecker(QSqlDatabase db) : m_db(std::move(db)) {}

    // Checks from the outside in: table, columns, indexes, then the key values. A missing table or
    // column ends the check of this kind, because the later duplicate query needs them and would
    // only repeat the same fault as a database error.
    void kind(const store::RecordKind &kind)
    {
        // Names are compared in lower case because PostgreSQL folds unquoted names. A table that
        // does not exist gives an empty list here, not a failed query, so the two cases below
        // carry different messages.
        const auto columns = rows(u"select lower(column_name) from information_schema.columns where "
                                  "table_schema = current_schema() and lower(table_name) = lower(?)"_s,
                                  {kind.table});
        if (!columns)
            return fault(kind.table, columns.reason());
        if (columns->isEmpty())
            return fault(kind.table, u"missing"_s);
        // All absent columns are gathered first, so that one line and one problem cover the table
        // however many it lacks.
        QStringList missing;
        for (const QString &column : kind.columnNames()) {
            if (!columns->contains(column.toLower()))
                missing << column;
        }
        if (!missing.isEmpty())
            return fault(kind.table, u"lacks the columns %1"_s.arg(missing.join(u", "_s)));
        ok(kind.table);

        // The unique indexes of the model: the server itself refuses a second row with the key.
        for (const store::IndexDefinition &index : store::indexModel()) {
            // An index the dialect does not hold on a server is skipped, so its absence is no
            // fault.
            if (index.table != kind.table || !index.unique || !store::serverDialect().holds(index))
                continue;
            // Three outcomes: "1" for a unique index, "0" for an index of that name that is not
            // unique, and no row when the name is unknown. The last two both leave duplicates
            // possible and get the same verdict.
            const auto unique = rows(u"select i.indisunique::int from pg_class c join pg_index i on i.indexrelid = c.oid "
                                     "join pg_namespace n on n.oid = c.relnamespace where n.nspname = current_schema() "
                                     "and c.relname = lower(?)"_s,
                                     {index.name});
            if (!unique)
                fault(index.name, unique.reason());
            else if (unique->isEmpty() || unique->first() != u"1"_s)
                fault(index.name, u"missing: the server does not itself refuse a second row with the same key"_s);
            else
                ok(index.name);
        }

        // The trigram indexes: without one a "contains" reads the whole table.
        for (const store::IndexDefinition &index : store::indexModel()) {
            if (index.table != kind.table || !index.trigrams || !store::serverDialect().holds(index))
                continue;
            // Here only existence counts, so the answer is "1" or "0", and there is a row even
            // when the index is absent.
            const auto found = rows(u"select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                    "where n.nspname = current_schema() and c.relname = lower(?)"_s,
                                    {index.name});
            if (!found)
                fault(index.name, found.reason());
            else if (found->value(0) != u"1"_s)
                fault(index.name, u"missing: a \"contains\" reads the whole table (velmora-admin upgrade --server adds it)"_s);
            else
                ok(index.name);
        }

        // The key as the entry windows compare it: trimmed where they trim, letter case ignored
        // by the columns' own collation.
        QStringList key;
        // The grouping uses the dialect's SQL for each term instead of the bare columns, so two
        // keys that differ only in what the terms ignore fall into one group.
        for (const store::IndexTerm &term : store::duplicateTestTerms(kind))
            key << store::serverDialect().termSql(term);
        // The inner select gives one row per doubled key, and the outer one counts those. Keys A,
        // A, B, C, C, C give 2 (A and C), not the 5 rows involved.
        const auto doubled = rows(u"select count(*) from (select 1 from %1 group by %2 having count(*) > 1) d"_s.arg(
                                      kind.table, key.join(u", "_s)),
                                  {});
        if (!doubled)
            fault(kind.table + u" keys"_s, doubled.reason());
        else if (doubled->value(0) != u"0"_s)
            fault(kind.table + u" keys"_s, u"%1 keys are held by more than one row"_s.arg(doubled->value(0)));
        else
            ok(kind.table + u" keys"_s);
    }

    // Nobody signs in without an account, and only an administrator adds accounts.
    void accounts()
    {
        const auto all = rows(u"select count(*) from Profile"_s, {});
        const auto admins = rows(u"select count(*) from Profile where Status = 'Administrator'"_s, {});
        if (!all || !admins)
            return; // a missing table is told above
        // Tested before the administrators, since an empty Profile has none of those either and
        // would get the less exact message.
        if (all->value(0) == u"0"_s)
            return fault(u"accounts"_s, u"Profile holds no account: no one can sign in"_s);
        if (admins->value(0) == u"0"_s)
            return fault(u"accounts"_s, u"no account has the status Administrator: no one can add accounts or records"_s);
        ok(u"accounts"_s);
    }

    CheckReport result() const { return {m_text, m_problems}; }

private:
    // Gives the first column of each row as text, so callers compare with u"1" or u"0". An empty
    // list means the query ran and found nothing; a failure means it did not run.
    store::Result<QStringList> rows(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(m_db);
        if (auto ran = store::run(query, {sql, values}); !ran)
            return store::Failure{ran.reason()};
        QStringList found;
        while (query.next())
            found << query.value(0).toString();
        return found;
    }
    // Pads the aspect with dots to 28 characters: "Profile " has 8 and gets 20 dots before the
    // verdict. A longer aspect is not cut, it only pushes its verdict to the right.
    void line(const QString &aspect, const QString &verdict) { m_text += u"  %1 %2\n"_s.arg(aspect + u' ', -28, u'.').arg(verdict); }
    void ok(const QString &aspect) { line(aspect, u"ok"_s); }
    void fault(const QString &aspect, const QString &what)
    {
        // The only place where the count rises, so each reported fault is exactly one problem.
        ++m_problems;
        line(aspect, what);
    }

    QSqlDatabase m_db;
    QString m_text;
    int m_problems = 0;
};

// Where the records are; a database that no setting names is said so, with where a name goes.
QString checkedDatabase()
{
    const store::ServerSettings &at = store::server();
    // A service entry may name the database itself, so either setting is enough to skip the
    // explanation below.
    if (!at.name.isEmpty() || !at.service.isEmpty())
        return store::whereTheRecordsAre();
    return u"the server %1: no database name is set (neither name= in the settings group [Database] of "
           "Velmora.conf nor PGDATABASE), so the server takes the database named as the user, %2"_s.arg(
               at.host.isEmpty() ? u"of this computer (its local socket)"_s : at.host,
               at.user.isEmpty() ? qEnvironmentVariable("USER", u"(your login name)"_s) : at.user);
}

} // namespace

CheckReport checkServer()
{
    CheckReport report;
    // Comes before checkedDatabase(), which describes the settings that reachServer() has put into
    // the store.
    const auto reached = reachServer();
    report.text = u"Checking %1\n"_s.arg(checkedDatabase());
    // A server that cannot be reached counts as one problem, and the report still says which
    // server was tried.
    if (!reached)
        return {report.text + u"  "_s + reached.reason() + u"\n"_s, 1};
    store::Connection connection;
    if (!connection.isOpen())
        return {report.text + u"  "_s + connection.opened().reason() + u"\n"_s, 1};
    ServerChecker checker(connection.database());
    // The kinds go first because accounts() stays silent when it cannot read Profile and relies on
    // the fault already reported here.
    for (const store::RecordKind *kind : store::kinds::all())
        checker.kind(*kind);
    checker.accounts();
    const CheckReport found = checker.result();
    report.text += found.text;
    report.problems = found.problems;
    report.text += found.problems == 0 ? u"All is well.\n"_s : u"%1 problems found.\n"_s.arg(found.problems);
    return report;
}
