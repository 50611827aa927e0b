#include "store/Indexes.h"

#include "store/Dialect.h"
#include "store/History.h"


using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

IndexTerm plain(const RecordKind &kind, const QString &column)
{
    const Column *found = kind.column(column);
    return {column, found ? found->type : ColumnType::Text, false};
}

QList<IndexTerm> plainTerms(const RecordKind &kind, const QStringList &columns)
{
    QList<IndexTerm> terms;
    for (const QString &column : columns)
        terms << plain(kind, column);
    return terms;
}

// Key lookups, removals and edits use the plain key index; the duplicate tests use the unique
// index on the key as they compare it (trimmed and case-blind where the kind trims), which on
// both engines holds the key rule: a second row with a key already held is refused however it
// comes. Each grid is ordered by the first key column, rows that tie in it in the order they
// were stored: an index of that column alone holds exactly that order (a key of several columns
// orders ties by its other columns, and a sort to undo that takes most of a second at a million
// rows).
void addKeyIndexes(QList<IndexDefinition> &all, const RecordKind &kind)
{
    all << IndexDefinition{.name = kind.indexStem + u"_key"_s, .table = kind.table, .terms = plainTerms(kind, kind.key)};
    if (kind.key.size() > 1)
        all << IndexDefinition{.name = kind.indexStem + u"_order"_s, .table = kind.table,
                               .terms = {plain(kind, kind.key.first())}};
    all << IndexDefinition{.name = kind.indexStem + u"_keyUnique"_s, .table = kind.table,
                           .terms = duplicateTestTerms(kind), .unique = true};
}

// Each column a query window compares gets an index of its own (unless it already leads the
// key's), so an equality or a date range that matches few rows reads few however long the table.
void addColumnIndexes(QList<IndexDefinition> &all, const RecordKind &kind)
{
    for (const QString &column : kind.queried) {
        Q_ASSERT_X(kind.hasColumn(column), "store::indexModel", qPrintable(kind.table + u"."_s + column));
        if (!kind.hasColumn(column) || column == kind.key.value(0))
            continue;
        all << IndexDefinition{.name = kind.indexStem + u"_"_s + column, .table = kind.table,
                               .terms = {plain(kind, column)}};
    }
}

// The record history's: a window reads its entries newest first, of one kind, of one account or
// from a day on; check and the window find one row's entries by its key.
void addHistoryIndexes(QList<IndexDefinition> &all)
{
    using namespace history;
    const auto terms = [](const QStringList &columns) {
        QList<IndexTerm> made;
        for (const QString &column : columns)
            made << IndexTerm{column};
        return made;
    };
    all << IndexDefinition{.name = kIndexOfKind, .table = kTable, .terms = terms({columns::kKind, columns::kId})};
    all << IndexDefinition{.name = kIndexOfAccount, .table = kTable, .terms = terms({columns::kAccount, columns::kId})};
    all << IndexDefinition{.name = kIndexOfTime, .table = kTable, .terms = terms({columns::kAtUtc})};
    all << IndexDefinition{.name = kIndexOfRow, .table = kTable, .terms = terms({columns::kKind, columns::kRowKey})};
}

// Scores are numbers: a "contains" on one reads the table (their text is the number's).
SearchTable searchTableFor(const RecordKind &kind)
{
    SearchTable search{kind.indexStem + u"_search"_s, kind.table, {}};
    for (const QString &column : kind.queried) {
        const Column *found = kind.column(column);
        if (found && found->type != ColumnType::Score)
            search.columns << column;
    }
    return search;
}

// On the server, each text and date column a query window compares gets a trigram index of its
// folded text, which a "contains" of it reads instead of the whole table.
void addTrigramIndexes(QList<IndexDefinition> &all, const RecordKind &kind)
{
    for (const QString &column : searchTableFor(kind).columns) {
        IndexTerm term = plain(kind, column);
        term.folded = true;
        all << IndexDefinition{.name = kind.indexStem + u"_"_s + column + u"_trigrams"_s, .table = kind.table,
                               .terms = {term}, .onFile = false, .trigrams = true};
    }
}

} // namespace

QList<IndexTerm> duplicateTestTerms(const RecordKind &kind)
{
    QList<IndexTerm> terms = plainTerms(kind, kind.key);
    for (IndexTerm &term : terms)
        term.trimmedCaseBlind = kind.duplicateTest == KeyMatch::Trimmed;
    return terms;
}

const QList<IndexDefinition> &indexModel()
{
    static const QList<IndexDefinition> all = [] {
        QList<IndexDefinition> made;
        for (const RecordKind *kind : kinds::all())
            addKeyIndexes(made, *kind);
        for (const RecordKind *kind : kinds::all())
            addColumnIndexes(made, *kind);
        for (const RecordKind *kind : kinds::all())
            addTrigramIndexes(made, *kind);
        addHistoryIndexes(made);
        return made;
    }();
    return all;
}

const QList<SearchTable> &searchTables()
{
    static const QList<SearchTable> all = [] {
        QList<SearchTable> made;
        for (const RecordKind *kind : kinds::all()) {
            if (SearchTable search = searchTableFor(*kind); !search.columns.isEmpty())
                made << search;
        }
        return made;
    }();
    return all;
}

QStringList retiredIndexes()
{
    QStringList names;
    for (const RecordKind *kind : kinds::all()) {
        if (kind->duplicateTest == KeyMatch::Trimmed)
            names << kind->indexStem + u"_keyTrimmed"_s;
    }
    return names;
}

const QList<SchemaObject> &indexes()
{
    static const QList<SchemaObject> all = fileDialect().indexObjects();
    return all;
}

const SearchTable *searchTableOf(const QString &table)
{
    for (const SearchTable &search : searchTables()) {
        if (search.table == table)
            return &search;
    }
    return nullptr;
}

const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table)
{
    return dialect().usableSearchTable(database, table);
}

bool narrows(const QString &value) { return value.toUcs4().size() >= 3; }

QString narrowing(const SearchTable &search, const QString &column)
{
    return u"rowid in (select rowid from %1 where %1.%2 match ?)"_s.arg(search.name, column);
}

// One phrase of the search table's query language: the text in double quotes, a quote in it
// doubled, so that no character of it is read as an operator.
QString phraseOf(const QString &value)
{
    QString text = value;
    return u"\""_s + text.replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

} // namespace store
