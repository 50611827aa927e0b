#pragma once
// Start-up against a PostgreSQL server that the settings name, in place of the file.

#include "store/Engine.h"

#include <QString>

// Points the run at SERVER, makes sure the server answers, and shows the sign-in window, where
// each account signs in as its own role of the server (store/ServerAccounts.h). When the server
// cannot be reached, tells the user why and what to do, and returns false.
bool startOnServer(store::ServerSettings server);
