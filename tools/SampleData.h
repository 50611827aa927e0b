#pragma once
#include <QString>
#include <optional>

// Adds ROWS fictitious rows to each of the record tables (made-up names and numbers, never
// real people's), in one transaction. Returns the database's reason on failure.
std::optional<QString> fillSampleData(int rows);
