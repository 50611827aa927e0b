#pragma once
// Statistics of courses: a list of Curriculum_Table, by major, kind of course and title.
#include "reports/CountForm.h"

class Frm_CountGrean : public reports::CountForm {
    Q_OBJECT
public:
    explicit Frm_CountGrean(QWidget *parent = nullptr);
};
