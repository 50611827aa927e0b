#pragma once
// The result kind: Results_Table, one table for the results and the examination irregularities.

#include "store/Kinds.h"

namespace results {

const store::RecordKind &recordKind();

} // namespace results
