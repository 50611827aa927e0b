#pragma once
// Statistics of results: a list of Results_Table, by number, name, examination and failures.
#include "reports/CountForm.h"

class Frm_CountChengJ : public reports::CountForm {
    Q_OBJECT
public:
    explicit Frm_CountChengJ(QWidget *parent = nullptr);
};
