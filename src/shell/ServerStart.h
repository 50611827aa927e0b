#pragma once
// Start-up against a PostgreSQL server that the settings name, in place of the file.

#include "store/Engine.h"

#include <QString>

// Points the run at SERVER, makes sure its records can be reached (asking for the database
// password when the server wants one that libpq's password or service file does not give),
// and shows the sign-in window. When the server cannot be used, tells the user why and what to
// do, and returns false.
bool startOnServer(store::ServerSettings server);
