#pragma once
// A query as a value: the select a window asks for, kept as its parts (table, columns, the
// tests a row must pass with their bound values, order) from the window that builds it to the
// grid and the report rows that read it. The parts are drawn as SQL text only to be run, and
// the paging code reads them as they are: nothing parses a statement back. Table and column
// names come only from a window's own lists or a kind's definition; every value is bound.
//
// A statement that a window quotes whole and that is not one plain select over one table (a
// join, a grouping, a sub-select) stays text: a Query holds it as it is, read by position.

#include "store/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace store {

struct SearchTable;

// One test a row must pass, on one column.
struct Test {
    enum class Kind {
        Equals,   // the column equals the bound value, as the database compares text
        Contains, // the column's text contains the bound value, letter case ignored
        InRange,  // the column, read as a day, lies on or between two bound days
        HasValue, // the column holds a value
        Below,    // the column's number is less than a fixed limit
    };
    Kind kind = Kind::Equals;
    QString column;
    QVariantList values;
    // Contains: the search table that first narrows the rows to those that may hold the text
    // (store/Indexes.h); null for none. The rows are the same with or without it.
    const SearchTable *narrowedBy = nullptr;
    // InRange: the column holds free text, read as the day it names (store::sql::dayOf).
    bool textAsDay = false;
    int limit = 0; // Below

    static Test equals(const QString &column, const QString &value);
    // Narrowed by SEARCH (the table's search table where the file holds it, or null) when it
    // serves the column and the value is long enough for it.
    static Test contains(const QString &column, const QString &value, const SearchTable *search = nullptr);
    static Test inRange(const QString &column, QDate from, QDate to, bool textAsDay = false);
    static Test hasValue(const QString &column);
    static Test below(const QString &column, int limit);

    // The condition with a placeholder for each of its values, and the values.
    Statement sql() const;
    friend bool operator==(const Test &, const Test &) = default;
};

// The tests a row must pass: every one (And) or at least one (Or). No test: every row.
struct Filter {
    enum class Join { And, Or };
    QList<Test> tests;
    Join join = Join::And;

    bool isEmpty() const { return tests.isEmpty(); }
    // Without "where": one test alone, several each in brackets joined by "and" or "or".
    Statement sql() const;
    friend bool operator==(const Filter &, const Filter &) = default;
};

// A select over one table, from its parts.
struct Select {
    QString table;
    QStringList columns = {}; // empty: every column
    Filter where = {};        // empty: every row
    // The "order by" columns as the window writes them; empty: the table's own order (the
    // order the rows were stored in).
    QString order = {};

    // "*" or the columns, as the select list reads.
    QString shown() const;
    // "select <shown> from <table>[ where <filter>][ order by <order>]" with the filter's values.
    Statement statement() const;
    friend bool operator==(const Select &, const Select &) = default;
};

// A query to run: a select from its parts, or a statement quoted whole. Empty at first.
class Query {
public:
    Query() = default;
    Query(Select select) : m_parts(std::move(select)) {}
    Query(Statement whole) : m_parts(std::move(whole)) {}
    Query(QString sql, QVariantList values) : m_parts(Statement{std::move(sql), std::move(values)}) {}

    // The select's parts; null for a statement quoted whole.
    const Select *select() const { return std::get_if<Select>(&m_parts); }
    // The text to run and its values.
    Statement statement() const;
    bool isEmpty() const;

    friend bool operator==(const Query &, const Query &) = default;

private:
    std::variant<Statement, Select> m_parts;
};

} // namespace store
