#pragma once
// velmora-admin history: the record history's entries as CSV, newest first, and the prune of
// entries older than the settings keep (group [History], keepYears=N in Velmora.conf). Only
// this command ever removes an entry; the program never does.

#include "store/Result.h"

#include <QDate>
#include <QString>
#include <optional>

struct HistoryListing {
    QString kind;               // a kind's table; empty: every kind
    std::optional<QDate> since; // entries from this day on (UTC); nullopt: all
    QString target;             // a new CSV file; empty: standard output
};

// Lists the entries of the current database (file or server).
store::Result<QString> listHistory(const HistoryListing &listing);

// The years the settings keep entries for; nullopt when they set none (or no whole number).
std::optional<int> keptYears();

// Removes the entries older than KEEPYEARS years before TODAY (UTC), in one transaction: all but
// each still present row's newest entry (what check and a window compare the row with) and the
// markers of where a table's history begins. What it removed, or why nothing was.
store::Result<QString> pruneHistory(int keepYears, const QDate &today);
