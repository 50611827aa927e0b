#pragma once
// The state that lives for the whole run and that every window may read. It sits in the core
// so that the window families and the toolkit read it without reaching up to the shell.

#include "store/Query.h"

#include <QString>
#include <QtGlobal>

namespace Module1 {

// The user name exactly as typed at the last successful login.
inline QString CurrentUser;
// 1 when the signed-in account's Status is exactly "Administrator", otherwise 0.
inline qint16 AdminFlag = 0;
// The query that a query window last accepted; read by the edit windows. Empty at start.
inline store::Query LastQuery;

// The application title shown on message boxes and in the about box.
inline const QString AppTitle = QStringLiteral("Corvane");

} // namespace Module1
