/*
 * Runs statements over the libpq connection that Qt's PostgreSQL driver already holds, and hands
 * the outcome back through the QSqlResult interface. The libpq functions are looked up at run
 * time, so newServerResult() and ServerCancel both need a connection from the driver and the
 * complete function table. A prepared statement goes from savePrepare(), which numbers its
 * placeholders, to exec(), which turns the bound values into parameters; a plain one goes through
 * reset(). Both paths end in ended(), which takes ownership of the PGresult and sets the counts
 * that the reading methods check against.
 */
#include "store/ServerResult.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLibrary>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QVariant>
#include <libpq-fe.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// The functions of libpq used here, resolved once from the library Qt's driver loaded itself
// (the program does not need libpq unless it runs on a server).
#define VELMORA_LIBPQ_FUNCTIONS(F)                                                                 \
    F(PQexec)                                                                                      \
    F(PQexecParams)                                                                                \
    F(PQresultStatus)                                                                              \
    F(PQresultErrorField)                                                                          \
    F(PQerrorMessage)                                                                              \
    F(PQstatus)                                                                                    \
    F(PQclear)                                                                                     \
    F(PQntuples)                                                                                   \
    F(PQnfields)                                                                                   \
    F(PQfname)                                                                                     \
    F(PQftype)                                                                                     \
    F(PQgetvalue)                                                                                  \
    F(PQgetlength)                                                                                 \
    F(PQgetisnull)                                                                                 \
    F(PQcmdTuples)                                                                                 \
    F(PQoidValue)                                                                                  \
    F(PQunescapeBytea)                                                                             \
    F(PQfreemem)                                                                                   \
    F(PQgetCancel)                                                                                 \
    F(PQcancel)                                                                                    \
    F(PQfreeCancel)

struct Libpq {
#define VELMORA_LIBPQ_FIELD(name) decltype(&::name) name = nullptr;
    VELMORA_LIBPQ_FUNCTIONS(VELMORA_LIBPQ_FIELD)
#undef VELMORA_LIBPQ_FIELD
};

// Returns nullptr when the library or a single function is missing, so a caller who gets a table
// can use each member without a check. The lookup runs once and its outcome is kept, a failure
// too: a library installed later is not noticed until the program restarts.
const Libpq *libpq()
{
    static const std::optional<Libpq> found = []() -> std::optional<Libpq> {
        // The library stays loaded after this object is gone, because QLibrary's destructor does
        // not unload it; the pointers taken from it depend on that.
        QLibrary library(u"pq"_s, 5);
        Libpq pq;
        bool all = true;
#define VELMORA_LIBPQ_RESOLVE(name)                                                                \
    pq.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                         \
    all = all && pq.name;
        VELMORA_LIBPQ_FUNCTIONS(VELMORA_LIBPQ_RESOLVE)
#undef VELMORA_LIBPQ_RESOLVE
        if (!all)
            return std::nullopt;
        return pq;
    }();
    return found ? &*found : nullptr;
}

// The server's type numbers (pg_type.oid) that read as something other than text.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082, kTime = 1083, kTimestamp = 1114,
    kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700,
};

// The type a column of the server's type reads as, as Qt's driver reads it.
QMetaType::Type typeOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType::Bool;
    case kInt8: return QMetaType::LongLong;
    case kInt2:
    case kInt4:
    case kOid:
    case kRegproc:
    case kXid:
    case kCid: return QMetaType::Int;
    case kNumeric:
    case kFloat4:
    case kFloat8: return QMetaType::Double;
    case kAbstime:
    case kReltime:
    case kDate: return QMetaType::QDate;
    case kTime:
    case kTimeTz: return QMetaType::QTime;
    case kTimestamp:
    case kTimestampTz: return QMetaType::QDateTime;
    case kBytea: return QMetaType::QByteArray;
    // Types not listed, such as varchar and uuid, keep the server's text form.
    default: return QMetaType::QString;
    }
}

// SQL with "$1", "$2", ... where it has "?" outside quoted text and names.
QString numberedPlaceholders(const QString &sql)
{
    QString numbered;
    numbered.reserve(sql.size() + 16);
    // Holds the quote character that ends the current quoted stretch, or a null QChar outside one.
    // A doubled quote needs no case of its own: in 'O''Brien?' the first of the pair closes the
    // stretch and the second opens it again at once, so the question mark still counts as quoted.
    QChar closing;
    int count = 0;
    for (const QChar ch : sql) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            numbered += ch;
        } else if (ch == u'?') {
            // Numbers follow the order of appearance, which is the order exec() passes the values
            // in: "a = ? and b = ?" becomes "a = $1 and b = $2".
            numbered += u'$' + QString::number(++count);
        } else {
            if (ch == u'\'' || ch == u'"')
                closing = ch;
            numbered += ch;
        }
    }
    return numbered;
}

// A bound value as the server's parameter: text in UTF-8 (its type left for the server to infer
// from where it stands, as for a quoted literal), or the bytes of a bytea.
struct Parameter {
    QByteArray text;
    bool null = false;
    bool binary = false;
};

Parameter parameterOf(const QVariant &value)
{
    // Tested before the type, since a null variant of type Int would otherwise go out as 0.
    if (value.isNull())
        return {{}, true};
    switch (value.typeId()) {
    case QMetaType::Bool: return {value.toBool() ? "true"_ba : "false"_ba};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: return {QByteArray::number(value.toLongLong())};
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return {QByteArray::number(value.toULongLong())};
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return {"NaN"_ba};
        if (std::isinf(number))
            return {number > 0 ? "Infinity"_ba : "-Infinity"_ba};
        // The shortest digits that read back as the same double, so 0.1 goes out as 0.1; the
        // default of six digits would lose precision.
        return {QByteArray::number(number, 'g', QLocale::FloatingPointShortest)};
    }
    // Sent in binary format, because libpq ends a text parameter at its first zero byte.
    case QMetaType::QByteArray: return {value.toByteArray(), false, true};
    case QMetaType::QDate: return {value.toDate().toString(Qt::ISODate).toLatin1()};
    case QMetaType::QTime: return {value.toTime().toString(Qt::ISODateWithMs).toLatin1()};
    case QMetaType::QDateTime: return {value.toDateTime().toString(Qt::ISODateWithMs).toLatin1()};
    default: return {value.toString().toUtf8()};
    }
}

// Holds at most one PGresult; m_result, m_rows and m_fields change together, in ended() and
// release(). The connection remains the driver's: it is never closed here and must stay open while
// statements run on it.
class ServerResult final : public QSqlResult {
public:
    ServerResult(const QSqlDriver *driver, PGconn *connection, const Libpq &pq)
        : QSqlResult(driver), m_connection(connection), m_pq(pq)
    {
    }
    ~ServerResult() override { release(); }

protected:
    // Nothing is sent to the server yet, so this returns true whatever the text, and a statement
    // the server refuses fails only in exec().
    bool savePrepare(const QString &sql) override
    {
        clear();
        release();
        setQuery(sql);
        m_prepared = numberedPlaceholders(sql).toUtf8();
        return true;
    }
    bool prepare(const QString &sql) override { return savePrepare(sql); }

    bool exec() override
    {
        const int count = boundValueCount();
        std::vector<Parameter> parameters;
        const auto n = static_cast<size_t>(count);
        // The pointers in texts lead into the elements of this vector, which must live until the
        // call below returns. With all places reserved, no growth moves an element after its
        // pointer was taken.
        parameters.reserve(n);
        std::vector<const char *> texts(n);
        std::vector<int> lengths(n);
        std::vector<int> formats(n);
        std::vector<Oid> types(n);
        for (int i = 0; i < count; ++i) {
            parameters.push_back(parameterOf(boundValue(i)));
            const Parameter &parameter = parameters.back();
            // An empty text still has a non-null pointer, to its terminator, so only a null value
            // becomes an SQL null.
            texts[size_t(i)] = parameter.null ? nullptr : parameter.text.constData();
            lengths[size_t(i)] = int(parameter.text.size());
            formats[size_t(i)] = parameter.binary ? 1 : 0;
            // Binary data is read by the rule of its type, so bytes are declared as bytea outright
            // and not left to inference.
            types[size_t(i)] = parameter.binary ? Oid(kBytea) : Oid(0);
        }
        // The final 0 asks for the columns as text, which data() relies on. PQexecParams takes one
        // statement per call; several at once have to go through reset().
        return ended(m_pq.PQexecParams(m_connection, m_prepared.constData(), count, types.data(), texts.data(),
                                       lengths.data(), formats.data(), 0));
    }

    // A statement run as it stands, values and all (a schema statement, several at once).
    bool reset(const QString &sql) override
    {
        // PQexec accepts several statements separated by semicolons but returns only the last
        // outcome, so only that one's rows can be read.
        release();
        return ended(m_pq.PQexec(m_connection, sql.toUtf8().constData()));
    }

    QVariant data(int field) override
    {
        const int row = at();
        if (!m_result || row < 0 || field < 0 || field >= m_fields)
            return {};
        const Oid type = m_pq.PQftype(m_result, field);
        const QMetaType::Type read = typeOf(type);
        // Asked before the value, because PQgetvalue gives an empty string for a null, and a null
        // integer would then read as 0.
        if (m_pq.PQgetisnull(m_result, row, field))
            return QVariant(QMetaType(read), nullptr);
        const char *value = m_pq.PQgetvalue(m_result, row, field);
        // Wraps the bytes without copying them. They belong to m_result and go with it, so each
        // branch below converts or copies them before returning.
        const QByteArray bytes = QByteArray::fromRawData(value, m_pq.PQgetlength(m_result, row, field));
        switch (read) {
        case QMetaType::Bool: return bool(value[0] == 't');
        case QMetaType::Int: return bytes.toInt();
        case QMetaType::LongLong:
            // The type in the variant depends on the sign: "-5" gives a qlonglong, "5" a
            // qulonglong.
            if (value[0] == '-')
                return bytes.toLongLong();
            return bytes.toULongLong();
        case QMetaType::Double: return doubleOf(type, bytes);
        case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
        case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(bytes), Qt::ISODate);
        case QMetaType::QDateTime: {
            // A text ending in "10:00:00+05" has its sign three characters from the end and is
            // completed; one ending in "+05:30", or in "10:00:00" with no zone, has a colon there
            // and stays as it is.
            QString text = QString::fromLatin1(bytes);
            // "+05" as ISO 8601 wants it: "+05:00".
            if (text.size() > 3 && (text.at(text.size() - 3) == u'+' || text.at(text.size() - 3) == u'-'))
                text += u":00"_s;
            const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
            return type == kTimestampTz ? time.toLocalTime() : time;
        }
        case QMetaType::QByteArray: {
            // The value arrives in bytea's escaped text form, and libpq allocates the plain bytes.
            // They are copied by length, zero bytes included, before PQfreemem takes the buffer
            // back.
            size_t length = 0;
            unsigned char *unescaped = m_pq.PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &length);
            const QByteArray raw(reinterpret_cast<const char *>(unescaped), qsizetype(length));
            m_pq.PQfreemem(unescaped);
            return raw;
        }
        default: return QString::fromUtf8(bytes);
        }
    }

    bool isNull(int field) override
    {
        const int row = at();
        return !m_result || row < 0 || field < 0 || field >= m_fields || m_pq.PQgetisnull(m_result, row, field);
    }

    bool fetch(int row) override
    {
        // The rows are all in memory already, so a move in any direction only sets the position.
        // The range check covers an empty result too: fetchLast() then asks for row -1 and gets
        // false.
        if (!isActive() || !isSelect() || row < 0 || row >= m_rows)
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_rows - 1); }
    int size() override { return isSelect() ? m_rows : -1; }
    int numRowsAffected() override { return m_result ? QByteArray(m_pq.PQcmdTuples(m_result)).toInt() : -1; }

    QSqlRecord record() const override
    {
        QSqlRecord fields;
        if (!m_result || !isSelect())
            return fields;
        for (int i = 0; i < m_fields; ++i)
            fields.append(QSqlField(QString::fromUtf8(m_pq.PQfname(m_result, i)),
                                    QMetaType(typeOf(m_pq.PQftype(m_result, i)))));
        return fields;
    }

    QVariant lastInsertId() const override
    {
        // PQoidValue gives InvalidOid unless the statement inserted exactly one row into a table
        // with oids; the answer is then an invalid variant.
        if (m_result && isActive()) {
            if (const Oid id = m_pq.PQoidValue(m_result); id != InvalidOid)
                return QVariant(id);
        }
        return {};
    }

    void detachFromResultSet() override { release(); }

private:
    // Takes RESULT, the statement's outcome: its rows, or the server's reason for refusing it.
    bool ended(PGresult *result)
    {
        release();
        m_result = result;
        // The result is null when libpq could not send the command or ran out of memory. That
        // counts as a fatal error, and as there is no SQLSTATE to read, code stays empty.
        const ExecStatusType status = result ? m_pq.PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The server's words as Qt's driver gives them, the SQLSTATE after them.
            QString message = QString::fromUtf8(m_pq.PQerrorMessage(m_connection));
            QString code;
            if (result) {
                code = QString::fromLatin1(m_pq.PQresultErrorField(result, PG_DIAG_SQLSTATE));
                message += u"(%1)"_s.arg(code);
            }
            const bool lost = m_pq.PQstatus(m_connection) == CONNECTION_BAD;
            setLastError(QSqlError(u"QPSQL: "_s + QCoreApplication::translate("QPSQLResult", "Unable to create query"),
                                   message, lost ? QSqlError::ConnectionError : QSqlError::StatementError, code));
            // The message and the code were copied into Qt strings above, so the result they came
            // from can go.
            release();
            setActive(false);
            return false;
        }
        m_rows = m_pq.PQntuples(result);
        m_fields = m_pq.PQnfields(result);
        // An insert or a create table ends with PGRES_COMMAND_OK and offers no rows to fetch(); an
        // insert with a returning clause ends with PGRES_TUPLES_OK and does.
        setSelect(status == PGRES_TUPLES_OK);
        setActive(true);
        return true;
    }

    QVariant doubleOf(Oid type, const QByteArray &bytes) const
    {
        // The digits are passed on as text, because a double keeps only about 15 to 17 of them.
        if (type == kNumeric && numericalPrecisionPolicy() == QSql::HighPrecision)
            return QString::fromLatin1(bytes);
        double number = 0;
        if (bytes == "NaN")
            number = std::nan("");
        else if (bytes == "Infinity")
            number = HUGE_VAL;
        else if (bytes == "-Infinity")
            number = -HUGE_VAL;
        else
            number = bytes.toDouble();
        // The integer policies cut the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32: return int(number);
        case QSql::LowPrecisionInt64: return qlonglong(number);
        default: return number;
        }
    }

    // May be called with nothing held. With the counts at 0, fetch() turns down every row until
    // ended() stores a new result.
    void release()
    {
        if (m_result)
            m_pq.PQclear(m_result);
        m_result = nullptr;
        m_rows = m_fields = 0;
    }

    PGconn *m_connection;
    const Libpq &m_pq;
    QByteArray m_prepared; // the statement with $1, $2, ...
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_fields = 0;
};

// DRIVER's own libpq connection, or nullptr.
PGconn *connectionOf(const QSqlDriver *driver)
{
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    // Qt's PostgreSQL driver hands out its PGconn*, which Qt names by libpq's own struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

ServerCancel::ServerCancel(const QSqlDriver *driver)
{
    // PQgetCancel copies what a cancel request needs out of the connection, which is why cancel()
    // can run on another thread while the connection is busy. Without a connection or libpq,
    // m_handle stays null and the other methods do nothing.
    PGconn *connection = connectionOf(driver);
    if (const Libpq *pq = libpq(); connection && pq)
        m_handle = pq->PQgetCancel(connection);
}

ServerCancel::~ServerCancel()
{
    if (m_handle)
        libpq()->PQfreeCancel(static_cast<PGcancel *>(m_handle));
}

void ServerCancel::cancel() const
{
    if (!m_handle)
        return;
    // PQcancel writes its reason here when the request cannot be sent. The outcome is dropped:
    // success only means that the request went out, and a statement that was stopped reports an
    // error itself.
    char words[256];
    (void)libpq()->PQcancel(static_cast<PGcancel *>(m_handle), words, int(sizeof words));
}

QSqlResult *newServerResult(const QSqlDriver *driver)
{
    PGconn *connection = connectionOf(driver);
    const Libpq *pq = libpq();
    if (!connection || !pq)
        return nullptr;
    // The caller owns the result; a QSqlQuery built on it takes that ownership over.
    return new ServerResult(driver, connection, *pq);
}

} // namespace store
