/*
 * Fills the current database with generated rows, all in one transaction, so a failure at any row
 * leaves none behind. One insert is prepared for each kind that has a sampleRow function; kinds
 * without one are skipped. The prepared inserts are then run again for every row number.
 */
#include "SampleData.h"

#include "store/Database.h"
#include "store/Kinds.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// One insert of every column, prepared once and bound afresh for each row.
struct SampleInsert {
    // Points at the kind without owning it.
    const store::RecordKind *kind;
    std::unique_ptr<QSqlQuery> query;
};

QString insertSql(const store::RecordKind &kind)
{
    const QStringList columns = kind.columnNames();
    QStringList marks(columns.size(), u"?"_s);
    return u"insert into %1 (%2) values (%3)"_s.arg(kind.table, columns.join(u", "_s), marks.join(u", "_s));
}

} // namespace

store::Result<> fillSampleData(int rows)
{
    store::Connection connection;
    if (!connection.isOpen())
        return connection.opened();
    QSqlDatabase db = connection.database();
    if (!db.transaction())
        return store::Failure{u"The sample rows could not be begun: %1"_s.arg(store::reasonOf(db.lastError()))};
    // The reason is worked out before the call, so the rollback cannot replace the error it
    // describes.
    const auto giveUp = [&](const QString &reason) -> store::Result<> {
        db.rollback();
        return store::Failure{reason};
    };

    std::vector<SampleInsert> inserts;
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (!kind->sampleRow)
            continue;
        auto query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(insertSql(*kind)))
            return giveUp(u"%1: %2"_s.arg(kind->table, store::reasonOf(query->lastError())));
        inserts.push_back({kind, std::move(query)});
    }
    // Row 0 of every kind goes in before row 1 of any, in the order of kinds::all(). With zero
    // rows the loop is skipped and an empty transaction is committed.
    for (int i = 0; i < rows; ++i) {
        for (SampleInsert &insert : inserts) {
            const QVariantList values = insert.kind->sampleRow(i);
            // Values are bound by position, so sampleRow must return one for each column, in
            // column order.
            if (values.size() != insert.kind->columns.size())
                return giveUp(u"%1: a sample row of %2 values for %3 columns"_s.arg(insert.kind->table)
                                  .arg(values.size())
                                  .arg(insert.kind->columns.size()));
            for (qsizetype column = 0; column < values.size(); ++column)
                insert.query->bindValue(int(column), values[column]);
            if (!insert.query->exec())
                return giveUp(u"%1: %2"_s.arg(insert.kind->table, store::reasonOf(insert.query->lastError())));
        }
    }
    // Frees the prepared queries while the transaction is still open, so none is left at the
    // commit.
    inserts.clear();
    if (!db.commit())
        return giveUp(store::reasonOf(db.lastError()));
    return {};
}
