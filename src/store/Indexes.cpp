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

// The text columns a query window compares, where it offers "contains": no window offers it on
// a date column (a date is found by the time query), and a "contains" on a score reads the table
// (its text is the number's).
SearchTable searchTableFor(const RecordKind &kind)
{
    SearchTable search{kind.indexStem + u"_search"_s, kind.table, {}};
    for (const QString &column : kind.queried) {
        const Column *found = kind.column(column);
        if (kind.containsOffered && found && found->type == ColumnType::Text)
            search.columns << column;
    }
    return search;
}

// The form of schema versions 3 to 5: every kind, its text and date columns.
SearchTable olderSearchTableFor(const RecordKind &kind)
{
    SearchTable search{kind.indexStem + u"_search"_s, kind.table, {}, true};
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

// One phrase of the search table's query language: the text in double quotes, a quote in it
// doubled, so that no character of it is read as an operator.
QString phraseOf(const QString &text)
{
    QString quoted = text;
    return u"\""_s + quoted.replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

// Each distinct run of three characters of VALUE as a phrase of its own, blank between them:
// the rows that hold every one of them.
QString trigramPhrases(const QString &value)
{
    const QList<uint> characters = value.toUcs4();
    QStringList phrases;
    for (qsizetype i = 0; i + 3 <= characters.size(); ++i) {
        const QString phrase = phraseOf(QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData() + i), 3));
        if (!phrases.contains(phrase))
            phrases << phrase;
    }
    return phrases.join(u' ');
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

const QList<SearchTable> &olderSearchTables()
{
    static const QList<SearchTable> all = [] {
        QList<SearchTable> made;
        for (const RecordKind *kind : kinds::all()) {
            if (SearchTable search = olderSearchTableFor(*kind); !search.columns.isEmpty())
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

// A table that keeps no positions takes no phrase of more than one trigram.
QString matchOf(const SearchTable &search, const QString &value)
{
    return search.positions ? phraseOf(value) : trigramPhrases(value);
}

} // namespace store
