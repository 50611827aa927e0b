/*
 * Examines a database file against the schema the program makes, and brings an older file up to
 * it. The checker's methods share one open file and add their lines, counts and faults to common
 * fields, which result hands over at the end. Some leave findings for later ones: readSchema for
 * tablesAndColumns and objectsOfItsOwn, objectsOfItsOwn for indexes, and integrity for
 * datesAndScores, so checkFile must keep that order. The upgrade refuses a damaged or newer file
 * before it writes, then makes its schema changes in one transaction, which each failing step
 * rolls back.
 */
#include "Check.h"

#include "FileTables.h"
#include "Twins.h"
#include "store/Dialect.h"
#include "store/History.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/PrivateFile.h"
#include "store/Schema.h"

#include "Utf8Scan.h"
#include "store/StoredSchema.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <grp.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &value) { return u"\""_s + value + u"\""_s; }

// A line break and 23 spaces: two of margin, twenty for the padded aspect and one between, as
// line() lays them out. Further text thus stands under the verdict; a change of that width must be
// made here too.
const QString kIndent = u"\n                       "_s;
// The name of the group that owns PATH (its number when it has no name).
QString groupName(const QString &path)
{
    struct stat status {};
    // A file that cannot be examined gives a question mark, so the report is still written.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return u"?"_s;
    struct group entry {};
    struct group *found = nullptr;
    // The strings of the group entry lie in this buffer, so the name is copied into a QString
    // before the function returns. An entry too large for it makes the call fail, and the number
    // is given instead. A return of 0 with found still null means that no group has this number.
    char buffer[4096];
    if (::getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(status.st_gid);
}

// Whether the search table NAME is one of the current model's.
bool isSearchedNow(const QString &name)
{
    // Compared without regard to case, as SQLite compares table names. The answer parts an
    // outdated search table that is rebuilt from one that is only removed.
    const auto &current = store::searchTables();
    return std::any_of(current.begin(), current.end(),
                       [&](const store::SearchTable &search) { return search.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Must stay below kIndent: the constants of one file are initialised in the order they are
// defined.
const QString kRestoreAdvice = kIndent + u"Stop using the file; put back a backup (velmora-admin restore)."_s;

// Keeps a reference to the file, which must outlive the checker.
class Checker {
public:
    explicit Checker(SqliteFile &file) : m_file(file) {}

    // Damage to the pages is told apart from values that break a column rule in sound pages:
    // only damage means the file must no longer be used.
    void integrity()
    {
        const auto found = examineIntegrity(m_file);
        if (!found)
            return fault(u"integrity"_s, u"damaged or unreadable: "_s + found.reason() + kRestoreAdvice);
        // Kept before the test for damage, so datesAndScores can tell the rule breaks even when
        // the pages are damaged too. Here they only add a remark to the ok line and count as no
        // problem.
        m_ruleBreaks = found->ruleBreaks;
        if (!found->damage.isEmpty())
            return fault(u"integrity"_s, u"damaged: "_s + found->damage.mid(0, 3).join(u"; "_s) + kRestoreAdvice);
        ok(u"integrity"_s, m_ruleBreaks.isEmpty() ? QString() : u"the pages are sound; values out of rule below"_s);
    }

    // On false the caller leaves out the three methods that need the stored schema. The others run
    // their own queries and go on.
    bool readSchema()
    {
        auto stored = store::readStoredSchema(m_file);
        if (!stored) {
            fault(u"tables and columns"_s, stored.reason());
            return false;
        }
        m_stored = *stored;
        return true;
    }

    // Goes from coarse to fine: is the table there, has it the right column names, in the right
    // order, with the right definitions. A table leaves the loop at the first level that differs,
    // so one cause is not told again at the finer ones.
    void tablesAndColumns()
    {
        QStringList faults;
        for (const store::RecordKind *kind : store::kinds::all()) {
            const QString &table = kind->table;
            const store::StoredObject *stored = storedTable(table);
            if (!stored) {
                faults << u"the table %1 is missing"_s.arg(table);
                continue;
            }
            const auto columns = m_file.column(u"select name from pragma_table_info(?)"_s, {table});
            if (!columns)
                return fault(u"tables and columns"_s, columns.reason());
            const QStringList expected = kind->columnNames();
            QStringList missing, extra;
            for (const QString &name : expected) {
                if (!columns->contains(name, Qt::CaseInsensitive))
                    missing << name;
            }
            for (const QString &name : *columns) {
                if (!expected.contains(name, Qt::CaseInsensitive))
                    extra << name;
            }
            for (const QString &name : missing)
                faults << u"%1 has no column %2"_s.arg(table, name);
            if (!extra.isEmpty())
                faults << u"%1 has columns init does not make: %2"_s.arg(table, extra.join(u", "_s));
            if (!missing.isEmpty() || !extra.isEmpty())
                continue;
            // Both lists hold the same names by now, so a difference in the joined text can only
            // be the order: "id name" against "name id". Lower case keeps mere spelling from
            // counting.
            if (QStringList(*columns).join(u' ').toLower() != expected.join(u' ').toLower()) {
                faults << u"%1 holds its columns in another order"_s.arg(table);
                continue;
            }
            // Each column as the file's dialect draws it, looked for in the file's own text.
            const QString drawn = store::fileDialect().tableSql(*kind);
            if (store::sameSql(stored->sql, drawn))
                continue;
            // Reached only when the whole definitions differ. Each expected column is then sought
            // as a piece of the normalised text, so the fault can name the column instead of
            // quoting the whole table.
            const QString text = store::normalisedSql(stored->sql);
            bool named = false;
            for (const store::Column &column : kind->columns) {
                const QString definition = store::normalisedSql(store::fileDialect().columnSql(column));
                if (!text.contains(definition)) {
                    faults << u"%1.%2 is not defined as init defines it, %3"_s.arg(table, column.name, quoted(definition));
                    named = true;
                }
            }
            // Every column was found as expected, so the difference lies elsewhere in the
            // statement, and the whole of it is quoted.
            if (!named)
                faults << u"%1 is defined otherwise than init makes it: %2"_s.arg(table, quoted(stored->sql));
        }
        report(u"tables and columns"_s, faults);
    }

    // Triggers, views, tables and indexes the file holds beside what init makes; a trigger can
    // change or remove records unseen whenever the program writes.
    void objectsOfItsOwn()
    {
        const store::SchemaComparison compared = store::compareSchema(m_stored);
        QStringList faults;
        for (const QString &object : compared.foreign)
            faults << object + u", which init does not make"_s;
        for (const QString &object : compared.rewritten)
            faults << object + u" is not the one init makes"_s;
        // The advice hangs on the last fault, so that it is given once and not after each object.
        if (!faults.isEmpty())
            faults.last() += kIndent + u"Put back a backup without them, or have them removed."_s;
        report(u"objects of its own"_s, faults);
        // Kept for indexes, which reads the missing, altered and outdated names from it.
        m_compared = compared;
    }

    void indexes()
    {
        QStringList faults;
        for (const QString &name : m_compared.missing)
            faults << u"%1 is missing (velmora-admin upgrade adds it)"_s.arg(name);
        // Missing objects count as upgradable because upgradeFile creates what it does not find by
        // type and name. Altered ones do not: it finds their names present and passes over them.
        m_upgradable += int(m_compared.missing.size());
        for (const QString &name : m_compared.altered)
            faults << u"%1 is defined differently from the current one"_s.arg(name);
        // A search table and its triggers of an older form, told as one.
        for (const store::SearchTable &search : store::olderSearchTables()) {
            // The table and its triggers are recognised by the table's name at the start of
            // theirs. An outdated table with three outdated triggers therefore gives one fault and
            // adds one to the count.
            const bool older = std::any_of(m_compared.outdated.begin(), m_compared.outdated.end(), [&](const QString &name) {
                return name.startsWith(search.name, Qt::CaseInsensitive);
            });
            if (!older)
                continue;
            faults << (isSearchedNow(search.name)
                           ? u"the search table %1 is of an older form (velmora-admin upgrade rebuilds it)"_s
                           : u"the search table %1 is no longer searched (velmora-admin upgrade removes it)"_s)
                          .arg(search.name);
            ++m_upgradable;
        }
        report(u"indexes"_s, faults);
    }

    void datesAndScores()
    {
        QStringList faults;
        QStringList tablesTold;
        for (const store::RecordKind *kind : store::kinds::all()) {
            for (const store::Column &column : kind->columns) {
                QString bad;
                // The modifier makes SQLite work the date out anew, so 2024-02-30 comes back as
                // 2024-03-01 and differs from what is stored. Text that is no date gives null,
                // which "is not" also counts as different, and so is a date with a time behind it.
                // Null itself is allowed. For scores the storage type decides: text and blobs are
                // counted, null is not.
                if (column.type == store::ColumnType::Date)
                    bad = u"%1 is not null and date(%1, '+0 days') is not %1"_s.arg(column.name);
                else if (column.type == store::ColumnType::Score)
                    bad = u"typeof(%1) not in ('integer', 'real', 'null')"_s.arg(column.name);
                else
                    continue;
                const auto count = m_file.column(u"select count(*) from %1 where %2"_s.arg(kind->table, bad));
                if (!count)
                    continue; // a missing table or column is told above
                if (const qint64 n = count->value(0).toLongLong(); n > 0) {
                    faults << u"%1.%2: %3 rows hold %4"_s.arg(kind->table, column.name).arg(n).arg(
                        column.type == store::ColumnType::Date ? u"no calendar date"_s : u"no number"_s);
                    tablesTold << kind->table;
                }
            }
        }
        // What the integrity check found against the file's own rules, where not told above.
        for (const QString &broken : std::as_const(m_ruleBreaks)) {
            // The integrity check tells the same bad value in its own words. A message that
            // contains the name of a table already reported here is taken as told, and is left out
            // to avoid counting it twice.
            const bool told = std::any_of(tablesTold.begin(), tablesTold.end(),
                                          [&](const QString &table) { return broken.contains(table); });
            if (!told)
                faults << u"a value breaks a rule of its column (%1)"_s.arg(broken);
        }
        report(u"dates and scores"_s, faults);
    }

    void text()
    {
        QStringList faults;
        for (const store::RecordKind *kind : store::kinds::all()) {
            // A missing table or column is told by the schema's part of the check.
            const auto found = utf8::valuesNotUtf8(m_file, *kind);
            if (!found)
                continue;
            for (const utf8::ForeignValue &bad : *found)
                faults << u"%1.%2, row id %3: not valid UTF-8 text"_s.arg(bad.table, bad.column).arg(bad.rowId);
        }
        report(u"text"_s, faults);
    }

    // Nobody signs in without an account, and only an administrator adds accounts.
    void accounts()
    {
        const auto accounts = m_file.column(u"select count(*) from Profile"_s);
        const auto administrators = m_file.column(u"select count(*) from Profile where Status = 'Administrator'"_s);
        if (!accounts || !administrators)
            return; // a missing table or column is told above
        const qint64 all = accounts->value(0).toLongLong();
        const qint64 admins = administrators->value(0).toLongLong();
        // Tested before the administrators: without accounts there are none of those either, and
        // the second message would hide the real cause.
        if (all == 0)
            return fault(u"accounts"_s, u"Profile holds no account: no one can sign in."_s + kIndent
                                             + u"Put back a backup that holds one (velmora-admin restore)."_s);
        if (admins == 0)
            return fault(u"accounts"_s, u"%1, none of them with the status Administrator: no one can add accounts or "
                                        "records"_s.arg(all == 1 ? u"1 account"_s : u"%1 accounts"_s.arg(all)));
        ok(u"accounts"_s, u"%1, %2"_s.arg(all == 1 ? u"1 account"_s : u"%1 accounts"_s.arg(all),
                                           admins == 1 ? u"1 administrator"_s : u"%1 administrators"_s.arg(admins)));
    }

    // Keys as the entry windows' duplicate tests compare them: each set of twins by its rows.
    void duplicateKeys()
    {
        QStringList faults;
        // A search that fails is itself a fault here, so that its silence is not read as a file
        // without twins.
        if (const auto twins = findTwins(m_file); !twins)
            faults << twins.reason();
        else
            std::ranges::transform(*twins, std::back_inserter(faults), describe);
        report(u"duplicate keys"_s, faults);
    }

    void version()
    {
        const auto stored = m_file.column(u"PRAGMA user_version"_s);
        if (!stored)
            return fault(u"schema version"_s, stored.reason());
        // SQLite gives 0 for a file whose version was never set, which then counts as older.
        const int found = stored->value(0).toInt();
        if (found == store::schema::kVersion)
            return ok(u"schema version"_s, u"%1"_s.arg(found));
        if (found < store::schema::kVersion) {
            // Only an older version can be mended by the upgrade; upgradeFile refuses a newer one.
            ++m_upgradable;
            return fault(u"schema version"_s, u"%1, made by an older init; velmora-admin upgrade brings it to %2"_s.arg(found).arg(store::schema::kVersion));
        }
        fault(u"schema version"_s, u"%1, made by a newer Velmora (this one knows %2): update velmora-admin"_s.arg(found).arg(store::schema::kVersion));
    }

    // Who may read the file. The records are the owner's alone; an office that shares the file
    // with one group does so on purpose (README), which is said but is no problem. A file that
    // every account of the computer can read is one.
    void access(const QString &path)
    {
        const auto mode = store::permissionsOf(path);
        if (!mode)
            return;
        const QString octal = QString::number(*mode, 8);
        const QString close = kIndent + u"Close it: chmod 600 \"%1\" (an office that shares the file with one group "
                                        "on purpose: see the README, \"Sharing the file\")."_s.arg(path);
        // The widest access is tested first, since a file of mode 644 has the group's bit as well.
        // So 644 is a fault, 640 a warning and 600 passes.
        if (*mode & S_IROTH) {
            // Counted besides the problem that fault() adds, so the caller can tell how many of
            // the problems come from the mode.
            ++m_ofTheMode;
            return fault(u"who may read it"_s, u"every account of this computer (mode %1): the students' addresses and "
                                               "the password hashes are open to all"_s.arg(octal) + close);
        }
        // Written with line() and not fault(), which leaves the problem count alone: a file shared
        // with its group can still end with "All is well."
        if (*mode & S_IRGRP)
            return line(u"who may read it"_s, u"warning: its owner and the members of the group %1 (mode %2)"_s.arg(groupName(path), octal)
                                                  + close);
        ok(u"who may read it"_s, u"its owner alone"_s);
    }

    // Every row as its last history entry wrote it: a row that differs was changed behind the
    // history's back (by a program that wrote past the triggers). A row without any entry is
    // one the table held when its history began (the start marker counts them); more such rows
    // were added past it.
    void history()
    {
        const auto present = m_file.column(u"select count(*) from sqlite_master where type = 'table' and name = ?"_s,
                                           {store::history::kTable});
        if (!present || present->value(0) == u"0"_s)
            return; // missing: told with the indexes, and upgrade adds it
        const store::Dialect &file = store::fileDialect();
        QStringList faults;
        for (const store::RecordKind *kind : store::kinds::all()) {
            const QString key = file.historyKeySql(*kind, u"t."_s);
            // A template for one value of a row's newest entry. The arg call with several values
            // fills them in one pass and puts %1 back as itself, to be filled below with h.id and
            // with h.After. Chained single calls would put the table name into that place.
            const QString last = u"(select %1 from History h where h.Kind = '%2' and h.RowKey = %3 order by h.id desc "
                                 "limit 1)"_s.arg(u"%1"_s, kind->table, key);
            // One line for each record the table holds now: its key, the id and content of its
            // newest entry, and its present content in the same form. A null lastId means that the
            // row has no entry.
            const QString rows = u"select %1 as rowKey, %2 as lastId, %3 as lastAfter, %4 as now from %5 t"_s.arg(
                key, last.arg(u"h.id"_s), last.arg(u"h.After"_s), file.historyRowSql(*kind, u"t."_s), kind->table);
            const auto differing = m_file.column(u"select rowKey from (%1) where lastId is not null and not (%2)"_s.arg(
                rows, file.historySame(u"lastAfter"_s, u"now"_s)));
            const auto unrecorded = m_file.column(u"select count(*) from (%1) where lastId is null"_s.arg(rows));
            // The sum over no markers is null, which coalesce turns into 0. Every row without an
            // entry is then one too many.
            const auto predating = m_file.column(
                u"select coalesce(sum(json_extract(After, '$.rows')), 0) from History where Kind = ? and Action = 'start'"_s,
                {kind->table});
            if (!differing || !unrecorded || !predating) {
                // Names the first of the three queries that failed, and goes on with the next
                // table.
                faults << u"%1: %2"_s.arg(kind->table, (!differing ? differing : !unrecorded ? unrecorded : predating).reason());
                continue;
            }
            if (!differing->isEmpty())
                faults << u"%1: %2 not as the last history entry wrote it, changed behind the history's back (%3)"_s.arg(
                    kind->table, differing->size() == 1 ? u"1 row is"_s : u"%1 rows are"_s.arg(differing->size()),
                    differing->mid(0, 3).join(u", "_s));
            const qint64 without = unrecorded->value(0).toLongLong();
            const qint64 began = predating->value(0).toLongLong();
            // With 10 rows at the start, 12 without an entry are told as 2 more. Fewer than 10 is
            // in order, since an old row that is changed later gets an entry and one that is
            // deleted is gone.
            if (without > began)
                faults << u"%1: %2 no history entry, %3 than it held when its history began (added behind the "
                          "history's back)"_s.arg(kind->table, without == 1 ? u"1 row has"_s : u"%1 rows have"_s.arg(without))
                              .arg(without - began == 1 ? u"1 more"_s : u"%1 more"_s.arg(without - began));
        }
        report(u"record history"_s, faults);
    }

    // The values go by position, so their order must match the members of CheckReport; the early
    // return in checkFile relies on the same order.
    CheckReport result() const { return {m_text, m_problems, m_upgradable, m_ofTheMode, m_faults}; }

private:
    // The pointer leads into m_stored and holds only while that list is unchanged. Null means that
    // the file has no such table.
    const store::StoredObject *storedTable(const QString &table) const
    {
        for (const store::StoredObject &object : m_stored) {
            if (object.type == u"table"_s && object.name.compare(table, Qt::CaseInsensitive) == 0)
                return &object;
        }
        return nullptr;
    }

    // The aspect and a space are filled up with dots to twenty columns, so "text" is followed by a
    // space and fifteen dots. A longer aspect is not cut but pushes its verdict to the right.
    void line(const QString &aspect, const QString &verdict) { m_text += u"  %1 %2\n"_s.arg(aspect + u' ', -20, u'.').arg(verdict); }
    void ok(const QString &aspect, const QString &detail = {}) { line(aspect, detail.isEmpty() ? u"ok"_s : u"ok (%1)"_s.arg(detail)); }
    void fault(const QString &aspect, const QString &what)
    {
        ++m_problems;
        m_faults << aspect + u": "_s + what;
        line(aspect, what);
    }
    // Each fault counts as a problem of its own and goes into m_faults, but the text shows ten at
    // most. Of 13 faults the first stands beside the aspect, nine follow under it, and the last
    // line says "and 3 more".
    void report(const QString &aspect, const QStringList &faults)
    {
        if (faults.isEmpty())
            return ok(aspect);
        m_problems += int(faults.size());
        for (const QString &what : faults)
            m_faults << aspect + u": "_s + what;
        line(aspect, faults.first());
        for (qsizetype i = 1; i < faults.size() && i < 10; ++i)
            m_text += u"  %1 %2\n"_s.arg(QString(), -20).arg(faults[i]);
        if (faults.size() > 10)
            m_text += u"  %1 and %2 more\n"_s.arg(QString(), -20).arg(faults.size() - 10);
    }

    SqliteFile &m_file;
    QList<store::StoredObject> m_stored;
    store::SchemaComparison m_compared;
    QStringList m_ruleBreaks;
    QString m_text;
    int m_problems = 0;
    // How many of m_problems an upgrade would mend. Each one counted here is counted there too.
    int m_upgradable = 0;
    int m_ofTheMode = 0;
    // Every problem as "aspect: words", including those the text leaves out, so its size equals
    // m_problems.
    QStringList m_faults;
};

} // namespace

CheckReport checkFile(const QString &file)
{
    SqliteFile opened(file);
    CheckReport report;
    report.text = u"Checking %1\n"_s.arg(file);
    // A file that does not open makes one problem with its reason, and no examination is run.
    if (!opened.opened())
        return {report.text + u"  "_s + opened.opened().reason() + u"\n"_s, 1, 0, 0, {opened.opened().reason()}};
    Checker checker(opened);
    checker.integrity();
    if (checker.readSchema()) {
        checker.tablesAndColumns();
        checker.objectsOfItsOwn();
        checker.indexes();
    }
    checker.datesAndScores();
    checker.text();
    checker.accounts();
    checker.duplicateKeys();
    checker.history();
    checker.version();
    checker.access(file);
    report = checker.result();
    // The checker's report replaces the one begun above, heading included, so the heading is put
    // in front again.
    report.text = u"Checking %1\n"_s.arg(file) + report.text;
    report.text += report.problems == 0 ? u"All is well.\n"_s
                                        : u"%1 found.\n"_s.arg(report.problems == 1 ? u"1 problem"_s
                                                                                   : u"%1 problems"_s.arg(report.problems));
    return report;
}

// Returns the sentence to show on success, or a failure with its reason. Running it again is
// harmless: objects already present are passed over.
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
    // The markers where a table's history begins name who upgraded it.
    if (auto named = store::history::registerAccountFunction(opened.handle()); !named)
        return store::Failure{named.reason()};
    // Set when this run creates the history table itself. Only then are start markers written; a
    // second marker would raise the number of rows that history() accepts without an entry.
    bool historyBegins = false;
    (void)opened.exec(u"PRAGMA synchronous = FULL"_s); // on disk before it says so
    // Takes the write lock at once, so no other program can change the schema or the row counts
    // between reading them here and the commit. The synchronous setting has to come before it,
    // since SQLite does not change that inside a transaction.
    if (auto begun = opened.exec(u"BEGIN IMMEDIATE"_s); !begun)
        return store::Failure{begun.reason()};
    // Keys two rows hold keep the unique key indexes out: nothing is added until they are merged.
    if (auto single = refuseTwins(opened); !single) {
        (void)opened.exec(u"ROLLBACK"_s);
        return single.failure();
    }
    // Search tables of an older form, and their triggers, make way for the current ones, which
    // the loop below creates and fills from the records.
    QStringList rebuilt, removed;
    {
        const auto schema = store::readStoredSchema(opened);
        if (!schema) {
            (void)opened.exec(u"ROLLBACK"_s);
            return store::Failure{schema.reason()};
        }
        const QStringList outdated = store::compareSchema(*schema).outdated;
        // Triggers go first: SQLite drops a table's own triggers along with it, and a DROP TRIGGER
        // for one already gone would fail. The loop runs over the list read above, which the drops
        // do not alter.
        for (const QString &type : {u"trigger"_s, u"table"_s}) {
            for (const store::StoredObject &object : *schema) {
                if (object.type != type || !outdated.contains(object.name))
                    continue;
                if (auto dropped = opened.exec(u"DROP %1 %2"_s.arg(type, object.name)); !dropped) {
                    (void)opened.exec(u"ROLLBACK"_s);
                    return store::Failure{u"%1\nNothing was changed."_s.arg(dropped.reason())};
                }
                if (type == u"table"_s)
                    (isSearchedNow(object.name) ? rebuilt : removed) << object.name;
            }
        }
    }
    for (const store::SchemaObject &index : store::indexes()) {
        // Looked up by type and name alone, so an object with another definition stays as it is.
        // The outdated ones were dropped above, are therefore not found, and are made anew.
        const auto present = opened.column(u"select 1 from sqlite_master where type = ? and name = ?"_s, {index.type, index.name});
        if (!present) {
            (void)opened.exec(u"ROLLBACK"_s);
            return store::Failure{present.reason()};
        }
        if (!present->isEmpty())
            continue;
        // The object is made before its fill statement runs; an object without one has an empty
        // fill, which is skipped.
        for (const QString &sql : {index.sql, index.fill}) {
            if (sql.isEmpty())
                continue;
            if (auto created = opened.exec(sql); !created) {
                (void)opened.exec(u"ROLLBACK"_s);
                return store::Failure{u"%1\nNothing was changed."_s.arg(created.reason())};
            }
        }
        // A rebuilt search table and its triggers, known by the start of their names, are told as
        // rebuilt and not also as added.
        const bool ofRebuilt = std::any_of(rebuilt.begin(), rebuilt.end(),
                                           [&](const QString &table) { return index.name.startsWith(table); });
        if (!ofRebuilt)
            added << index.name;
        historyBegins = historyBegins || index.name == store::history::kTable;
    }
    // A history added now begins with the rows the tables hold: each table's start marker
    // counts them, and they have no entry of their own.
    for (const store::RecordKind *kind : historyBegins ? store::kinds::all() : QList<const store::RecordKind *>()) {
        const auto rows = opened.column(u"select count(*) from %1"_s.arg(kind->table));
        // Writes the count as JSON, for 12 rows {"rows": 12}, where history() reads it back as
        // $.rows. If the count failed, its result is passed on, so the one test below covers both
        // queries.
        const auto marked = rows ? opened.column(store::fileDialect().historyMarkerSql(),
                                                 {kind->table, store::history::actionName(store::history::Action::Start),
                                                  u"{\"rows\": %1}"_s.arg(rows->value(0))})
                                 : rows;
        if (!marked) {
            (void)opened.exec(u"ROLLBACK"_s);
            return store::Failure{u"%1\nNothing was changed."_s.arg(marked.reason())};
        }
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
    // A commit that fails can leave the transaction open, hence the rollback before the failure is
    // returned.
    if (auto committed = opened.exec(u"COMMIT"_s); !committed) {
        (void)opened.exec(u"ROLLBACK"_s);
        return store::Failure{u"%1\nNothing was changed."_s.arg(committed.reason())};
    }
    if (added.isEmpty() && rebuilt.isEmpty() && removed.isEmpty() && !versionChanged)
        return u"%1 is up to date (schema version %2); nothing was changed."_s.arg(file).arg(store::schema::kVersion);
    QString done = u"Upgraded %1 to schema version %2."_s.arg(file).arg(store::schema::kVersion);
    if (!added.isEmpty())
        done += u" Added the indexes %1."_s.arg(added.join(u", "_s));
    if (!rebuilt.isEmpty())
        done += u" Rebuilt the search tables %1 in their current form."_s.arg(rebuilt.join(u", "_s));
    if (!removed.isEmpty())
        done += u" Removed the search tables %1, which no window searches."_s.arg(removed.join(u", "_s));
    if (historyBegins)
        done += u" The record history begins now."_s;
    return done;
}
