#pragma once
#include "store/Result.h"

// Adds ROWS fictitious rows to each record table, each made by its kind's sample-row maker
// (made-up names and numbers, never real people's), in one transaction. The failure carries
// the database's reason and which table it stopped at; nothing is then written.
store::Result<> fillSampleData(int rows);
