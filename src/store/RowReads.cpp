/*
 * Fetches rows for paging in three ways: by row ids, by position in a statement, and by seeking to
 * a known key in an order. KeyOrder only writes the SQL for the last; sampleOrder runs it through
 * an OrderReader and notes an anchor every kAnchorEvery rows, from which idsFrom can seek. To
 * split that walk, partingKeys picks keys, partsOf makes adjacent parts of them, sampleOrder walks
 * each part, and joined shifts their places into one sample.
 */
#include "store/RowReads.h"

#include "store/Dialect.h"
#include "store/Kinds.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace store::reads {

Result<std::vector<qint64>> listIds(const QSqlDatabase &database, const Statement &statement)
{
    // Through the connection's own handle where the dialect has one: no value made per id.
    if (auto listed = dialect().listIds(database, statement))
        return std::move(*listed);
    std::vector<qint64> ids;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    // next() returns false at the end and on an error alike; without this test a broken read would
    // pass for a shorter list.
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return ids;
}

Result<qint64> countOf(const QSqlDatabase &database, const Statement &statement)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    if (!query.next())
        return Failure{query.lastError().isValid() ? reasonOf(query.lastError()) : u"The rows could not be counted."_s};
    return query.value(0).toLongLong();
}

Result<QStringList> columnsOf(const QSqlDatabase &database, const Statement &statement)
{
    if (auto names = dialect().columnNames(database, statement.sql))
        return std::move(*names);
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << canonicalColumn(record.fieldName(i));
    return names;
}

// Only the select's table and columns are used: its filter and order were settled when the ids
// were chosen. WIDTH must match the number of columns shown.
Result<QList<QVariantList>> rowsWithIds(const QSqlDatabase &database, const Select &select, int width,
                                        const std::vector<qint64> &ids)
{
    QList<QVariantList> rows;
    if (ids.empty())
        return rows;
    QStringList marks(qsizetype(ids.size()), u"?"_s);
    QVariantList values;
    values.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        values << id;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const Statement statement{
        u"select %1, %2 from %3 where %1 in (%4)"_s.arg(dialect().rowId(), select.shown(), select.table, marks.join(u", "_s)),
        values};
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    // An "in" test returns rows in no set order and a repeated id only once, so rows are kept by
    // id and laid out again along IDS. The row id is column 0, which moves the select's own
    // columns up by one.
    QHash<qint64, QVariantList> byId;
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i + 1);
        byId.insert(query.value(0).toLongLong(), std::move(row));
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    query.finish();
    for (const qint64 id : ids)
        rows << byId.value(id, QVariantList(width));
    return rows;
}

// A server's rows come back in no promised order, and rows that tie in the select's order may
// change places between two reads; its row identity breaks the ties (the order the rows were
// stored in). A statement quoted whole is read as it stands.
Statement positioned(const Query &query)
{
    const Select *select = query.select();
    if (!dialect().ordersTiesByRowId() || !select)
        return query.statement();
    Select ordered = *select;
    const QString order = select->order.trimmed();
    ordered.order = (order.isEmpty() ? QString() : order + u", "_s) + dialect().rowId();
    return ordered.statement();
}

std::optional<Statement> reversed(const Query &query)
{
    const Select *select = query.select();
    if (!dialect().ordersTiesByRowId() || !select || select->order.trimmed().isEmpty())
        return std::nullopt;
    // "Name, Day" turns into Name desc, Day desc, row id desc. A term that is more than a bare
    // name gives nullopt: "Day desc" holds a space, and a call split at its inner commas still
    // leaves a piece with a bracket.
    QStringList terms;
    for (const QString &term : select->order.split(u',')) {
        const QString name = term.trimmed();
        const bool bare = !name.isEmpty() && (name.front().isLetter() || name.front() == u'_') &&
                          std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
        if (!bare)
            return std::nullopt;
        terms << name + u" desc"_s;
    }
    Select turned = *select;
    turned.order = terms.join(u", "_s) + u", "_s + dialect().rowId() + u" desc"_s;
    return turned.statement();
}

Result<QList<QVariantList>> rowsAt(const QSqlDatabase &database, const Statement &positioned, int width, int first,
                                   int count)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    QVariantList values = positioned.values;
    // Limit and offset come after the wrapped statement's text, so their values go after its own.
    values << count << first;
    if (auto ran = run(query, {u"select * from (%1) as paged limit ? offset ?"_s.arg(positioned.sql), values}); !ran)
        return Failure{ran.reason()};
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i);
        rows << row;
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return rows;
}

// An order of the row ids alone uses the row id as its key, so most statements below need only one
// wording.
QString KeyOrder::keyColumn() const { return column.isEmpty() ? rowId : column; }
QString KeyOrder::orderBy() const { return column.isEmpty() ? rowId : column + u", "_s + rowId; }

KeyOrder KeyOrder::part(QVariant fromKey, QVariant beforeKey) const
{
    KeyOrder piece = *this;
    piece.from = std::move(fromKey);
    piece.before = std::move(beforeKey);
    return piece;
}

// FROM is included and BEFORE is not, so a row on the border of two adjacent parts belongs to the
// later one alone.
QString KeyOrder::bounds(QVariantList &values, bool withFrom) const
{
    QString sql;
    if (withFrom && !from.isNull()) {
        sql += u" and %1 >= ?"_s.arg(keyColumn());
        values << from;
    }
    if (!before.isNull()) {
        sql += u" and %1 < ?"_s.arg(keyColumn());
        values << before;
    }
    return sql;
}

// With a column, AT needs an order value, since a comparison with null holds for no row. From the
// anchor (B, 7): (B, 5) ties but has a lower row id and fails, (B, 7) passes only when inclusive,
// and (C, 1) passes by its key.
Statement KeyOrder::startingAt(const Anchor &at, bool inclusive) const
{
    const QString tie = inclusive ? u">="_s : u">"_s;
    if (column.isEmpty())
        return {u"%1 %2 ?"_s.arg(rowId, tie), {QVariant::fromValue(at.rowId)}};
    // Compared as the order column compares (its own collation, which its index holds): the
    // rows past the key, and those that tie with it from its row id on.
    return {u"%1 >= ? and (%1 > ? or %2 %3 ?)"_s.arg(column, rowId, tie),
            {at.key, at.key, QVariant::fromValue(at.rowId)}};
}

Statement KeyOrder::ids(int count, qint64 offset) const
{
    return {u"select %1 from %2 order by %3 limit ? offset ?"_s.arg(rowId, table, orderBy()),
            {count, QVariant::fromValue(offset)}};
}

Statement KeyOrder::idsFromEnd(int count, qint64 offset) const
{
    // Both terms are turned, or tied rows would keep their forward order. Of ten rows at places 0
    // to 9, count 3 and offset 2 give places 7, 6 and 5, in that sequence.
    const QString reversed = column.isEmpty() ? rowId + u" desc"_s : u"%1 desc, %2 desc"_s.arg(column, rowId);
    return {u"select %1 from %2 order by %3 limit ? offset ?"_s.arg(rowId, table, reversed), {count, QVariant::fromValue(offset)}};
}

Statement KeyOrder::idsFrom(const Anchor &at, int count, qint64 offset) const
{
    // OFFSET counts from AT's own row: with an anchor at place 2048, the row at place 3000 is at
    // offset 952.
    Statement where = startingAt(at, true);
    where.values << count << QVariant::fromValue(offset);
    return {u"select %1 from %2 where %3 order by %4 limit ? offset ?"_s.arg(rowId, table, where.sql, orderBy()),
            where.values};
}

Statement KeyOrder::withinPart(Statement step) const
{
    if (before.isNull())
        return step;
    // Tested on the one row the step reads (as the order column compares), not on each row it
    // steps over, which would cost more than the step itself.
    step.values << before;
    // The outer test stands last in the text, so BEFORE is bound last; the step has to name its
    // key k.
    return {u"select * from (%1) as step where step.k < ?"_s.arg(step.sql), step.values};
}

Statement KeyOrder::keyAt(qint64 offset) const
{
    // FROM is not applied: sampleOrder steps from the top only when it is null, as a part with a
    // FROM begins at an anchor.
    return withinPart({u"select %1 as k, %2 as r from %3 order by %4 limit 1 offset ?"_s.arg(keyColumn(), rowId, table, orderBy()),
                       {QVariant::fromValue(offset)}});
}

// The walk steps by bounds alone (a seek on the index, no test made of each row stepped over):
// first over the rows that tie with the last anchor after it, then past its order value; a row
// it reaches past the part's end is none.
Statement KeyOrder::keyInTies(const Anchor &after, qint64 offset) const
{
    // Needs no test against the part's end, because these rows share the anchor's order value,
    // which already lies before it.
    return {u"select %1, %2 from %3 where %1 = ? and %2 > ? order by %2 limit 1 offset ?"_s.arg(column, rowId, table),
            {after.key, QVariant::fromValue(after.rowId), QVariant::fromValue(offset)}};
}

Statement KeyOrder::keyPast(const Anchor &after, qint64 offset) const
{
    // The strict comparison leaps over the rows tied with the anchor, so the caller has to allow
    // for them in OFFSET.
    const QVariantList values{column.isEmpty() ? QVariant::fromValue(after.rowId) : after.key, QVariant::fromValue(offset)};
    return withinPart({u"select %1 as k, %2 as r from %3 where %1 > ? order by %4 limit 1 offset ?"_s.arg(keyColumn(), rowId, table,
                                                                                                        orderBy()),
                       values});
}

Statement KeyOrder::count() const
{
    QVariantList values;
    QString where = bounds(values, true);
    // Cuts the four characters of the leading " and": " and K >= ?" becomes " where K >= ?".
    if (!where.isEmpty())
        where = u" where"_s + where.mid(4);
    return {u"select count(*) from %1%2"_s.arg(table, where), values};
}

Statement KeyOrder::countTies(const Anchor &after, qint64 most) const
{
    // The limit sits in the inner select, so a long run of ties costs no more than MOST rows; a
    // result equal to MOST means that many or more.
    return {u"select count(*) from (select 1 from %1 where %2 = ? and %3 > ? limit ?) as ties"_s.arg(table, column, rowId),
            {after.key, QVariant::fromValue(after.rowId), QVariant::fromValue(most)}};
}

Statement KeyOrder::countPast(const Anchor &after, qint64 most) const
{
    // Values go in as the text reads: the key, the part's end if there is one, the limit. The
    // lower bound is left out because AFTER's key is already at or past it.
    QVariantList values{column.isEmpty() ? QVariant::fromValue(after.rowId) : after.key};
    const QString bounded = bounds(values, false);
    values << QVariant::fromValue(most);
    return {u"select count(*) from (select 1 from %1 where %2 > ?%3 limit ?) as rest"_s.arg(table, keyColumn(), bounded),
            values};
}

Statement KeyOrder::anyMissing() const
{
    return {u"select count(*) from (select 1 from %1 where %2 is null limit 1) as missing"_s.arg(table, keyColumn()), {}};
}

// IDS bound one by one: their marks ("?, ?, ...") and values.
static std::pair<QString, QVariantList> boundIds(const std::vector<qint64> &ids)
{
    QStringList marks;
    QVariantList values;
    for (const qint64 id : ids) {
        marks << u"?"_s;
        values << QVariant::fromValue(id);
    }
    return {marks.join(u", "_s), values};
}

Statement KeyOrder::rowIdEnd(bool greatest) const
{
    return {u"select %1(%2) from %3"_s.arg(greatest ? u"max"_s : u"min"_s, rowId, table), {}};
}

// Ids that belong to no row are left out, so the result may be shorter than IDS. For row ids alone
// the key reads as null, which seeks() accepts in such an order.
Statement KeyOrder::rowsOf(const std::vector<qint64> &ids) const
{
    const auto [marks, values] = boundIds(ids);
    return {u"select %1, %2 from %3 where %2 in (%4) order by %5"_s.arg(column.isEmpty() ? u"null"_s : column, rowId, table,
                                                                       marks, orderBy()),
            values};
}

// FROM's row is counted and TO's is not, so the result is the distance between their places unless
// MOST cuts it: 2048 to 2148 gives 100.
Statement KeyOrder::countBetween(const Anchor *from, const Anchor &to, qint64 most) const
{
    Statement within = from ? startingAt(*from, true) : Statement{};
    // Before TO: the rows before its order value, and those that tie with it before its row id.
    const QString before = column.isEmpty() ? u"%1 < ?"_s.arg(rowId) : u"(%1 < ? or (%1 = ? and %2 < ?))"_s.arg(column, rowId);
    if (!column.isEmpty())
        within.values << to.key << to.key;
    within.values << QVariant::fromValue(to.rowId) << QVariant::fromValue(most);
    return {u"select count(*) from (select 1 from %1 where %2%3 limit ?) as spanned"_s.arg(
                table, within.sql.isEmpty() ? QString() : within.sql + u" and "_s, before),
            within.values};
}

Statement KeyOrder::countFrom(const Anchor &from, qint64 most) const
{
    Statement within = startingAt(from, true);
    within.values << QVariant::fromValue(most);
    return {u"select count(*) from (select 1 from %1 where %2 limit ?) as onward"_s.arg(table, within.sql), within.values};
}

Statement KeyOrder::keysOf(const std::vector<qint64> &ids) const
{
    const auto [marks, values] = boundIds(ids);
    // Grouped as the column compares, so keys that differ only in letter case are one.
    return {u"select %1 from %2 where %3 in (%4) group by %1 order by %1"_s.arg(keyColumn(), table, rowId, marks),
            values};
}

Result<OrderSample> sampleOrder(const KeyOrder &order, OrderReader &reader)
{
    OrderSample sample;
    std::optional<Anchor> last;
    // The place of the last row passed, -1 before the first. Each round looks for the row
    // kAnchorEvery further on, until a read succeeds without finding one.
    qint64 lastPlace = -1;
    if (!order.from.isNull()) {
        // A part starts just before its first row: after its first key's least row id.
        const qint64 before = order.column.isEmpty() ? order.from.toLongLong() - 1 : std::numeric_limits<qint64>::min();
        last = Anchor{order.from, before, -1};
    }
    // Rows tied with LAST after it (at most kAnchorEvery), none in an order of the row ids.
    const auto tiesAfter = [&](const Anchor &at) -> Result<qint64> {
        if (order.column.isEmpty())
            return qint64(0);
        return reader.countOf(order.countTies(at, kAnchorEvery));
    };
    for (;;) {
        if (reader.stopped())
            return Failure{u"The rows' count was not finished."_s};
        Result<std::optional<Anchor>> row = std::optional<Anchor>();
        if (!last) {
            row = reader.keyOf(order.keyAt(kAnchorEvery));
        } else if (!order.seeks(*last)) {
            // There is no key to seek to here, so the offset is a place from the top: after 1024
            // it is 2048.
            row = reader.keyOf(order.keyAt(lastPlace + kAnchorEvery)); // from the top
        } else {
            const auto ties = tiesAfter(*last);
            if (!ties)
                return Failure{ties.reason()};
            // The row wanted is the 1024th after LAST. With 1024 or more ties it is among them, at
            // offset 1023; with 24 ties it is the 1000th row past them, at offset 999.
            row = *ties >= kAnchorEvery ? reader.keyOf(order.keyInTies(*last, kAnchorEvery - 1))
                                        : reader.keyOf(order.keyPast(*last, kAnchorEvery - 1 - *ties));
        }
        if (!row)
            return Failure{row.reason()};
        if (!*row)
            break;
        // The first read from the top passes 1025 rows and moves the place from -1 to 1024. A part
        // begins at an anchor just before its first row, so its first step ends at 1023.
        lastPlace += last ? kAnchorEvery : kAnchorEvery + 1;
        last = **row;
        last->place = lastPlace;
        sample.anchors.push_back(*last);
    }
    // No row was found 1024 after LAST, so ties and rest are fewer than that together and neither
    // limit cuts its count. With LAST at place 2048, 3 ties and 500 rows past, the count is 2049 +
    // 503 = 2552.
    if (last && order.seeks(*last)) {
        const auto ties = tiesAfter(*last);
        const auto past = ties ? reader.countOf(order.countPast(*last, kAnchorEvery)) : Result<qint64>(Failure{ties.reason()});
        if (!past)
            return Failure{past.reason()};
        sample.count = lastPlace + 1 + *ties + *past;
    } else {
        const auto all = reader.countOf(order.count());
        if (!all)
            return Failure{all.reason()};
        sample.count = *all;
    }
    return sample;
}

Result<std::vector<QVariant>> partingKeys(const KeyOrder &order, OrderReader &reader, int parts,
                                          std::vector<QVariant> *spread)
{
    std::vector<QVariant> keys;
    if (parts < 2)
        return keys;
    const auto lowest = reader.countOf(order.rowIdEnd(false));
    const auto highest = lowest ? reader.countOf(order.rowIdEnd(true)) : lowest;
    if (!highest)
        return Failure{highest.reason()};
    // By row ids alone, 1 to 1001 in four parts gives the keys 251, 501 and 751. A span shorter
    // than PARTS makes the step 0 and the keys equal; the empty parts that follow add nothing in
    // joined().
    const qint64 span = *highest - *lowest;
    if (order.column.isEmpty()) {
        // The row ids are the order: parted by their span.
        for (int k = 1; k < parts; ++k)
            keys.push_back(QVariant::fromValue(*lowest + span / parts * k));
        return keys;
    }
    const auto missing = reader.countOf(order.anyMissing());
    if (!missing)
        return Failure{missing.reason()};
    // A row with a missing value passes no comparison with a parting key, so it would fall outside
    // the bounded parts.
    if (*missing > 0)
        return keys;
    // The order values of rows spread over the row ids, four for each part, in the order: every
    // fourth starts a part.
    constexpr int kPerPart = 4;
    std::vector<qint64> ids;
    const int samples = parts * kPerPart;
    for (int k = 1; k < samples; ++k)
        ids.push_back(*lowest + span / samples * k);
    const auto values = reader.valuesOf(order.keysOf(ids));
    if (!values)
        return Failure{values.reason()};
    if (spread)
        spread->assign(values->begin(), values->end());
    for (int k = 1; k < parts; ++k) {
        // With 15 values and four parts, indexes 3, 7 and 11 start parts. With no values the key
        // is null and is skipped; with fewer values than parts an index can repeat, and the repeat
        // is dropped.
        const QVariant &key = values->value(values->size() * k / parts);
        if (!key.isNull() && (keys.empty() || keys.back() != key))
            keys.push_back(key);
    }
    return keys;
}

OrderSample joined(const std::vector<KeyOrder> &parts, std::vector<OrderSample> samples)
{
    OrderSample whole;
    for (size_t k = 0; k < samples.size() && k < parts.size(); ++k) {
        OrderSample &sample = samples[k];
        // The rows of the earlier parts. If they number 3000, this part's anchor at place 1023
        // moves to 4023.
        const qint64 before = whole.count;
        // The first part is reached from the top and needs no starting anchor. An empty part gets
        // none, or it would share its place with the next part's.
        if (k > 0 && sample.count > 0) {
            const KeyOrder &part = parts[k];
            const qint64 first = part.column.isEmpty() ? part.from.toLongLong() : std::numeric_limits<qint64>::min();
            whole.anchors.push_back(Anchor{part.from, first, before});
        }
        for (Anchor &anchor : sample.anchors) {
            anchor.place += before;
            whole.anchors.push_back(std::move(anchor));
        }
        whole.count += sample.count;
    }
    return whole;
}

namespace {

class ConnectionReader final : public OrderReader {
public:
    explicit ConnectionReader(const QSqlDatabase &database)
        : m_database(database)
    {
    }
    Result<std::optional<Anchor>> keyOf(const Statement &statement) override
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (auto ran = run(query, statement); !ran)
            return Failure{ran.reason()};
        if (!query.next()) {
            if (query.lastError().isValid())
                return Failure{reasonOf(query.lastError())};
            return std::optional<Anchor>();
        }
        return std::optional<Anchor>(Anchor{query.value(0), query.value(1).toLongLong()});
    }
    Result<qint64> countOf(const Statement &statement) override { return reads::countOf(m_database, statement); }
    Result<QVariantList> valuesOf(const Statement &statement) override
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (auto ran = run(query, statement); !ran)
            return Failure{ran.reason()};
        QVariantList values;
        while (query.next())
            values << query.value(0);
        if (query.lastError().isValid())
            return Failure{reasonOf(query.lastError())};
        return values;
    }

private:
    // Held by reference, so the caller's connection object has to outlive the reader.
    const QSqlDatabase &m_database;
};

} // namespace

std::vector<KeyOrder> partsOf(const KeyOrder &order, const std::vector<QVariant> &keys)
{
    std::vector<KeyOrder> parts;
    QVariant from;
    // Each key ends one part and starts the next: 251 and 501 give the rows before 251, those from
    // 251 to before 501, and those from 501 on.
    for (const QVariant &key : keys) {
        parts.push_back(order.part(from, key));
        from = key;
    }
    parts.push_back(order.part(from, {}));
    return parts;
}

Result<OrderSample> sampleOrder(const QSqlDatabase &database, const KeyOrder &order)
{
    // A copy of the handle, since transaction() cannot be called on a const one; copies share the
    // connection.
    QSqlDatabase db = database;
    const bool inOneRead = db.transaction();
    ConnectionReader reader(database);
    auto sample = sampleOrder(order, reader);
    // The walk runs even if no transaction could be begun. One begun here is ended after a failed
    // walk too, or it would stay open.
    if (inOneRead)
        db.commit();
    return sample;
}

} // namespace store::reads
