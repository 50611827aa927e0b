#pragma once
// The record history: one entry for every row that a confirmed write adds, changes or removes,
// in every table of the kinds (the accounts' too), stored by the database itself in the
// transaction of the write. Each dialect draws it from the kinds' definitions
// (Dialect::historyObjects()): the table History, its indexes (part of the index model,
// store/Indexes.h), and for each kind triggers after insert, update and delete that write the
// entry, so no write of a window, an import or velmora-admin can leave a row without its entry,
// and a write whose entry cannot be stored is refused whole.
//
// Who wrote it: on the file the function velmora_account(), which the program registers on
// every connection it opens (registerAccountFunction()), so a program that did not register it
// cannot change a record at all; on the server the session's own login role (session_user),
// which no seat can name otherwise.
//
// The entries are kept as written: on the file triggers refuse every UPDATE and DELETE of an
// entry, and only velmora-admin history --prune lifts them, in its own transaction; on the
// server the seats may read the entries and nothing more (the triggers' function adds them with
// the owner's rights), and a trigger refuses the owner's own changes in the same way.
//
// This header is what a reader of the history builds on: the table's and columns' names, the
// actions, and the decoding of RowKey, Before and After.

#include "store/Kinds.h"
#include "store/RecordStatements.h"
#include "store/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class QSqlDatabase;
struct sqlite3;

namespace store::history {

// The table, and its columns in table order.
inline const QString kTable = QStringLiteral("History");
namespace columns {
inline const QString kId = QStringLiteral("id");           // integer, newest the highest
inline const QString kAtUtc = QStringLiteral("AtUtc");     // text, 2024-05-01T09:30:12.345Z
inline const QString kAtLocal = QStringLiteral("AtLocal"); // text, 2024-05-01T11:30:12.345+02:00
inline const QString kAccount = QStringLiteral("Account"); // who wrote it (see above)
inline const QString kKind = QStringLiteral("Kind");       // the kind's table: Class_Table, Profile, ...
inline const QString kAction = QStringLiteral("Action");   // actionName()
inline const QString kRowKey = QStringLiteral("RowKey");   // JSON array of the key columns' values
inline const QString kBefore = QStringLiteral("Before");   // JSON object of the row before, or null
inline const QString kAfter = QStringLiteral("After");     // JSON object of the row after, or null
} // namespace columns
QStringList columnNames();

// The entry's action. Add, Change and Remove are a row's; Start and Move are markers of a
// table's history, with RowKey and Before null and After a JSON object:
// Start: {"rows": N}, the history of the table begins here (velmora-admin upgrade), and the N
//        rows it held then have no entry of their own;
// Move:  {"rows": N, "file": PATH}, the table's N rows came from the file PATH
//        (velmora-admin move-to-server), whose entries are carried over before this one.
enum class Action { Add, Change, Remove, Start, Move };
QString actionName(Action action); // "add", "change", "remove", "start", "move"
std::optional<Action> actionNamed(const QString &name);

// The indexes the history keeps (in the index model): the newest first over all entries (the
// primary key, id), of one kind (Kind, id), of one account (Account, id), by time (AtUtc), and
// one row's entries (Kind, RowKey).
inline const QString kIndexOfKind = QStringLiteral("History_kind");
inline const QString kIndexOfAccount = QStringLiteral("History_account");
inline const QString kIndexOfTime = QStringLiteral("History_time");
inline const QString kIndexOfRow = QStringLiteral("History_row");

// The columns of KIND an entry records, in table order: all but the secret ones (an account's
// password hash is never copied into the history).
QStringList recordedColumns(const RecordKind &kind);
// The columns RowKey holds the values of, in order: KIND's key.
QStringList keyColumns(const RecordKind &kind);

// The values of a RowKey, in keyColumns() order; a failure for text that is no JSON array.
Result<QVariantList> keyValues(const QString &rowKey);
// A Before or After as column values in KIND's column order (texts as text, scores as numbers,
// a missing value as a null QVariant); nullopt for a null one (an add's Before, a removal's
// After). The names are matched without regard to letter case. A failure for text that is no
// JSON object.
Result<std::optional<records::ColumnValues>> rowValues(const RecordKind &kind, const QString &json);

// COLUMN of the history as text in a select or a condition: RowKey, Before and After are JSON
// text on the file and jsonb on the server, and a "contains" or a display reads their text.
QString asText(const QString &column);
// The columns of an entry as a select lists them, each as text where it is JSON.
QString selectList();

// One entry as read.
struct Entry {
    qint64 id = 0;
    QString atUtc;
    QString atLocal;
    QString account;
    QString kind;
    QString action;
    QString rowKey;
    QString before; // empty for none
    QString after;
};
// The entries of a select of selectList()'s columns.
QList<Entry> entriesOf(const QList<QVariantList> &rows);

// --- Who writes ---------------------------------------------------------------------------
// The account the file's entries name now: the signed-in user (Module1::CurrentUser), else the
// run's own account (setRunAccount(): velmora-admin names itself and the system user), else
// the system user.
QString account();
void setRunAccount(const QString &account);
// velmora-admin's account: "velmora-admin (USER)", USER the system user running it.
QString toolAccount();
// Registers velmora_account() on a connection to the file (Qt's driver, or SQLite's own
// handle); without it every write to a record table is refused.
Result<> registerAccountFunction(const QSqlDatabase &database);
Result<> registerAccountFunction(sqlite3 *handle);

} // namespace store::history
