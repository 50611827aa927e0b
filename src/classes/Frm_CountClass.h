#pragma once
// Statistics of classes: a list of Class_Table, by class, major, size and counsellor.
#include "reports/CountForm.h"

class Frm_CountClass : public reports::CountForm {
    Q_OBJECT
public:
    explicit Frm_CountClass(QWidget *parent = nullptr);
};
