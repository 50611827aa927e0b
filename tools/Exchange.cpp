#include "Exchange.h"

#include "Csv.h"
#include "Utf8Scan.h"
#include "store/Blanks.h"
#include "store/Database.h"
#include "store/DecimalNumber.h"
#include "store/Kinds.h"
#include "store/RecordStatements.h"
#include "store/SqliteFile.h"
#include "store/SqliteFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlError>
#include <cstdio>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString tableNames()
{
    QStringList names;
    for (const store::RecordKind *kind : store::kinds::all())
        names << kind->table;
    return names.join(u", "_s);
}

store::Result<const store::RecordKind *> findKind(const QString &table)
{
    if (const store::RecordKind *kind = store::kinds::byTable(table))
        return kind;
    return store::Failure{u"There is no table \"%1\". The tables are %2."_s.arg(table, tableNames())};
}

// The columns a CSV of KIND holds: all of them, but never the password hashes.
QStringList exportedColumns(const store::RecordKind &kind)
{
    QStringList columns = kind.columnNames();
    // Kinds are told apart by address, so this relies on accounts() handing out the same object
    // each time.
    if (&kind == &store::kinds::accounts())
        columns.removeAll(u"tPassword"_s);
    return columns;
}

// Why VALUE cannot go into COLUMN of KIND by the entry windows' rules, or nothing: a required
// column (a key column is one) must not be blank, a date must be one of the calendar, a score a
// number. The value to bind replaces VALUE: an exactly empty remarks text is one blank, a score
// is stored as a number.
QString valueProblem(const store::RecordKind &kind, const store::Column &column, QVariant &value)
{
    const QString text = value.toString();
    if ((column.required || kind.key.contains(column.name)) && store::isBlankText(text))
        return u"%1 is required"_s.arg(column.name);
    if (value.isNull())
        return {};
    switch (column.type) {
    case store::ColumnType::Text:
        if (column.remarksBlank && text.isEmpty())
            value = u" "_s;
        return {};
    case store::ColumnType::Date: {
        const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
        if (!date.isValid() || date.toString(u"yyyy-MM-dd"_s) != text)
            return u"%1 \"%2\" is not a calendar date (YYYY-MM-DD)"_s.arg(column.name, text);
        return {};
    }
    case store::ColumnType::Score: {
        // The entry windows' rule; the number is stored as a number, without the blanks around it.
        if (store::isDecimalNumber(text)) {
            const QString number = store::trimBlanks(text);
            bool whole = false;
            const qlonglong integer = number.toLongLong(&whole);
            value = whole ? QVariant(integer) : QVariant(number.toDouble());
            return {};
        }
        return u"%1 \"%2\" is not a number"_s.arg(column.name, text);
    }
    }
    return {};
}

QString keyText(const store::RecordKind &kind, const QStringList &key)
{
    QStringList parts;
    // Names and values are paired by position, so key must follow the order of kind.key. The
    // result reads like: Name "x", Day "y".
    for (qsizetype i = 0; i < kind.key.size(); ++i)
        parts << u"%1 \"%2\""_s.arg(kind.key[i], key.value(i));
    return parts.join(u", "_s);
}

// Why a write the database refused (at LINE of the CSV, 0: at the end) ends the import, in words that say what to do: the disk is
// full, another program holds the file, the file is damaged or can only be read. A refusal of
// the row itself (a rule of the table) is the row's problem instead (refusesTheRow).
QString whyTheWriteFailed(const QSqlError &error, int line)
{
    const QString file = store::databasePath();
    const QString reason = store::reasonOf(error);
    const QString at = line > 0 ? u" at line %1"_s.arg(line) : QString();
    switch (store::resultCodeOf(error)) {
    case SQLITE_FULL:
        return u"The disk that holds %1 is full%2. Free room on the disk and import again."_s.arg(file, at);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"%1 is in use: another program is writing to it (%2). Import again when it is done."_s.arg(file, reason);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return u"%1 can only be read: nothing can be added to it (%2)."_s.arg(file, reason);
    case SQLITE_IOERR:
        return u"%1 could not be written to the disk%2 (%3)."_s.arg(file, at, reason);
    default:
        if (store::damageReported())
            return reason; // the damage advice
        return u"The database refused the import%1: %2"_s.arg(at, reason);
    }
}

// Whether the database refused a write for the row's sake (a rule of the table) and the import
// can go on with the next row.
bool refusesTheRow(const QSqlError &error) { return store::resultCodeOf(error) == SQLITE_CONSTRAINT; }

// Whether the import's transaction is still open: SQLite ends it by itself on some failures
// (a full disk, a trigger's ROLLBACK), and every later insert would be stored by itself.
bool inTransaction(const QSqlDatabase &db)
{
    sqlite3 *handle = store::SqliteFile::handleOf(db);
    return handle && !sqlite3_get_autocommit(handle);
}

} // namespace

QString rowCount(qsizetype rows) { return rows == 1 ? u"1 row"_s : u"%1 rows"_s.arg(rows); }

store::Result<QString> exportTable(const QString &table, const QString &target, ExportOptions options)
{
    const auto kind = findKind(table);
    if (!kind)
        return store::Failure{kind.reason()};
    if (!target.isEmpty() && QFileInfo::exists(target))
        return store::Failure{u"%1 already exists; it is left as it is. Name a new file."_s.arg(target)};
    const QStringList columns = exportedColumns(**kind);
    store::Connection connection;
    if (!connection.isOpen())
        return store::Failure{connection.opened().reason()};
    // Read past Qt's driver, by the bytes SQLite holds: a value that is no UTF-8 text is named,
    // never written as replacement characters.
    store::SqliteFile file(connection.database());
    if (!file.opened())
        return store::Failure{file.opened().reason()};
    store::SqliteStatement read(file, u"select rowid, %1 from %2 order by rowid"_s.arg(columns.join(u", "_s), table));
    if (!read.prepared())
        return read.prepared().failure();

    QVariantList header;
    for (const QString &column : columns)
        header << column;
    QByteArray text = csv::record(header);
    qsizetype rows = 0;
    QStringList foreign;
    qsizetype foreignCount = 0;
    for (;;) {
        const int rc = sqlite3_step(read.handle());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return store::Failure{store::reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(file.handle())))};
        QVariantList fields;
        for (int i = 0; i < columns.size(); ++i) {
            const utf8::StoredValue stored = utf8::storedValue(read.handle(), i + 1);
            if (stored.foreign) {
                if (++foreignCount <= 10) {
                    utf8::ForeignValue value{table, sqlite3_column_int64(read.handle(), 0), {}, columns[i], stored.blob,
                                             stored.bytes};
                    for (const QString &key : (*kind)->key)
                        value.key << utf8::storedValue(read.handle(), int(columns.indexOf(key)) + 1).value.toString();
                    foreign << u"  "_s + utf8::describe(value, **kind);
                }
                continue;
            }
            const bool isText = stored.value.typeId() == QMetaType::QString;
            fields << (isText && !options.raw ? QVariant(csv::guardFormula(stored.value.toString())) : stored.value);
        }
        text += csv::record(fields);
        ++rows;
    }
    if (foreignCount > 0)
        return store::Failure{u"Nothing was exported: %1 of %2 %3 not text in UTF-8, which a CSV cannot carry as "
                              "stored:\n%4%5\nMend them in the program (or run velmora-admin check, which names "
                              "them all) and export again."_s
                                  .arg(foreignCount == 1 ? u"1 value"_s : u"%1 values"_s.arg(foreignCount))
                                  .arg(table, foreignCount == 1 ? u"is"_s : u"are"_s, foreign.join(u'\n'),
                                       foreignCount > foreign.size() ? u"\n  ..."_s : QString())};

    if (target.isEmpty()) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        if (std::fflush(stdout) != 0)
            return store::Failure{u"The table could not be written to standard output."_s};
        return u"Exported %1 of %2."_s.arg(rowCount(rows), table);
    }
    // The rows (addresses, telephone numbers) are for the one who exported them, as the file is.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(text) != text.size() || !out.commit())
        return store::Failure{u"%1 could not be written: %2"_s.arg(target, out.errorString())};
    return u"Exported %1 of %2 to %3."_s.arg(rowCount(rows), table, target);
}

store::Result<QString> importTable(const QString &table, const QString &source, ImportOptions options,
                                   QString &badRows)
{
    const auto found = findKind(table);
    if (!found)
        return store::Failure{found.reason()};
    const store::RecordKind &kind = **found;
    if (&kind == &store::kinds::accounts())
        return store::Failure{u"Accounts are not imported: add them in the program, or with velmora-admin init "
                              "and reset-password. Nothing was written."_s};
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return store::Failure{u"%1 cannot be read: %2"_s.arg(source, file.errorString())};
    QList<csv::Record> records = csv::parse(file.readAll());
    // Blank lines carry nothing.
    records.removeIf([](const csv::Record &r) { return r.problem.isEmpty() && r.fields.size() == 1 && r.fields[0].isNull(); });
    if (records.isEmpty())
        return store::Failure{u"%1 is empty: it needs a header row naming the columns. Nothing was written."_s.arg(source)};

    // The header names the columns, each once; the key columns must be among them.
    const csv::Record &headerRecord = records.takeFirst();
    if (!headerRecord.problem.isEmpty())
        return store::Failure{u"Line %1 (the header): %2. Nothing was written."_s.arg(headerRecord.line).arg(headerRecord.problem)};
    QStringList header;
    for (const QVariant &name : headerRecord.fields) {
        const QString column = name.toString();
        if (!kind.hasColumn(column) || (&kind == &store::kinds::accounts() && column == u"tPassword"_s))
            return store::Failure{u"The header names \"%1\", which is no column of %2 (its columns: %3). Nothing was written."_s
                                      .arg(column, table, kind.columnNames().join(u", "_s))};
        if (header.contains(column))
            return store::Failure{u"The header names \"%1\" twice. Nothing was written."_s.arg(column)};
        header << column;
    }
    for (const QString &column : kind.key) {
        if (!header.contains(column))
            return store::Failure{u"The header lacks the key column %1. Nothing was written."_s.arg(column)};
    }
    for (const store::Column &column : kind.columns) {
        if (column.required && !header.contains(column.name))
            return store::Failure{u"The header lacks the required column %1. Nothing was written."_s.arg(column.name)};
    }

    // A connection of the import's own, so that what it sets stays with it.
    store::Connection connection(store::Connection::Sharing::Own);
    if (!connection.isOpen())
        return store::Failure{connection.opened().reason()};
    QSqlDatabase db = connection.database();
    if (options.prepareConnection)
        options.prepareConnection(db);
    // The import is one transaction: all its rows or none; and on disk before it says so.
    QSqlQuery(db).exec(u"PRAGMA synchronous=FULL"_s);
    if (!db.transaction())
        return store::Failure{u"%1\nNothing was written."_s.arg(whyTheWriteFailed(db.lastError(), 0))};
    // Ends the import at once: the rows written so far are taken back.
    const auto stop = [&](const QString &reason) -> store::Result<QString> {
        db.rollback();
        return store::Failure{u"%1\nNothing was written: the import stopped, and the rows it had already added were taken "
                              "back."_s.arg(reason)};
    };

    QHash<qint64, int> lineOfRow; // the rows this import added, by row id
    QStringList problems;
    int written = 0;
    QSqlQuery duplicate(db);
    QSqlQuery insert(db);
    for (csv::Record &record : records) {
        auto bad = [&](const QString &reason) { problems << u"%1\t%2"_s.arg(record.line, 6).arg(reason); };
        if (record.notUtf8Field >= 0 && record.notUtf8Field < header.size()) {
            bad(record.notUtf8Bytes.contains('\0')
                    ? u"%1 holds a NUL character, which no text of the office may hold (%2)"_s.arg(
                          header[record.notUtf8Field], utf8::hexOf(record.notUtf8Bytes))
                    : u"%1 holds bytes that are no UTF-8 text (%2): save the CSV as UTF-8"_s.arg(
                          header[record.notUtf8Field], utf8::hexOf(record.notUtf8Bytes)));
            continue;
        }
        if (!record.problem.isEmpty()) {
            bad(record.problem);
            continue;
        }
        if (record.fields.size() != header.size()) {
            bad(u"%1 fields where the header has %2"_s.arg(record.fields.size()).arg(header.size()));
            continue;
        }
        if (!options.raw) {
            for (QVariant &field : record.fields) {
                if (!field.isNull())
                    field = csv::unguardFormula(field.toString());
            }
        }
        store::records::ColumnValues values;
        QStringList rowProblems;
        for (qsizetype i = 0; i < header.size(); ++i) {
            QVariant value = record.fields[i];
            const store::Column &column = *kind.column(header[i]);
            if (const QString problem = valueProblem(kind, column, value); !problem.isEmpty())
                rowProblems << problem;
            values << store::records::ColumnValue{column.name, value};
        }
        if (!rowProblems.isEmpty()) {
            bad(rowProblems.join(u"; "_s));
            continue;
        }
        QStringList key;
        for (const QString &column : kind.key)
            key << record.fields[header.indexOf(column)].toString();
        store::Statement test = store::records::duplicateTest(kind, key);
        test.sql.replace(u"select 1 from"_s, u"select rowid from"_s);
        if (!store::run(duplicate, test))
            return stop(whyTheWriteFailed(duplicate.lastError(), record.line));
        if (duplicate.next()) {
            const int earlier = lineOfRow.value(duplicate.value(0).toLongLong());
            duplicate.finish();
            bad(earlier ? u"%1 repeats the key of line %2"_s.arg(keyText(kind, key)).arg(earlier)
                        : u"%1 is already held by a row of %2"_s.arg(keyText(kind, key), table));
            continue;
        }
        duplicate.finish();
        if (auto inserted = store::run(insert, store::records::insert(kind, values)); !inserted) {
            // A rule of the table refuses the row; anything else refuses the import.
            if (!refusesTheRow(insert.lastError()) || !inTransaction(db))
                return stop(whyTheWriteFailed(insert.lastError(), record.line));
            bad(inserted.reason());
            continue;
        }
        lineOfRow.insert(insert.lastInsertId().toLongLong(), record.line);
        ++written;
    }

    if (!problems.isEmpty())
        badRows = u"  line\treason\n"_s + problems.join(u'\n');
    if (!problems.isEmpty() && !options.skipBad) {
        db.rollback();
        return store::Failure{u"Nothing was written: %1 of %2 %3 bad (listed above). Mend them, or run again "
                              "with --skip-bad to write only the good ones (%4)."_s
                                  .arg(problems.size())
                                  .arg(rowCount(records.size()), problems.size() == 1 ? u"is"_s : u"are"_s,
                                       rowCount(written))};
    }
    if (!inTransaction(db))
        return stop(u"The database ended the import's transaction by itself."_s);
    if (!db.commit()) {
        const QString reason = whyTheWriteFailed(db.lastError(), 0);
        db.rollback();
        return store::Failure{u"%1\nNothing was written."_s.arg(reason)};
    }
    QString done = u"Imported %1 into %2."_s.arg(rowCount(written), table);
    if (!problems.isEmpty())
        done += u" Skipped %1 (listed above)."_s.arg(problems.size() == 1 ? u"1 bad row"_s
                                                                          : u"%1 bad rows"_s.arg(problems.size()));
    return done;
}
