#pragma once
// The record kinds' windows as the main window shows them: one line per kind, in the order of
// their menus (and of src/kinds/Registry.cpp).

#include "reports/KindWindows.h"

#include <QList>

QList<const reports::KindWindows *> recordWindows();

// Adds WINDOWS after the others for the rest of the run (WINDOWS must outlive it): a kind
// registered at run time (store::kinds::add) gets its menu in every main window made after.
void addRecordWindows(const reports::KindWindows &windows);
