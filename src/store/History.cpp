/*
 * Decodes stored history entries and supplies the account name that new ones carry. For reading,
 * selectList() gives the columns, entriesOf() turns the fetched rows into entries, and keyValues()
 * and rowValues() parse an entry's JSON texts into values, both through valueOf(). For writing,
 * registerAccountFunction() ties velmora_account() to a connection, and SQLite calls back into
 * account() whenever a statement uses it. That answer depends on the signed-in user and on the run
 * account, which are shared by the whole process.
 */
#include "store/History.h"

#include "store/Dialect.h"
#include "store/Module1.h"
#include "store/SqliteFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace store::history {
namespace {

QString g_runAccount;

// velmora_account(): the account the entry names, as UTF-8 text.
void accountFunction(sqlite3_context *context, int, sqlite3_value **)
{
    // Asked at each call, so an entry names whoever is signed in at the write, not when the
    // connection was opened.
    const QByteArray name = account().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because name is destroyed on
    // return.
    sqlite3_result_text(context, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

QVariant valueOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return {};
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON has a single number type, so whole numbers are turned back into integers: 7.0
        // becomes 7, while 7.5 stays a double. The bound lies just below 2^53 (about 9.007e15), up
        // to which a double holds each whole number exactly.
        if (number == double(qint64(number)) && qAbs(number) < 9e15)
            return qint64(number);
        return number;
    }
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::String: return value.toString();
    default: return value.toVariant();
    }
}

QString systemUser()
{
    // The name is copied at once, since getpwuid() returns storage that a later call may
    // overwrite.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER", u"unknown"_s);
}

} // namespace

QStringList columnNames()
{
    using namespace columns;
    return {kId, kAtUtc, kAtLocal, kAccount, kKind, kAction, kRowKey, kBefore, kAfter};
}

QString actionName(Action action)
{
    switch (action) {
    case Action::Add: return u"add"_s;
    case Action::Change: return u"change"_s;
    case Action::Remove: return u"remove"_s;
    case Action::Start: return u"start"_s;
    case Action::Move: return u"move"_s;
    }
    return {};
}

std::optional<Action> actionNamed(const QString &name)
{
    // A new action must be added here as well as to actionName(); left out, its stored name would
    // give nullopt. The comparison is case-sensitive.
    for (Action action : {Action::Add, Action::Change, Action::Remove, Action::Start, Action::Move}) {
        if (actionName(action) == name)
            return action;
    }
    return std::nullopt;
}

QStringList recordedColumns(const RecordKind &kind)
{
    QStringList names;
    for (const Column &column : kind.columns) {
        if (!column.secret)
            names << column.name;
    }
    return names;
}

QStringList keyColumns(const RecordKind &kind) { return kind.key; }

Result<QVariantList> keyValues(const QString &rowKey)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rowKey.toUtf8(), &error);
    // An object such as {"a":1} parses without error, hence the separate test for an array.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return Failure{u"The history's row key %1 is no list of values."_s.arg(rowKey)};
    QVariantList values;
    for (const QJsonValue &value : document.array())
        values << valueOf(value);
    return values;
}

Result<std::optional<records::ColumnValues>> rowValues(const RecordKind &kind, const QString &json)
{
    // entriesOf() turns a null column into empty text, which is not valid JSON and would otherwise
    // end as a failure.
    if (json.isEmpty())
        return std::optional<records::ColumnValues>();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (document.isNull() && error.error == QJsonParseError::NoError)
        return std::optional<records::ColumnValues>();
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Failure{u"The history's values %1 are no row of %2."_s.arg(json, kind.table)};
    const QJsonObject object = document.object();
    records::ColumnValues values;
    // Walks the kind's columns, not the object's names, so the result has one value per recorded
    // column. With columns A and B, {"b":1} gives A null and B 1; a name the kind doesn't record
    // is ignored.
    for (const QString &column : recordedColumns(kind)) {
        QVariant value;
        // Compared one by one because a lookup in QJsonObject is case-sensitive.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
                value = valueOf(it.value());
                break;
            }
        }
        values << records::ColumnValue{column, value};
    }
    return std::optional<records::ColumnValues>(values);
}

QString asText(const QString &column) { return dialect().historyText(column); }

QString selectList()
{
    using namespace columns;
    // entriesOf() reads by position, so this order, its indexes and the order of Entry's fields
    // must change together.
    return QStringList{kId, kAtUtc, kAtLocal, kAccount, kKind, kAction, asText(kRowKey), asText(kBefore), asText(kAfter)}
        .join(u", "_s);
}

QList<Entry> entriesOf(const QList<QVariantList> &rows)
{
    QList<Entry> entries;
    entries.reserve(rows.size());
    for (const QVariantList &row : rows) {
        // value() yields an invalid QVariant past the end, so a row with too few columns gives 0
        // or empty text instead of an access out of range.
        entries << Entry{row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
                         row.value(3).toString(), row.value(4).toString(), row.value(5).toString(),
                         row.value(6).toString(), row.value(7).toString(), row.value(8).toString()};
    }
    return entries;
}

QString account()
{
    if (!Module1::CurrentUser.isEmpty())
        return Module1::CurrentUser;
    if (!g_runAccount.isEmpty())
        return g_runAccount;
    return u"(not signed in: %1)"_s.arg(systemUser());
}

void setRunAccount(const QString &name) { g_runAccount = name; }

QString toolAccount() { return u"velmora-admin (%1)"_s.arg(systemUser()); }

Result<> registerAccountFunction(sqlite3 *handle)
{
    if (!handle)
        return Failure{u"The database file's connection cannot name who writes."_s};
    // SQLITE_INNOCUOUS lets triggers call the function even where the schema is not trusted. It
    // isn't marked deterministic, because the account can change between calls.
    const int rc = sqlite3_create_function_v2(handle, "velmora_account", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                              accountFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Failure{u"The database file's connection cannot name who writes: %1"_s.arg(
            QString::fromUtf8(sqlite3_errstr(rc)))};
    return {};
}

Result<> registerAccountFunction(const QSqlDatabase &database)
{
    // A null handle needs no test here; the other overload refuses it.
    return registerAccountFunction(SqliteFile::handleOf(database));
}

} // namespace store::history
