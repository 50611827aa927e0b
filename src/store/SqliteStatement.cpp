/*
 * Prepares a statement on a raw SQLite handle, binds Qt values to it and reads its column names.
 * RawStatement keeps the reason of a failed prepare, so failure() is to be asked before bind() or
 * before get() is stepped. bindValues works on the statement alone and returns SQLite's bare code,
 * which RawStatement::bind words through reasonOf.
 */
#include "store/SqliteStatement.h"

#include "store/Database.h"

#include <sqlite3.h>

namespace store {

int bindValues(sqlite3_stmt *statement, const QVariantList &values, int first)
{
    // Stops at the first value SQLite refuses; those before it stay bound. With first 3, the
    // second value goes to placeholder 4.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const int index = first + i;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(statement, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(statement, index, value.toDouble()); break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                // The bytes die with this block, so SQLITE_TRANSIENT has SQLite take its own copy.
                rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

RawStatement::RawStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        m_failure = Failure{reasonOf(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)))};
}

// Finalizing null does nothing, so a failed prepare needs no case here.
RawStatement::~RawStatement() { sqlite3_finalize(m_statement); }

Result<> RawStatement::bind(const QVariantList &values)
{
    if (const int rc = bindValues(m_statement, values, 1); rc != SQLITE_OK)
        return Failure{reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(m_db)))};
    return {};
}

QStringList RawStatement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    return names;
}

} // namespace store
