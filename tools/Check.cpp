#include "Check.h"

#include "FileTables.h"
#include "Twins.h"
#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Schema.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// A statement's text in one spelling: blanks run together, letters small, no blank beside a
// parenthesis or comma. Two definitions that differ only in layout compare equal.
QString normalised(const QString &sql)
{
    QString text = sql.simplified().toLower();
    static const QRegularExpression around(uR"(\s*([(),])\s*)"_s);
    text.replace(around, u"\\1"_s);
    return text;
}

// The column definitions of a CREATE TABLE statement, split at the commas outside parentheses.
QStringList columnDefinitions(const QString &createTable)
{
    const qsizetype open = createTable.indexOf(u'(');
    const qsizetype close = createTable.lastIndexOf(u')');
    QStringList parts;
    if (open < 0 || close < open)
        return parts;
    int depth = 0;
    QString current;
    for (const QChar c : createTable.mid(open + 1, close - open - 1)) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            parts << normalised(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts << normalised(current);
    return parts;
}

// The first word of each definition: the column's name, in small letters.
QStringList columnNames(const QStringList &definitions)
{
    QStringList names;
    for (const QString &definition : definitions)
        names << definition.section(u' ', 0, 0).remove(u'"');
    return names;
}

QString quoted(const QString &value) { return u"\""_s + value + u"\""_s; }

const QString kRestoreAdvice = u"\n                       Stop using the file; put back a backup (velmora-admin restore)."_s;

class Checker {
public:
    explicit Checker(SqliteFile &file) : m_file(file) {}

    void integrity()
    {
        const auto problems = m_file.integrityProblems();
        if (!problems)
            return fault(u"integrity"_s, u"damaged or unreadable: "_s + problems.reason() + kRestoreAdvice);
        if (problems->isEmpty())
            return ok(u"integrity"_s);
        fault(u"integrity"_s, u"damaged: "_s + problems->mid(0, 3).join(u"; "_s) + kRestoreAdvice);
    }

    void tablesAndColumns()
    {
        QStringList faults;
        for (const store::RecordKind *kind : store::kinds::all()) {
            const QString &table = kind->table;
            const auto stored = m_file.column(u"select sql from sqlite_master where type = 'table' and name = ?"_s, {table});
            if (!stored)
                return fault(u"tables and columns"_s, stored.reason());
            if (stored->isEmpty()) {
                faults << u"the table %1 is missing"_s.arg(table);
                continue;
            }
            // Each column as the file's dialect defines it, against the file's own text.
            QStringList expected;
            for (const store::Column &column : kind->columns)
                expected << normalised(store::fileDialect().columnSql(column));
            const QStringList actual = columnDefinitions(stored->first());
            const QStringList expectedNames = columnNames(expected);
            const QStringList actualNames = columnNames(actual);
            const QStringList spelt = kind->columnNames();
            bool missing = false;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const QString name = spelt.value(i, expectedNames[i]);
                const qsizetype at = actualNames.indexOf(expectedNames[i]);
                if (at < 0) {
                    faults << u"%1 has no column %2"_s.arg(table, name);
                    missing = true;
                } else if (actual[at] != expected[i]) {
                    faults << u"%1.%2 is defined as %3, not %4"_s.arg(table, name, quoted(actual[at]), quoted(expected[i]));
                }
            }
            if (!missing && actualNames.mid(0, expectedNames.size()) != expectedNames)
                faults << u"%1 holds its columns in another order"_s.arg(table);
            if (actual.size() > expected.size())
                faults << u"%1 has columns the program does not know"_s.arg(table);
        }
        report(u"tables and columns"_s, faults);
    }

    void datesAndScores()
    {
        QStringList faults;
        for (const store::RecordKind *kind : store::kinds::all()) {
            for (const store::Column &column : kind->columns) {
                QString bad;
                if (column.type == store::ColumnType::Date)
                    bad = u"%1 is not null and date(%1, '+0 days') is not %1"_s.arg(column.name);
                else if (column.type == store::ColumnType::Score)
                    bad = u"typeof(%1) not in ('integer', 'real', 'null')"_s.arg(column.name);
                else
                    continue;
                const auto count = m_file.column(u"select count(*) from %1 where %2"_s.arg(kind->table, bad));
                if (!count)
                    continue; // a missing table or column is told above
                if (const qint64 n = count->value(0).toLongLong(); n > 0)
                    faults << u"%1.%2: %3 rows hold %4"_s.arg(kind->table, column.name).arg(n).arg(
                        column.type == store::ColumnType::Date ? u"no calendar date"_s : u"no number"_s);
            }
        }
        report(u"dates and scores"_s, faults);
    }

    // Keys as the entry windows' duplicate tests compare them: each set of twins by its rows.
    void duplicateKeys()
    {
        QStringList faults;
        if (const auto twins = findTwins(m_file); !twins)
            faults << twins.reason();
        else
            std::ranges::transform(*twins, std::back_inserter(faults), describe);
        report(u"duplicate keys"_s, faults);
    }

    void indexes()
    {
        QStringList faults;
        for (const store::SchemaObject &index : store::indexes()) {
            const auto stored = m_file.column(u"select sql from sqlite_master where type = ? and name = ?"_s, {index.type, index.name});
            if (!stored)
                return fault(u"indexes"_s, stored.reason());
            if (stored->isEmpty())
                faults << u"%1 is missing (velmora-admin upgrade adds it)"_s.arg(index.name);
            else if (normalised(stored->first()) != normalised(index.sql))
                faults << u"%1 is defined differently from the current one"_s.arg(index.name);
        }
        report(u"indexes"_s, faults);
    }

    void version()
    {
        const auto stored = m_file.column(u"PRAGMA user_version"_s);
        if (!stored)
            return fault(u"schema version"_s, stored.reason());
        const int found = stored->value(0).toInt();
        if (found == store::schema::kVersion)
            return ok(u"schema version"_s, u"%1"_s.arg(found));
        if (found < store::schema::kVersion)
            return fault(u"schema version"_s, u"%1, made by an older init; velmora-admin upgrade brings it to %2"_s.arg(found).arg(store::schema::kVersion));
        fault(u"schema version"_s, u"%1, made by a newer Velmora (this one knows %2)"_s.arg(found).arg(store::schema::kVersion));
    }

    CheckReport result() const { return {m_text, m_problems}; }

private:
    void line(const QString &aspect, const QString &verdict) { m_text += u"  %1 %2\n"_s.arg(aspect + u' ', -20, u'.').arg(verdict); }
    void ok(const QString &aspect, const QString &detail = {}) { line(aspect, detail.isEmpty() ? u"ok"_s : u"ok (%1)"_s.arg(detail)); }
    void fault(const QString &aspect, const QString &what)
    {
        ++m_problems;
        line(aspect, what);
    }
    void report(const QString &aspect, const QStringList &faults)
    {
        if (faults.isEmpty())
            return ok(aspect);
        m_problems += int(faults.size());
        line(aspect, faults.first());
        for (qsizetype i = 1; i < faults.size() && i < 10; ++i)
            m_text += u"  %1 %2\n"_s.arg(QString(), -20).arg(faults[i]);
        if (faults.size() > 10)
            m_text += u"  %1 and %2 more\n"_s.arg(QString(), -20).arg(faults.size() - 10);
    }

    SqliteFile &m_file;
    QString m_text;
    int m_problems = 0;
};

} // namespace

CheckReport checkFile(const QString &file)
{
    SqliteFile opened(file);
    CheckReport report;
    report.text = u"Checking %1\n"_s.arg(file);
    if (!opened.opened())
        return {report.text + u"  "_s + opened.opened().reason() + u"\n"_s, 1};
    Checker checker(opened);
    checker.integrity();
    checker.tablesAndColumns();
    checker.datesAndScores();
    checker.duplicateKeys();
    checker.indexes();
    checker.version();
    const CheckReport found = checker.result();
    report.text += found.text;
    report.problems = found.problems;
    report.text += found.problems == 0 ? u"All is well.\n"_s : u"%1 problems found.\n"_s.arg(found.problems);
    return report;
}

store::Result<QString> upgradeFile(const QString &file)
{
    SqliteFile opened(file);
    if (auto sound = checkSound(opened); !sound)
        return store::Failure{u"%1\nNothing was changed; velmora-admin check tells more."_s.arg(sound.reason())};
    const auto stored = opened.column(u"PRAGMA user_version"_s);
    if (!stored)
        return store::Failure{stored.reason()};
    if (stored->value(0).toInt() > store::schema::kVersion)
        return store::Failure{u"%1 was made by a newer Velmora (schema version %2); nothing was changed."_s.arg(file, stored->value(0))};

    QStringList added;
    (void)opened.exec(u"PRAGMA synchronous = FULL"_s); // on disk before it says so
    if (auto begun = opened.exec(u"BEGIN IMMEDIATE"_s); !begun)
        return store::Failure{begun.reason()};
    // Keys two rows hold keep the unique key indexes out: nothing is added until they are merged.
    if (auto single = refuseTwins(opened); !single) {
        (void)opened.exec(u"ROLLBACK"_s);
        return single.failure();
    }
    for (const store::SchemaObject &index : store::indexes()) {
        const auto present = opened.column(u"select 1 from sqlite_master where type = ? and name = ?"_s, {index.type, index.name});
        if (!present) {
            (void)opened.exec(u"ROLLBACK"_s);
            return store::Failure{present.reason()};
        }
        if (!present->isEmpty())
            continue;
        for (const QString &sql : {index.sql, index.fill}) {
            if (sql.isEmpty())
                continue;
            if (auto created = opened.exec(sql); !created) {
                (void)opened.exec(u"ROLLBACK"_s);
                return store::Failure{u"%1\nNothing was changed."_s.arg(created.reason())};
            }
        }
        added << index.name;
    }
    // Indexes the unique key indexes took the place of.
    for (const QString &retired : store::retiredIndexes()) {
        if (auto dropped = opened.exec(u"DROP INDEX IF EXISTS "_s + retired); !dropped) {
            (void)opened.exec(u"ROLLBACK"_s);
            return store::Failure{u"%1\nNothing was changed."_s.arg(dropped.reason())};
        }
    }
    const bool versionChanged = stored->value(0).toInt() != store::schema::kVersion;
    if (auto set = opened.exec(u"PRAGMA user_version = %1"_s.arg(store::schema::kVersion)); !set) {
        (void)opened.exec(u"ROLLBACK"_s);
        return store::Failure{set.reason()};
    }
    if (auto committed = opened.exec(u"COMMIT"_s); !committed) {
        (void)opened.exec(u"ROLLBACK"_s);
        return store::Failure{u"%1\nNothing was changed."_s.arg(committed.reason())};
    }
    if (added.isEmpty() && !versionChanged)
        return u"%1 is up to date (schema version %2); nothing was changed."_s.arg(file).arg(store::schema::kVersion);
    QString done = u"Upgraded %1 to schema version %2."_s.arg(file).arg(store::schema::kVersion);
    if (!added.isEmpty())
        done += u" Added the indexes %1."_s.arg(added.join(u", "_s));
    return done;
}
