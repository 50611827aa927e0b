#pragma once
// What the main window shows of the results and examination irregularities: their menu, their statistics command, their report.

#include "reports/KindWindows.h"

namespace results {

const reports::KindWindows &windows();
// The report the statistics window shows, fed by the data source's command of its name.
const reports::ReportLayout &report();

} // namespace results
