#pragma once
#include "store/Result.h"

// Adds ROWS fictitious rows to each of the record tables (made-up names and numbers, never
// real people's), in one transaction. The failure carries the database's reason.
store::Result<> fillSampleData(int rows);
