#pragma once
// Statistics of payments: a list of Paying_Table, by number, name, amount paid and owing.
#include "reports/CountForm.h"

class Frm_CountJiaoF : public reports::CountForm {
    Q_OBJECT
public:
    explicit Frm_CountJiaoF(QWidget *parent = nullptr);
};
