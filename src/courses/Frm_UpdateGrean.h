#pragma once
// The course edit window: shows the courses the course query found and changes one course.

#include "forms/EditForm.h"

class Frm_UpdateGrean : public forms::EditForm {
    Q_OBJECT
public:
    explicit Frm_UpdateGrean(QWidget *parent = nullptr);
};
