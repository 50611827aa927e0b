#pragma once
// Statistics of student files: a list of Student_records, by number, name, major and birthday.
#include "reports/CountForm.h"

class Frm_CountDangA : public reports::CountForm {
    Q_OBJECT
public:
    explicit Frm_CountDangA(QWidget *parent = nullptr);
};
