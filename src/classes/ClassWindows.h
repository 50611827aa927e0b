#pragma once
// What the main window shows of the classes: their menu, their statistics command, their report.

#include "reports/KindWindows.h"

namespace classes {

const reports::KindWindows &windows();
// The report the statistics window shows, fed by the data source's command of its name.
const reports::ReportLayout &report();

} // namespace classes
