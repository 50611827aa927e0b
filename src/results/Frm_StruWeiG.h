#pragma once
// Examination irregularities: adds irregularity rows to Results_Table, the
// table of results, and removes rows of either kind.

#include "forms/EntryForm.h"

class Frm_StruWeiG : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_StruWeiG(QWidget *parent = nullptr);
};
