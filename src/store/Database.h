#pragma once
// The records and the connections to them: what a failure means (store/Errors.h), start-up's
// look at the records (store/StartupCheck.h) and the connection itself (store/Connection.h).

#include "store/Blanks.h"
#include "store/Connection.h"
#include "store/Errors.h"
#include "store/StartupCheck.h"
#include "store/Result.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <optional>
