#include "Exchange.h"

#include "Csv.h"
#include "store/Blanks.h"
#include "store/Database.h"
#include "store/DecimalNumber.h"
#include "store/Kinds.h"
#include "store/RecordStatements.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlError>
#include <cstdio>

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
    for (qsizetype i = 0; i < kind.key.size(); ++i)
        parts << u"%1 \"%2\""_s.arg(kind.key[i], key.value(i));
    return parts.join(u", "_s);
}

} // namespace

store::Result<QString> exportTable(const QString &table, const QString &target)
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
    const auto rows = connection.select({u"select %1 from %2 order by rowid"_s.arg(columns.join(u", "_s), table), {}});
    if (!rows)
        return store::Failure{rows.reason()};

    QByteArray text;
    QVariantList header;
    for (const QString &column : columns)
        header << column;
    text += csv::record(header);
    for (const QVariantList &row : rows->rows)
        text += csv::record(row);

    if (target.isEmpty()) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        if (std::fflush(stdout) != 0)
            return store::Failure{u"The table could not be written to standard output."_s};
        return u"Exported %1 rows of %2."_s.arg(rows->rows.size()).arg(table);
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return store::Failure{u"%1 could not be written: %2"_s.arg(target, file.errorString())};
    return u"Exported %1 rows of %2 to %3."_s.arg(rows->rows.size()).arg(table, target);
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

    store::Connection connection;
    if (!connection.isOpen())
        return store::Failure{connection.opened().reason()};
    QSqlDatabase db = connection.database();
    // The import is one transaction: all its rows or none; and on disk before it says so.
    QSqlQuery(db).exec(u"PRAGMA synchronous=FULL"_s);
    if (!db.transaction())
        return store::Failure{store::reasonOf(db.lastError())};

    QHash<qint64, int> lineOfRow; // the rows this import added, by row id
    QStringList problems;
    int written = 0;
    for (csv::Record &record : records) {
        auto bad = [&](const QString &reason) { problems << u"%1\t%2"_s.arg(record.line, 6).arg(reason); };
        if (!record.problem.isEmpty()) {
            bad(record.problem);
            continue;
        }
        if (record.fields.size() != header.size()) {
            bad(u"%1 fields where the header has %2"_s.arg(record.fields.size()).arg(header.size()));
            continue;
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
        store::Statement duplicate = store::records::duplicateTest(kind, key);
        duplicate.sql.replace(u"select 1 from"_s, u"select rowid from"_s);
        const auto held = connection.select(duplicate);
        if (!held) {
            bad(held.reason());
            continue;
        }
        if (!held->rows.isEmpty()) {
            const int earlier = lineOfRow.value(held->rows[0][0].toLongLong());
            bad(earlier ? u"%1 repeats the key of line %2"_s.arg(keyText(kind, key)).arg(earlier)
                        : u"%1 is already held by a row of %2"_s.arg(keyText(kind, key), table));
            continue;
        }
        QSqlQuery insert(db);
        if (auto inserted = store::run(insert, store::records::insert(kind, values)); !inserted) {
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
        return store::Failure{u"Nothing was written: %1 of %2 rows are bad (listed above). Mend them, or run again "
                              "with --skip-bad to write the %3 good ones."_s
                                  .arg(problems.size())
                                  .arg(records.size())
                                  .arg(written)};
    }
    if (!db.commit()) {
        const QString reason = store::reasonOf(db.lastError());
        db.rollback();
        return store::Failure{u"%1\nNothing was written."_s.arg(reason)};
    }
    QString done = u"Imported %1 rows into %2."_s.arg(written).arg(table);
    if (!problems.isEmpty())
        done += u" Skipped %1 bad rows (listed above)."_s.arg(problems.size());
    return done;
}
