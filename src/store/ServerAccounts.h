#pragma once
// The office's accounts on a PostgreSQL server. Every account is a login role of the server,
// member of one of two group roles, the office's Administrators and Users; its password is the
// server's own (SCRAM), so no table a seat can read holds a password or a hash. Adding and
// removing an account and changing a password run as functions the tables' owner defined
// (SECURITY DEFINER), which check the caller's group.
//
// Role names. A server's roles are shared by all its databases and hold at most 63 bytes, while
// an account's name is any text, compared trimmed and case-blind. The office's roles all begin
// with "velmora_" and the scope (the database, and a schema of its own when the settings name
// one); a scope that makes this longer than 24 bytes is written as 8 hex digits of its SHA-256.
// Groups end in "/administrators" and "/users"; an account's role is the scope, ":" and its
// name trimmed, in NFC and case-folded; a name that does not fit is cut on a character and
// ends in "~" and 8 hex digits of the whole name's SHA-256.

#include "store/Engine.h"
#include "store/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace store::server_accounts {

struct OfficeRoles {
    QString administrators; // the group of the accounts whose status is "Administrator"
    QString users;          // the group of every other account
    QString accountPrefix;  // what every account's role name begins with
};

// The roles of the office that SERVER's database (and schema) holds.
OfficeRoles officeRoles(const ServerSettings &server);
// The role of the account NAME (as typed or as stored).
QString roleOf(const ServerSettings &server, const QString &name);

// NAME as a quoted identifier, and TEXT as a quoted literal, whatever they hold.
QString identifier(const QString &name);
QString literal(const QString &text);

// PASSWORD (trimmed) as the server keeps it, SCRAM-SHA-256, made by libpq on the client from
// the open connection DB: the password itself never travels in a statement nor reaches a log.
Result<QString> scramVerifier(const QSqlDatabase &db, const QString &password);

// On DB, inside the caller's transaction, with the six tables in the current schema: the two
// groups (made when missing), the table of one-time passwords, the account functions and the
// rights of the groups: the record tables read and written, Profile's names and statuses read.
Result<> createAccountObjects(QSqlDatabase &db);

// Makes (or, when it is left from an earlier database of the same name, takes over) the role of
// the account NAME with PASSWORD, in the group its STATUS names; with MUSTCHANGE the password
// is for the first sign-in only. Inside the caller's transaction; Profile's row is the caller's.
Result<> makeAccountRole(QSqlDatabase &db, const QString &name, const QString &status, const QString &password,
                         bool mustChange);

} // namespace store::server_accounts
