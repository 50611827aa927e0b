#pragma once
// The student-file edit window: shows the files the student-file query found and changes one.

#include "forms/EditForm.h"

class Frm_UpdateDangA : public forms::EditForm {
    Q_OBJECT
public:
    explicit Frm_UpdateDangA(QWidget *parent = nullptr);
};
